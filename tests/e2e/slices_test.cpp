// An installer whose payload lies in data files beside it (mksetup --slice-size), clicked
// through under Wine: renamed by its publisher, it still finds its slices and installs every
// file whole; a missing or cut slice is named with its folder before anything is unpacked, and
// the player may copy it there and retry, or cancel (exit code 5, nothing left in TMP).
#include <windows.h>

#include "config/paths.h"
#include "tests/e2e/wizard_fixture.h"

namespace {

// A payload of three slices or more: the stub (about 200 KB) and cfg\ in setup.exe, the game's
// incompressible file spread over the rest.
constexpr uint64_t SliceBytes = 400 * 1024;

TestPackage SlicedPackage() {
    TestPackage package;
    package.sliceBytes = SliceBytes;
    std::string movie(900000, '\0');
    uint32_t seed = 7;
    for (char& byte : movie) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    package.files["movie.bin"] = movie;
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

}  // namespace
