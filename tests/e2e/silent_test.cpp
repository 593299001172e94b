// The installer's switches under Wine: /SILENT and /VERYSILENT install what the wizard installs
// with the same choices (the same files, install log, registry values and shortcuts) without a
// question; /DIR, /GROUP, /NOICONS and /LOG do what they say; /HELP and a bad switch give the
// usage; every failure of a silent run ends with its own exit code and a line in the /LOG file;
// and the Add/Remove Programs entry holds the values package managers read.
#include "tests/e2e/wizard_fixture.h"

namespace {

constexpr char UninstallKeys[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A value of the machine's Add/Remove Programs entry for installName, as text ("<missing>" when
// it is not there); DWORDs as decimal numbers.
std::string EntryValue(const std::string& installName, const char* name) {
    const std::string key = UninstallKeys + installName;
    char text[512] = {};
    DWORD size = sizeof text, type = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, text, &size) !=
        ERROR_SUCCESS) {
        return "<missing>";
    }
    if (type == REG_DWORD) return std::to_string(*reinterpret_cast<DWORD*>(text));
    return text;
}

// The package of these tests: its own Add/Remove entry (tests run side by side), its
// shortcut in the Programs folder of its own Start menu (so that /NOICONS has one to leave
// out), and the Add/Remove defines. Its texts put a separator after %InstallPath%, which the
// Options page and /DIR store without one.
TestPackage SilentPackage(bool withEntryDefines) {
    TestPackage package;
    package.definesXml =
        "<Defines>\n"
        "  <Define><Name>InstallName</Name><Value>Zel Silent %TestId%</Value></Define>\n"
        "  <Define><Name>InstallPath</Name><Value>%Root%\\Games\\Zel</Value></Define>\n"
        "  <Define><Name>InstallGroup</Name><Value>Zel Group</Value></Define>\n"
        "  <Define><Name>ProgramGroup</Name><Value>%Root%\\Menu</Value></Define>\n";
    if (withEntryDefines) {
        package.definesXml +=
            "  <Define><Name>AppVersion</Name><Value>1.2.3</Value></Define>\n"
            "  <Define><Name>AppPublisher</Name><Value>Zel Games</Value></Define>\n"
            "  <Define><Name>AppURL</Name><Value>https://zel.example/</Value></Define>\n"
            "  <Define><Name>AppIcon</Name><Value>%InstallPath%\\game.exe</Value></Define>\n";
    }
    package.definesXml += "</Defines>\n";
    const std::string shortcut = "%ProgramGroup%\\%InstallGroup%\\Play";
    const size_t at = package.installXml.find("%Root%\\Menu\\%InstallGroup%\\Play");
    package.installXml.replace(at, std::string("%Root%\\Menu\\%InstallGroup%\\Play").size(), shortcut);
    const std::string folder = "%InstallPath%";
    for (size_t place = package.installXml.find(folder); place != std::string::npos;
         place = package.installXml.find(folder, place + folder.size())) {
        package.installXml.insert(place + folder.size(), "\\");
    }
    return package;
}

std::string InstallNameOf(const std::string& folder) { return "Zel Silent " + FileNamePart(folder); }

// A switch with a quoted value, as a command line must carry it: a backslash before the closing
// quote is doubled, or it would make the quote a character of the value.
std::string Switch(const std::string& name, const std::string& value) {
    return name + "=\"" + value + (!value.empty() && value.back() == '\\' ? "\\" : "") + "\"";
}

// What an install left that a silent run must repeat: the install log, the registry value and
// the Add/Remove entry's values that do not depend on the day.
struct InstallRecord {
    std::string log, registryPath, entry;
};

class Silent : public Wizard {
protected:
    void TearDown() override {
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (UninstallKeys + InstallNameOf(folder_)).c_str());
        Wizard::TearDown();
    }

    InstallRecord Record() {
        InstallRecord record;
        record.log = ReadTestFile(games_ + "install.log");
        record.registryPath = Registry(RegistryKey().c_str(), "Path");
        for (const char* name : {"DisplayName", "UninstallString", "QuietUninstallString", "InstallLocation",
                                 "EstimatedSize", "DisplayVersion", "Publisher", "URLInfoAbout", "DisplayIcon",
                                 "NoModify", "NoRepair"}) {
            record.entry += std::string(name) + "=" + EntryValue(InstallNameOf(folder_), name) + "\n";
        }
        return record;
    }

    // Removes what an install left, so that the next one starts from the same machine.
    void Clear() {
        RemoveTree(folder_ + "\\Games");
        RemoveTree(folder_ + "\\Menu");
        SHDeleteKeyA(HKEY_CURRENT_USER, RegistryKey().c_str());
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, (UninstallKeys + InstallNameOf(folder_)).c_str());
    }

    std::string LogPath() const { return folder_ + "\\setup-run.log"; }
};

// The interactive install first, the folder typed on the Options page, then each silent mode
// with that folder in /DIR: the same files, log, registry value, entry and shortcut. With
// /VERYSILENT no window opens at all; neither run asks anything (a question would hold it until
// the test's timeout) nor starts the game.
TEST_F(Silent, SilentModesInstallWhatTheWizardInstalls) {
    InstallerRun& run = Build(SilentPackage(true));
    ASSERT_TRUE(run.Start({"DEMO_GAME_EXIT=1"}));
    ASSERT_TRUE(run.Press(c::Welcome, "Change Settings"));
    HWND options = run.Wait(c::Options);
    ASSERT_TRUE(options != nullptr);
    Sleep(100);
    run.SetText(options, InstallFolderBox, games_);  // the trailing separator is dropped
    ASSERT_TRUE(run.Press(c::Options, "Next"));
    FinishFromLicense(run, false);
    ASSERT_EQ(run.ExitCode(), 0u);
    ExpectInstalled(InstallNameOf(folder_));
    const InstallRecord wizard = Record();
    EXPECT_EQ(EntryValue(InstallNameOf(folder_), "InstallDate").size(), 8u);
    Clear();

    for (const char* mode : {"/SILENT", "/VERYSILENT"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(run.Start({"DEMO_GAME_EXIT=1"}, std::string(mode) + " " + Switch("/DIR", games_)));
        if (std::string(mode) == "/VERYSILENT") {
            EXPECT_TRUE(run.WaitAny(2000) == nullptr) << "a window opened";
        }
        EXPECT_EQ(run.ExitCode(), 0u);
        EXPECT_TRUE(run.WorkspaceGone());
        ExpectInstalled(InstallNameOf(folder_));
        const InstallRecord silent = Record();
        EXPECT_EQ(silent.log, wizard.log);
        EXPECT_EQ(silent.registryPath, wizard.registryPath);
        EXPECT_EQ(silent.entry, wizard.entry);
        EXPECT_FALSE(FileExists(games_ + "started.txt"));  // not launched
        Clear();
    }
}

// The Add/Remove entry package managers read: the values from the defines, the place, the size
// of what was installed, the quiet uninstall command; without the defines those values are
// left out.
TEST_F(Silent, AddRemoveEntryHoldsWhatPackageManagersRead) {
    for (const bool withDefines : {true, false}) {
        SCOPED_TRACE(withDefines ? "with the defines" : "without them");
        InstallerRun& run = Build(SilentPackage(withDefines));
        ASSERT_TRUE(run.Start({}, "/VERYSILENT"));
        ASSERT_EQ(run.ExitCode(), 0u);
        const std::string name = InstallNameOf(folder_);
        EXPECT_EQ(EntryValue(name, "DisplayName"), name);
        EXPECT_EQ(EntryValue(name, "UninstallString"), games_ + "uninstall.exe");
        EXPECT_EQ(EntryValue(name, "QuietUninstallString"), games_ + "uninstall.exe /S");
        EXPECT_EQ(EntryValue(name, "InstallLocation"), folder_ + "\\Games\\Zel");
        const uint64_t bytes = 70000 + ReadTestFile(games_ + "game.exe").size();
        EXPECT_EQ(EntryValue(name, "EstimatedSize"), std::to_string((bytes + 1023) / 1024));
        SYSTEMTIME today;
        GetLocalTime(&today);
        char date[16];
        wsprintfA(date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
        EXPECT_EQ(EntryValue(name, "InstallDate"), date);
        EXPECT_EQ(EntryValue(name, "NoModify"), "1");
        EXPECT_EQ(EntryValue(name, "NoRepair"), "1");
        EXPECT_EQ(EntryValue(name, "DisplayVersion"), withDefines ? "1.2.3" : "<missing>");
        EXPECT_EQ(EntryValue(name, "Publisher"), withDefines ? "Zel Games" : "<missing>");
        EXPECT_EQ(EntryValue(name, "URLInfoAbout"), withDefines ? "https://zel.example/" : "<missing>");
        EXPECT_EQ(EntryValue(name, "DisplayIcon"), withDefines ? games_ + "game.exe" : "<missing>");
        Clear();
    }
}

// /DIR, /GROUP and /LOG, switch names in any case; /NOICONS leaves the Start-menu shortcut out
// of the install and of its log.
TEST_F(Silent, FolderGroupIconsAndLogSwitches) {
    InstallerRun& run = Build(SilentPackage(false));
    const std::string elsewhere = folder_ + "\\Games\\Elsewhere\\";
    ASSERT_TRUE(run.Start({}, "/verysilent " + Switch("/Dir", elsewhere) + " /GROUP=\"Other Group\" " + Switch("/log", LogPath())));
    ASSERT_EQ(run.ExitCode(), 0u);
    EXPECT_EQ(ReadTestFile(elsewhere + "data\\level.dat"), std::string(70000, 'L'));
    EXPECT_TRUE(FileExists(folder_ + "\\Menu\\Other Group\\Play.lnk"));
    const std::string account = ReadTestFile(LogPath());
    for (const char* step : {"Very silent install: no window", "Installing into " , "Writing the game's files",
                             "Creating the shortcuts", "Installed\r\n", "Exit code 0\r\n"}) {
        EXPECT_NE(account.find(step), std::string::npos) << step << "\n" << account;
    }
    Clear();

    ASSERT_TRUE(run.Start({}, "/SILENT /NOICONS"));
    ASSERT_EQ(run.ExitCode(), 0u);
    EXPECT_TRUE(FileExists(games_ + "data\\level.dat"));
    EXPECT_FALSE(FileExists(folder_ + "\\Menu\\Zel Group\\Play.lnk"));
    EXPECT_EQ(ReadTestFile(games_ + "install.log").find("Play.lnk"), std::string::npos);
    EXPECT_EQ(Registry(RegistryKey().c_str(), "Path"), games_);
    Clear();
}

// /HELP and /? show the usage and end with 0; an unknown switch or a malformed value shows the
// usage with the reason and ends with 11, having changed nothing; a very silent run shows
// nothing and says why in its log.
TEST_F(Silent, HelpAndSwitchesNotUnderstood) {
    InstallerRun& run = Build(SilentPackage(false));
    for (const char* help : {"/?", "/help"}) {
        ASSERT_TRUE(run.Start({}, help));
        const std::string usage = run.Answer("Setup", IDOK);
        EXPECT_NE(usage.find("/VERYSILENT"), std::string::npos) << usage;
        EXPECT_EQ(run.ExitCode(), 0u);
    }
    const struct {
        const char* arguments;
        const char* reason;
    } wrong[] = {{"/BOGUS", "unknown switch '/BOGUS'"},
                 {"/DIR", "the switch /DIR needs a value"},
                 {"/SILENT=yes", "the switch /SILENT takes no value"},
                 {"elsewhere", "'elsewhere' is not a switch"}};
    for (const auto& bad : wrong) {
        SCOPED_TRACE(bad.arguments);
        ASSERT_TRUE(run.Start({}, bad.arguments));
        const std::string text = run.Answer("Setup", IDOK);
        EXPECT_EQ(text.rfind(bad.reason, 0), 0u) << text;
        EXPECT_EQ(run.ExitCode(), 11u);
    }
    ASSERT_TRUE(run.Start({}, "/VERYSILENT /GROUP= " + Switch("/LOG", LogPath())));
    EXPECT_TRUE(run.WaitAny(1000) == nullptr);
    EXPECT_EQ(run.ExitCode(), 11u);
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("Error: the switch /GROUP needs a value"), std::string::npos) << account;
    EXPECT_NE(account.find("Exit code 11"), std::string::npos) << account;
    EXPECT_TRUE(run.WorkspaceGone());
    EXPECT_FALSE(FileExists(folder_ + "\\Games"));
}

// Each gate of a silent run ends it with its own code and says why in the log: an install
// folder on no drive, a game file held open, a command that cannot start, a broken package, a
// data file missing beside setup.exe.
TEST_F(Silent, FailuresEndWithTheirCodesAndLogLines) {
    enum Fault { InvalidDrive, LockedFile, FailingCommand, BrokenPackage, MissingSlice };
    const struct {
        const char* name;
        Fault fault;
        DWORD exitCode;
        const char* logLine;
    } cases[] = {
        {"invalid drive", InvalidDrive, 12, "Invalid Drive!: The drive specified is not valid."},
        {"locked file", LockedFile, 14, "Zel Error: Failed to decompress files!"},
        {"failing command", FailingCommand, 15, "Zel Error: Failed to execute '"},
        {"broken package", BrokenPackage, 16, "Zel Error: "},
        {"missing data file", MissingSlice, 5, "The file 'setup-01.bin' is missing."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TestPackage package = SilentPackage(false);
        std::string arguments = "/VERYSILENT " + Switch("/LOG", LogPath());
        if (test.fault == InvalidDrive) arguments += " " + Switch("/DIR", "Q:\\Zel\\");
        if (test.fault == FailingCommand) {
            package.installXml.replace(package.installXml.find("</InstallConfig>"), std::string::npos,
                                       "<PreExec><Exe>%Root%\\missing.exe</Exe></PreExec></InstallConfig>\n");
        }
        if (test.fault == BrokenPackage) package.installXml = "<InstallConfig><RunExe>game.exe</RunExe>";
        if (test.fault == MissingSlice) {
            package.sliceBytes = 400 * 1024;
            std::string movie(600000, '\0');
            uint32_t seed = 5;
            for (char& byte : movie) byte = char((seed = seed * 1103515245 + 12345) >> 16);
            package.files["movie.bin"] = movie;
        }
        InstallerRun& run = Build(package);
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (test.fault == LockedFile) {
            CreateDirectoryA((folder_ + "\\Games").c_str(), nullptr);
            CreateDirectoryA(games_.c_str(), nullptr);
            lock = CreateFileA((games_ + "game.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        if (test.fault == MissingSlice) {
            ASSERT_TRUE(DeleteFileA((folder_ + "\\setup-01.bin").c_str()));
        }
        ASSERT_TRUE(run.Start({}, arguments));
        EXPECT_TRUE(run.WaitAny(500) == nullptr) << "a window opened";
        EXPECT_EQ(run.ExitCode(), test.exitCode);
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_TRUE(run.WorkspaceGone());
        const std::string account = ReadTestFile(LogPath());
        EXPECT_NE(account.find(test.logLine), std::string::npos) << account;
        EXPECT_NE(account.find("Exit code " + std::to_string(test.exitCode)), std::string::npos) << account;
        Clear();
    }
}

// The install drive with too little space: a silent run ends with 13 instead of going back to
// the Options page.
TEST_F(Silent, TooLittleSpaceEndsWith13) {
    std::string root, target;
    TestPackage package = SilentPackage(false);
    if (!OnSmallDrive(root, target, package)) GTEST_SKIP() << "no small drive (./run test maps one when it runs as root)";
    package.installXml = "<InstallConfig><InstallLog>%InstallPath%install.log</InstallLog></InstallConfig>";
    package.files["data\\level.dat"] = std::string(40000, 'L');
    InstallerRun& run = Build(package);
    std::string filler = root + "filler-" + FileNamePart(folder_);
    DeleteFileA(filler.c_str());
    const int64_t free = static_cast<int64_t>(FreeBytes(root));
    WriteBytes(filler, std::string(size_t(free - 8192), 'f'));
    ASSERT_TRUE(run.Start({}, "/VERYSILENT " + Switch("/LOG", LogPath())));
    EXPECT_EQ(run.ExitCode(), 13u);
    DeleteFileA(filler.c_str());
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("Insufficient Space!"), std::string::npos) << account;
    EXPECT_FALSE(FileExists(target + "data\\level.dat"));
    RemoveTree(target);
}

// DirectX older than the game needs: no box, exit code 2, the reason in the log.
TEST_F(Silent, DirectXTooOldEndsWith2) {
    if (Setting("ZEL_OLD_DIRECTX").empty()) GTEST_SKIP() << "runs only in the prefix prepared for it (./run test)";
    InstallerRun& run = Build(SilentPackage(false));
    ASSERT_TRUE(run.Start({}, "/VERYSILENT " + Switch("/LOG", LogPath())));
    EXPECT_TRUE(run.WaitAny(1000) == nullptr);
    EXPECT_EQ(run.ExitCode(), 2u);
    EXPECT_TRUE(run.WorkspaceGone());
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("DirectX is older than the game needs"), std::string::npos) << account;
    EXPECT_NE(account.find("Exit code 2"), std::string::npos) << account;
}

}  // namespace

namespace {

// /SILENT's Install page keeps its Cancel: pressed while a long command runs, it ends the run
// at once, without the question an interactive run asks, with 10.
TEST_F(Silent, CancelOnTheSilentInstallPageEndsWith10) {
    TestPackage package = SilentPackage(false);
    package.installXml.replace(package.installXml.find("</InstallConfig>"), std::string::npos,
                               "<PreExec><Exe>" + TestBinFolder() + "sleeper.exe</Exe><Params>60000</Params></PreExec>"
                               "</InstallConfig>\n");
    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Start({}, "/SILENT " + Switch("/LOG", LogPath())));
    ASSERT_TRUE(run.Press(c::Install, "Cancel"));
    EXPECT_EQ(run.ExitCode(), 10u);
    EXPECT_TRUE(run.WorkspaceGone());
    EXPECT_FALSE(FileExists(games_ + "data\\level.dat"));
    EXPECT_NE(ReadTestFile(LogPath()).find("Exit code 10"), std::string::npos);
    EndProcessesNamed("sleeper.exe");  // the command goes on running after a cancel
}

}  // namespace
