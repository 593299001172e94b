// An installer whose payload lies in data files beside it (mksetup --slice-size), clicked
// through under Wine: renamed by its publisher, it still finds its slices and installs every
// file whole; a missing or cut slice is named with its folder before anything is unpacked, and
// the player may copy it there and retry, or cancel (exit code 5, nothing left in TMP); a
// changed slice is found by its SHA-256 and ends the run with exit code 5. A game of many
// folders is unpacked by passes side by side across the slices.
#include <windows.h>

#include "config/paths.h"
#include "tests/e2e/wizard_fixture.h"

namespace {

// A payload of four slices: the stub (about 200 KB) and cfg\ in setup.exe, the game's
// incompressible file spread over the rest.
constexpr uint64_t SliceBytes = 400 * 1024;

std::string RandomText(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    return bytes;
}

TestPackage SlicedPackage() {
    TestPackage package;
    package.sliceBytes = SliceBytes;
    package.files["movie.bin"] = RandomText(1300000, 7);
    return package;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string SlicePath(const InstallerRun& run, int number) {
    return DirectoryPart(run.Exe()) + "\\setup-0" + std::to_string(number) + ".bin";
}

TEST_F(Wizard, RenamedSlicedInstallerInstallsFromItsSlices) {
    const TestPackage package = SlicedPackage();
    InstallerRun& run = Build(package);
    ASSERT_TRUE(IsFile(SlicePath(run, 2))) << "the payload was not sliced";
    ASSERT_TRUE(run.RenameExe("Zel Setup.exe"));
    ASSERT_TRUE(run.Start({"DEMO_GAME_EXIT=1"}));
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    FinishFromLicense(run, false);
    EXPECT_EQ(run.ExitCode(), 0u);
    EXPECT_TRUE(run.WorkspaceGone());
    ExpectInstalled();
    EXPECT_TRUE(ReadTestFile(games_ + "movie.bin") == package.files.at("movie.bin"));
}

// Many files, in folders of their own that lie within the slices, around the one that crosses
// them: passes unpack the folders side by side, every file comes out whole, and the log names
// each file once.
TEST_F(Wizard, SlicedGameOfManyFoldersInstallsWhole) {
    TestPackage package = SlicedPackage();
    for (int i = 0; i < 60; ++i) package.files["levels\\level" + std::to_string(i) + ".dat"] = RandomText(15000 + 100 * i, uint32_t(i));
    InstallerRun& run = Build(package);
    ASSERT_TRUE(IsFile(SlicePath(run, 4))) << "the payload was not sliced as the test needs";
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    FinishFromLicense(run, false);
    EXPECT_EQ(run.ExitCode(), 0u);
    ExpectInstalled();
    const std::string log = ReadTestFile(games_ + "install.log");
    for (const auto& [name, contents] : package.files) {
        EXPECT_TRUE(ReadTestFile(games_ + name) == contents) << name;
        const std::string line = "\t<File>" + games_ + name + "</File>\r\n";
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << name;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << name;
    }
}

TEST_F(Wizard, MissingOrCutSliceIsNamedThenRetriedOrCancelled) {
    InstallerRun& run = Build(SlicedPackage());
    const std::string slice = SlicePath(run, 2);
    const std::string kept = slice + ".kept";
    ASSERT_TRUE(MoveFileA(slice.c_str(), kept.c_str()));

    // Missing, then Cancel: exit code 5, nothing unpacked.
    ASSERT_TRUE(run.Start());
    HWND box = run.WaitAny();
    ASSERT_TRUE(box != nullptr);
    const std::string missing = MessageBoxText(box);
    EXPECT_NE(missing.find("The file 'setup-02.bin' is missing. It belongs in the folder '" + DirectoryPart(slice) + "\\'"),
              std::string::npos) << missing;
    AnswerBox(box, IDCANCEL);
    EXPECT_EQ(run.ExitCode(), 5u);
    EXPECT_TRUE(run.WorkspaceGone());
    EXPECT_FALSE(FileExists(games_ + "movie.bin"));

    // Cut short: named as incomplete; copied back whole, Retry goes on to the first page.
    const std::string whole = ReadTestFile(kept);
    WriteBytes(slice, whole.substr(0, whole.size() - 1000));
    ASSERT_TRUE(run.Start());
    box = run.WaitAny();
    ASSERT_TRUE(box != nullptr);
    const std::string cut = MessageBoxText(box);
    EXPECT_NE(cut.find("is incomplete or damaged: it has " + std::to_string(whole.size() - 1000) + " bytes instead of " +
                       std::to_string(whole.size())), std::string::npos) << cut;
    WriteBytes(slice, whole);
    AnswerBox(box, IDRETRY);
    EXPECT_TRUE(run.Wait(c::Welcome) != nullptr);
    ASSERT_TRUE(run.Press(c::Welcome, "Cancel"));
    EXPECT_NE(run.Answer(c::CancelQuestion, IDYES), "");
    ASSERT_TRUE(run.Press(c::Abort, "Exit"));
    EXPECT_EQ(run.ExitCode(), 10u);
}

// A file stored in pieces (here of 300,000 bytes, in real packages of almost 4 GB) across the
// slices is installed whole, and the log names it once.
TEST_F(Wizard, LargeFileInPiecesIsInstalledWholeAndLoggedOnce) {
    TestPackage package = SlicedPackage();
    package.pieceBytes = 300000;
    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    FinishFromLicense(run, false);
    EXPECT_EQ(run.ExitCode(), 0u);
    ExpectInstalled();
    EXPECT_TRUE(ReadTestFile(games_ + "movie.bin") == package.files.at("movie.bin"));
    const std::string log = ReadTestFile(games_ + "install.log");
    const std::string line = "\t<File>" + games_ + "movie.bin</File>\r\n";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    EXPECT_EQ(log.find('|'), std::string::npos) << log;
}

// Reads a little-endian field of `size` bytes at `at`.
uint32_t Field(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// A slice changed after packing never gives a finished install: a changed byte that the block's
// checksum catches, and one whose checksum was fixed up (a csum of 0 is not checked), so that
// the decoder itself sees nothing wrong: both end with the file named and exit code 5.
TEST_F(Wizard, DamagedSliceEndsWithCode5AndNamesTheFile) {
    for (const bool checksumFixedUp : {false, true}) {
        SCOPED_TRACE(checksumFixedUp ? "checksum fixed up" : "checksum left");
        const TestPackage package = SlicedPackage();
        InstallerRun& run = Build(package);
        const std::string slice = SlicePath(run, 2);
        std::string bytes = ReadTestFile(slice);
        // The second record of the folder (the first is the rest of a block split with the
        // cabinet before): its checksum, then, 100 bytes into its data (incompressible bytes
        // that MSZIP stores as they are), one byte changed.
        const size_t names = Field(bytes, 30, 2) & 3;  // previous and next cabinet named
        ASSERT_EQ(names, 3u);
        const size_t coffFiles = Field(bytes, 16, 4);
        const size_t first = Field(bytes, coffFiles - 8, 4);  // the last CFFOLDER's coffCabStart
        const size_t block = first + 8 + Field(bytes, first + 4, 2);
        if (checksumFixedUp) bytes.replace(block, 4, 4, '\0');
        bytes[block + 8 + 100] ^= 0x5A;
        WriteBytes(slice, bytes);

        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.Press(c::Welcome, "Next"));
        ASSERT_TRUE(run.Press(c::License, "I Agree"));
        const std::string text = run.Answer(c::Fatal, IDOK);
        EXPECT_EQ(text, "The file 'setup-02.bin' in the folder '" + DirectoryPart(slice) +
                            "\\' is damaged: it is not the file this setup was made with. Copy or download it again.");
        ASSERT_TRUE(run.Press(c::Abort, "Exit"));
        EXPECT_EQ(run.ExitCode(), 5u);
        EXPECT_TRUE(run.WorkspaceGone());
        EXPECT_FALSE(ReadTestFile(games_ + "movie.bin") == package.files.at("movie.bin"));
    }
}

}  // namespace
