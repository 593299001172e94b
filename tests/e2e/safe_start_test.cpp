// What a standard user can put where the elevated programs start does not steer them.
//
// DLLs planted beside the elevated programs, named as system DLLs that the system's libraries
// they call load at run time (dwmapi.dll for the window frames): neither the installer (beside setup.exe) nor the uninstaller (in the game folder it
// runs from) loads one, in a silent run or a run with windows, the folder picker and the launch
// of the game included. Wine loads a DLL found beside a program before its own only when told
// to: the runs are told so for these names, as Windows does for every DLL that is not a known
// system DLL.
//
// The starting folder: relative paths of the command line still name files below it, but a
// command's program named without a folder is never taken from it; and an install folder with
// spaces reaches a command as one argument.
#include "tests/e2e/wizard_fixture.h"
#include "tests/uninstall/uninstall_robot.h"
#include "text/wide.h"

namespace {

// version.dll and uxtheme.dll are not among them. Wine's own user32.dll imports version.dll
// (Windows' does not), so under Wine every program with windows loads a version.dll beside it
// before its first line runs; the programs' import tables show they no longer import it. Wine's
// comctl32.dll, which both programs import for version 6 of the common controls, loads
// uxtheme.dll as it starts, also before the programs' first line, and from beside the program.
const char* const PlantedNames[] = {"dwmapi.dll"};

struct OwnedDialogSearch {
    HWND owner, found;
};

BOOL CALLBACK TakeOwnedDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OwnedDialogSearch*>(param);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner && std::string(className) == "#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Finds a visible dialog that owner owns (the folder picker over the Options page); null after
// timeoutMs.
HWND WaitForOwnedDialog(HWND owner, DWORD timeoutMs) {
    OwnedDialogSearch search = {owner, nullptr};
    for (DWORD waited = 0; waited < Patient(timeoutMs) && !search.found; waited += 50) {
        EnumWindows(TakeOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(50);
    }
    return search.found;
}

// Starts the installer with folder as its current one, as a double click in that folder does.
bool StartIn(const std::string& folder, InstallerRun& run, const std::string& arguments) {
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    if (!SetCurrentDirectoryW(Wide(folder).c_str())) return false;
    const bool started = run.Start({}, arguments);
    SetCurrentDirectoryW(before);
    return started;
}

class PlantedDlls : public Wizard {
protected:
    void SetUp() override {
        Wizard::SetUp();
        markers_ = folder_ + "\\markers";
    }

    // The installer's package with the uninstaller among the game's files. Its texts put a
    // separator after %InstallPath%, which the Options page stores without one.
    TestPackage Package() {
        TestPackage package;
        package.files["uninstall.exe"] = ReadTestFile(TestBinFolder() + "uninstall.exe");
        const std::string folder = "%InstallPath%";
        for (size_t place = package.installXml.find(folder); place != std::string::npos;
             place = package.installXml.find(folder, place + folder.size())) {
            package.installXml.insert(place + folder.size(), "\\");
        }
        const std::string defaultFolder = "%Root%\\Games\\Zel\\<";
        package.definesXml.replace(package.definesXml.find(defaultFolder), defaultFolder.size(), "%Root%\\Games\\Zel<");
        return package;
    }

    // Copies the marker DLLs into folder.
    void Plant(const std::string& folder) {
        for (const char* name : PlantedNames) {
            const std::string planted = folder + "\\" + name;
            ASSERT_TRUE(CopyFileW(Wide(TestBinFolder() + "planted\\" + name).c_str(), Wide(planted).c_str(), FALSE))
                << planted;
        }
    }

    // The settings of a run: where the DLLs leave their markers (not beside themselves: the
    // uninstaller removes the game folder). Wine's preference for a DLL beside the program comes
    // from the test's own environment (see the CMake list): Wine reads it when a process starts,
    // from the host's side.
    std::vector<std::string> Environment() {
        CreateDirectoryW(Wide(markers_).c_str(), nullptr);
        return {"ZEL_PLANTED_MARKERS=" + markers_, "DEMO_GAME_EXIT=1"};
    }

    // The names of the DLLs that were loaded, as their markers say.
    std::string Loaded() const {
        std::string loaded;
        for (const char* name : PlantedNames) {
            if (FileExists(markers_ + "\\" + name + ".loaded")) loaded += std::string(name) + " ";
        }
        return loaded;
    }

    // Runs the uninstaller in the game folder, silently or answering its question; its exit code.
    DWORD Uninstall(bool silent) {
        std::vector<std::string> environment = Environment();
        environment.push_back("TMP=" + folder_ + "\\tmp");
        RobotProcess first, copy;
        EXPECT_TRUE(StartCommandLine("\"" + games_ + "uninstall.exe\"" + (silent ? " /S" : ""), environment, first));
        if (!silent) {
            EXPECT_TRUE(FindChildProcess(first, copy, 20000));
            // The package keeps no player's data: one question, whether to uninstall.
            HWND box = WaitForMessageBox(copy, "Uninstall Zel Test", 30000);
            EXPECT_TRUE(box != nullptr) << "no question";
            if (box) {
                Sleep(100);
                AnswerBox(box, IDYES);
            }
            HWND page = WaitForUninstallPage(copy, "Uninstall Zel Test", 30000);
            EXPECT_TRUE(page != nullptr && WaitUntilFinished(page, 60000));
            if (page) ClickButton(page, "Close");
        }
        DWORD code = ~0u;
        EXPECT_TRUE(WaitForExit(first, 60000, code));
        if (copy.process) WaitForExit(copy, 60000, code);
        return code;
    }

    std::string markers_;
};

TEST_F(PlantedDlls, SilentInstallAndUninstallLoadNone) {
    InstallerRun& run = Build(Package());
    Plant(folder_);
    ASSERT_TRUE(run.Start(Environment(), "/VERYSILENT"));
    EXPECT_EQ(run.ExitCode(), 0u);
    ExpectInstalled();
    EXPECT_EQ(Loaded(), "") << "beside setup.exe";
    Plant(games_.substr(0, games_.size() - 1));
    EXPECT_EQ(Uninstall(true), 0u);
    EXPECT_FALSE(FileExists(games_ + "game.exe"));
    EXPECT_EQ(Loaded(), "") << "beside uninstall.exe";
}

// Every page, the folder picker, DirectX's diagnostics, the launch of the game, and the
// uninstaller's questions and page.
TEST_F(PlantedDlls, RunsWithWindowsLoadNone) {
    InstallerRun& run = Build(Package());
    Plant(folder_);
    ASSERT_TRUE(run.Start(Environment()));
    ASSERT_TRUE(run.Press(c::Welcome, "Change Settings"));
    HWND options = run.Wait(c::Options);
    ASSERT_TRUE(options != nullptr);
    Sleep(100);
    ASSERT_TRUE(ClickButton(options, "Browse"));
    HWND picker = WaitForOwnedDialog(options, 30000);
    EXPECT_TRUE(picker != nullptr) << "no folder picker";
    if (picker) AnswerBox(picker, IDCANCEL);
    ASSERT_TRUE(run.Press(c::Options, "Next"));
    FinishFromLicense(run, true);
    EXPECT_EQ(run.ExitCode(), 0u);
    ExpectInstalled();
    EXPECT_TRUE(WaitForFile(games_ + "started.txt", 10000));  // the game was launched
    EXPECT_EQ(Loaded(), "") << "beside setup.exe";
    Plant(games_.substr(0, games_.size() - 1));
    // 6: the registry keys an earlier test's install made stood before this one, and stay.
    const DWORD code = Uninstall(false);
    EXPECT_TRUE(code == 0u || code == 6u) << code;
    EXPECT_EQ(Loaded(), "") << "beside uninstall.exe";
}

// Names that the current folder held when the installer started: /LOG and /DIR given relative
// to it still land there, though the installer no longer works in it.
TEST_F(Wizard, RelativeLogAndDirNameTheStartingFolder) {
    InstallerRun& run = Build(TestPackage());
    ASSERT_TRUE(StartIn(folder_, run, "/VERYSILENT /LOG=run.log \"/DIR=Relative Games\\Zel\""));
    EXPECT_EQ(run.ExitCode(), 0u);
    const std::string log = ReadTestFile(folder_ + "\\run.log");
    EXPECT_NE(log.find("Exit code 0"), std::string::npos) << log;
    EXPECT_TRUE(FileExists(folder_ + "\\Relative Games\\Zel\\data\\level.dat"));
}

// A PostExec program named without a folder is the game's own (the game folder is searched after
// the system's folders), with the install folder's spaces in one argument; one of that name in
// the folder the installer was started from, which is also setup.exe's, is never started.
TEST_F(Wizard, CommandsTakeBareNamesFromTheGameFolderOnly) {
    TestPackage package;
    package.definesXml =
        "<Defines>\n"
        "  <Define><Name>InstallName</Name><Value>Zel Test</Value></Define>\n"
        "  <Define><Name>InstallPath</Name><Value>%Root%\\Games\\Zel Game\\</Value></Define>\n"
        "  <Define><Name>InstallGroup</Name><Value>Zel Group</Value></Define>\n"
        "</Defines>\n";
    package.files["zelcommand.exe"] = ReadTestFile(TestBinFolder() + "sleeper.exe");
    const std::string commands =
        "<PostExec><Exe>zelcommand.exe</Exe><Params>0 %InstallPath%ran.txt</Params></PostExec>"
        "<PostExec><Exe>zelbeside.exe</Exe><Params>0 %Root%\\beside-ran.txt</Params><SilentFail>1</SilentFail></PostExec>"
        "</InstallConfig>";
    package.installXml.replace(package.installXml.find("</InstallConfig>"), std::string("</InstallConfig>").size(), commands);
    InstallerRun& run = Build(package);
    WriteBytes(folder_ + "\\zelbeside.exe", ReadTestFile(TestBinFolder() + "sleeper.exe"));
    ASSERT_TRUE(StartIn(folder_, run, "/VERYSILENT"));
    EXPECT_EQ(run.ExitCode(), 0u);
    const std::string games = folder_ + "\\Games\\Zel Game\\";
    EXPECT_TRUE(FileExists(games + "ran.txt"));
    EXPECT_FALSE(FileExists(folder_ + "\\Games\\Zel"));  // what a split argument would have named
    EXPECT_FALSE(FileExists(folder_ + "\\beside-ran.txt"));
}

// The elevated installer has the desktop's shell (Explorer, as the signed-in user) start the game
// of the Launch page, not itself: the game's parent is the shell. (Wine's explorer.exe implements
// the desktop's shell objects; with the shell missing, the installer starts the game itself.)
TEST_F(Wizard, LaunchStartsTheGameFromTheDesktopShell) {
    TestPackage package;
    package.files["recorder.exe"] = ReadTestFile(TestBinFolder() + "parent_recorder.exe");
    const std::string runExe = "%InstallPath%game.exe</RunExe>";
    package.installXml.replace(package.installXml.find(runExe), runExe.size(), "%InstallPath%recorder.exe</RunExe>");
    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    FinishFromLicense(run, true);
    EXPECT_EQ(run.ExitCode(), 0u);
    ASSERT_TRUE(WaitForFile(games_ + "parent.txt", 20000));
    Sleep(200);  // written just after it appears
    EXPECT_EQ(UpperCase(ReadTestFile(games_ + "parent.txt")), "EXPLORER.EXE");
}

}  // namespace
