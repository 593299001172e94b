// An installer whose payload lies in data files beside it (mksetup --slice-size), clicked
// through under Wine: renamed by its publisher, it still finds its slices and installs every
// file whole; a missing or cut slice is named with its folder before anything is unpacked, and
// the player may copy it there and retry, or cancel (exit code 5, nothing left in TMP); a
// changed chunk of a slice or of the installer is found before it is decoded and ends the run
// with exit code 5, its files removed; the files are held against change while it runs. A game
// of many folders is unpacked by passes side by side across the slices.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "config/paths.h"
#include "payload/chunk_table.h"
#include "payload/payload_chain.h"
#include "text/wide.h"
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

// A byte of the movie in a file, at `start` or soon after: the game's incompressible file, which
// MSZIP stores as it is, inside a data block of files\ (not a block's header).
size_t MovieByteNear(const std::string& file, const TestPackage& package, size_t start) {
    const std::string& movie = package.files.at("movie.bin");
    for (size_t at = start; at + 64 <= file.size(); at += 97) {
        if (movie.find(file.substr(at, 64)) != std::string::npos) return at;
    }
    return std::string::npos;
}

// The cabinet record's place in an installer.
PayloadRecord CabinetRecordOf(const std::string& exe) {
    PayloadRecord cabinet;
    std::FILE* file = OpenFile(exe, "rb");
    if (!file) return cabinet;
    WalkPayloadChain(file, [&](const PayloadRecord& record) {
        if (record.type == CabinetRecord) cabinet = record;
        return true;
    });
    std::fclose(file);
    return cabinet;
}

// The files of the package below the install folder, and any other file the extraction wrote.
std::vector<std::string> GameFilesLeft(const std::string& games, const TestPackage& package) {
    std::vector<std::string> left;
    for (const auto& entry : package.files) {
        if (IsFile(games + entry.first)) left.push_back(entry.first);
    }
    for (const char* name : {"game.exe", "data\\level.dat"}) {
        if (IsFile(games + name)) left.push_back(name);
    }
    return left;
}

// A byte changed after packing, in the installer's own cabinet or in a slice, never gives a
// finished install and nothing of it is decoded: the installer checks each chunk before it
// decodes it, and a changed one ends the run at once with the file and the chunk named, exit
// code 5, and every file the extraction wrote removed, also those from chunks before it. In one
// case the block's checksum is fixed up (a csum of 0 is not checked), so that the decoder itself
// sees nothing wrong; in another the changed chunk holds a slice's list, which the Prepare step
// reads: the run ends there, before the first page.
TEST_F(Wizard, DamagedChunkEndsWithCode5NamesItAndLeavesNoGameFile) {
    constexpr uint32_t ChunkBytes = 64 * 1024;
    const struct {
        const char* what;
        bool sliced;
        bool checksumFixedUp;
        bool inList;  // a byte of the slice's list, else of the movie in the file's second half
    } cases[] = {
        {"a slice, checksum left", true, false, false},
        {"a slice, checksum fixed up", true, true, false},
        {"the installer's cabinet", false, false, false},
        {"a slice's list, read by the Prepare step", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestPackage package = SlicedPackage();
        package.chunkBytes = ChunkBytes;
        if (!c.sliced) package.sliceBytes = 0;
        InstallerRun& run = Build(package);
        const std::string damaged = c.sliced ? SlicePath(run, 2) : run.Exe();
        std::string bytes = ReadTestFile(damaged);
        size_t at = c.inList ? 100 : MovieByteNear(bytes, package, bytes.size() / 2);
        ASSERT_NE(at, std::string::npos);
        if (c.checksumFixedUp) {
            // The first block that begins in that chunk, its checksum and 100 bytes into its
            // data: both in the chunk changed.
            const size_t coffFiles = Field(bytes, 16, 4);
            size_t block = Field(bytes, coffFiles - 8, 4);  // the last CFFOLDER's coffCabStart
            while (block < at / ChunkBytes * ChunkBytes) block += 8 + Field(bytes, block + 4, 2);
            at = block + 8 + 100;
            ASSERT_EQ(block / ChunkBytes, at / ChunkBytes);
            bytes.replace(block, 4, 4, '\0');
        }
        bytes[at] ^= 0x5A;
        WriteBytes(damaged, bytes);
        // The chunks of the installer's cabinet are counted from the cabinet record's start.
        const PayloadRecord cabinet = CabinetRecordOf(run.Exe());
        const uint64_t base = c.sliced ? 0 : uint64_t(cabinet.offset);
        const uint64_t end = c.sliced ? bytes.size() : uint64_t(cabinet.offset + cabinet.length);
        const uint64_t chunk = (at - base) / ChunkBytes;
        const uint64_t first = base + chunk * ChunkBytes;
        const uint64_t last = std::min<uint64_t>(first + ChunkBytes, end) - 1;
        if (!c.inList) {
            ASSERT_GT(chunk, 0u) << "the Prepare step would read it";
        }

        ASSERT_TRUE(run.Start());
        if (!c.inList) {
            ASSERT_TRUE(run.Press(c::Welcome, "Next"));
            ASSERT_TRUE(run.Press(c::License, "I Agree"));
        }
        // Before props.xml is read the box has no title.
        const std::string text = run.Answer(c.inList ? "" : c::Fatal, IDOK);
        EXPECT_EQ(text, "The file '" + FileNamePart(damaged) + "' in the folder '" + DirectoryPart(damaged) +
                            "\\' is damaged: it is not the file this setup was made with. Copy or download it again. "
                            "(Chunk " + std::to_string(chunk) + ": bytes " + std::to_string(first) + " to " +
                            std::to_string(last) + ".)");
        if (c.inList) {
            run.Answer("", IDCANCEL);  // the AbortPage, whose texts are empty too
        } else {
            ASSERT_TRUE(run.Press(c::Abort, "Exit"));
        }
        EXPECT_EQ(run.ExitCode(), 5u);
        EXPECT_TRUE(run.WorkspaceGone());
        EXPECT_EQ(GameFilesLeft(games_, package), std::vector<std::string>());
        EXPECT_EQ(ReadTestFile(games_ + "install.log").find("<File>"), std::string::npos);
    }
}

// While the installer runs, its own file and its slices are held: nobody can open them for
// writing, delete them or rename them, so what it checked is what it reads to the end.
TEST_F(Wizard, InstallerAndSlicesCannotBeChangedWhileItRuns) {
    InstallerRun& run = Build(SlicedPackage());
    ASSERT_TRUE(run.Start());
    run.Wait(c::Welcome);
    for (const std::string& path : {run.Exe(), SlicePath(run, 1), SlicePath(run, 3)}) {
        SCOPED_TRACE(path);
        const std::wstring wide = WidePath(path);
        HANDLE writer = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        EXPECT_FALSE(MoveFileW(wide.c_str(), (wide + L".moved").c_str()));
        EXPECT_FALSE(DeleteFileW(wide.c_str()));
        EXPECT_TRUE(IsFile(path));
    }
    ASSERT_TRUE(run.Press(c::Welcome, "Cancel"));
    run.Answer(c::CancelQuestion, IDYES);
    ASSERT_TRUE(run.Press(c::Abort, "Exit"));
    EXPECT_EQ(run.ExitCode(), Abandoned);
}

}  // namespace
