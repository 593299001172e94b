// The uninstaller end to end under Wine: a package installed by the real setup.exe through the
// robot, then removed by the uninstall.exe it installed, started from its Add/Remove Programs
// entry. Snapshots of the test's folders and registry keys before the install and after the
// uninstall must be equal, but for the player's saves when the player keeps them. Also: a file
// in use, the log of an installer killed half-way, and hostile logs.
#include "install/install_log_lines.h"
#include "tests/e2e/wizard_fixture.h"
#include "tests/uninstall/uninstall_robot.h"
#include "text/wide.h"
#include "text/window_text.h"

#include <shlobj.h>

#include <cstdlib>

namespace {

constexpr DWORD Declined = 1;
constexpr DWORD AtRestart = 5;
constexpr DWORD Refused = 6;

// The removals marked for the restart (PendingFileRenameOperations) whose path holds mark, as
// "path|" each; they are taken off the list, so that no later start of the prefix acts on them.
// What a shell link holds, read through the shell's own object.
struct Shortcut {
    std::string target = "<unreadable>", workingDirectory, description;
};

Shortcut ReadShortcut(const std::string& path) {
    Shortcut shortcut;
    if (FAILED(CoInitialize(nullptr))) return shortcut;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        wchar_t buffer[MAX_PATH] = {};
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
                if (SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, 0))) shortcut.target = Narrow(buffer);
                if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH))) shortcut.workingDirectory = Narrow(buffer);
                if (SUCCEEDED(link->GetDescription(buffer, MAX_PATH))) shortcut.description = Narrow(buffer);
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return shortcut;
}

// Whether the ANSI code page holds every character of text.
bool CodePageHolds(const std::string& text) {
    const std::wstring wide = Wide(text);
    BOOL lost = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), int(wide.size()), nullptr, 0, nullptr, &lost);
    return !lost;
}

std::string TakeRestartMarks(const std::string& mark) {
    const char* sessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
    std::vector<char> pending(1 << 20);
    DWORD size = static_cast<DWORD>(pending.size());
    if (RegGetValueA(HKEY_LOCAL_MACHINE, sessionManager, "PendingFileRenameOperations", RRF_RT_REG_MULTI_SZ, nullptr,
                     pending.data(), &size) != ERROR_SUCCESS) {
        return "<no marks>";
    }
    // Pairs of texts: the path, then where it goes (empty: removed); an empty path ends them.
    std::string taken, kept;
    for (size_t at = 0; at < size && pending[at] != '\0';) {
        std::string from = pending.data() + at;
        at += from.size() + 1;
        std::string to = at < size ? pending.data() + at : "";
        at += to.size() + 1;
        if (from.find(mark) != std::string::npos) {
            taken += from + "|";
        } else {
            kept += from + '\0' + to + '\0';
        }
    }
    kept += '\0';
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, sessionManager, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegSetValueExA(key, "PendingFileRenameOperations", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(kept.data()),
                       static_cast<DWORD>(kept.size()));
        RegCloseKey(key);
    }
    return taken;
}

class Uninstall : public Wizard {
protected:
    void SetUp() override {
        Wizard::SetUp();
        installName_ = "Zel Uninstall " + FileNamePart(folder_);
        userKey_ = "Software\\ZelUninstall\\" + FileNamePart(folder_);
        RemoveTree(folder_);
        CreateFolder(folder_);
    }
    void TearDown() override {
        SHDeleteKeyW(HKEY_CURRENT_USER, Wide(userKey_).c_str());
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, Wide(EntryKey()).c_str());
        Terminate(first_);
        Terminate(copy_);
        Wizard::TearDown();
    }

    std::string EntryKey() const { return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + installName_; }

    // A package using every kind of log entry: files (the uninstaller among them), a player's
    // folder and key, values, a key to delete, a shortcut and an Internet shortcut.
    TestPackage Package() const {
        TestPackage package;
        package.definesXml =
            "<Defines>\n"
            "  <Define><Name>InstallName</Name><Value>" + installName_ + "</Value></Define>\n"
            "  <Define><Name>InstallPath</Name><Value>%Root%\\Games\\Zel\\</Value></Define>\n"
            "  <Define><Name>InstallGroup</Name><Value>Zel Group</Value></Define>\n"
            "</Defines>\n";
        std::string key = "HKCU\\Software\\ZelUninstall\\%TestId%";
        package.installXml =
            "<InstallConfig>\n"
            "  <RunExe>%InstallPath%game.exe</RunExe>\n"
            "  <InstallLog>%InstallPath%install.log</InstallLog>\n"
            "  <UninstallCmd>&quot;%InstallPath%uninstall.exe&quot; &quot;%InstallPath%install.log&quot;</UninstallCmd>\n"
            "  <UninstallDeltree>%InstallPath%</UninstallDeltree>\n"
            "  <UserDirectory>%InstallPath%saves</UserDirectory>\n"
            "  <UninstallDelRegKey>" + key + "\\Game</UninstallDelRegKey>\n"
            "  <UserRegKey>" + key + "\\Player</UserRegKey>\n"
            "  <Registry>\n"
            "    <RegValue><Key>" + key + "\\Game</Key><Name>Path</Name><Value>%InstallPath%</Value></RegValue>\n"
            "    <RegValue><Key>" + key + "\\Player</Key><Name>Volume</Name><TypeNum>1</TypeNum><Value>7</Value></RegValue>\n"
            "    <RegValue><Key>" + key + "\\Extra\\Deep</Key><Name>Level</Name><TypeNum>2</TypeNum><Value>01 02</Value></RegValue>\n"
            "  </Registry>\n"
            "  <Shortcuts>\n"
            "    <Shortcut><Dest>%Root%\\Menu\\%InstallGroup%\\Play</Dest><Target>%InstallPath%game.exe</Target></Shortcut>\n"
            "    <Shortcut><Dest>%Root%\\Menu\\%InstallGroup%\\Web</Dest><Target>http://example.com/zel</Target></Shortcut>\n"
            "  </Shortcuts>\n"
            "</InstallConfig>\n";
        package.files["uninstall.exe"] = ReadTestFile(TestBinFolder() + "uninstall.exe");
        package.files["saves\\shipped.sav"] = "a save that comes with the game";
        return package;
    }

    Snapshot TakeSnapshot() const {
        Snapshot snapshot;
        AddFolder(snapshot, folder_);
        AddKey(snapshot, HKEY_CURRENT_USER, "HKCU", userKey_);
        AddKey(snapshot, HKEY_LOCAL_MACHINE, "HKLM", EntryKey());
        return snapshot;
    }

    // Installs the package through the wizard, or with the installer's switches when given; the
    // snapshot before is kept.
    void Install(const TestPackage& package, const std::string& switches = std::string()) {
        InstallerRun& run = Build(package);
        ASSERT_TRUE(run.Built());
        before_ = TakeSnapshot();
        ASSERT_TRUE(run.Start({}, switches));
        if (switches.empty()) {
            ASSERT_TRUE(run.Press(c::Welcome, "Next"));
            FinishFromLicense(run, false);
        }
        ASSERT_EQ(run.ExitCode(), 0u);
        ASSERT_TRUE(FileExists(games_ + "uninstall.exe"));
    }

    // Starts an uninstall command of the Add/Remove Programs entry (with more arguments) and
    // finds the copy that does the work.
    void StartUninstall(const std::string& more = std::string(), const char* value = "UninstallString") {
        wchar_t command[1024] = {};
        DWORD size = sizeof command;
        ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, Wide(EntryKey()).c_str(), Wide(value).c_str(), RRF_RT_REG_SZ, nullptr,
                               command, &size),
                  ERROR_SUCCESS);
        ASSERT_TRUE(StartCommandLine(Narrow(command) + more, {"TMP=" + folder_ + "\\tmp"}, first_));
        ASSERT_TRUE(FindChildProcess(first_, copy_, 20000));
    }

    std::string Title() const { return "Uninstall " + installName_; }

    // The Yes/No box of the copy: its text; answered with buttonId.
    std::string AnswerQuestion(int buttonId) {
        HWND box = WaitForMessageBox(copy_, Title(), 30000);
        if (!box) return "<no question>";
        Sleep(100);
        std::string text = MessageBoxText(box);
        AnswerBox(box, buttonId);
        for (int i = 0; i < 250 && IsWindow(box); ++i) Sleep(20);
        return text;
    }

    // Waits for the end of the uninstall on its page; the page's report; presses Close.
    std::string CloseWhenFinished() {
        HWND page = WaitForUninstallPage(copy_, Title(), 30000);
        if (!page || !WaitUntilFinished(page, 60000)) return "<no finished page>";
        const std::string report = WindowText(GetDlgItem(page, 204));
        EXPECT_TRUE(ClickButton(page, "Close"));
        return report;
    }

    // The first process's exit code, after the copy has ended too.
    DWORD ExitCodeOfBoth() {
        DWORD code = ~0u, copyCode = ~0u;
        EXPECT_TRUE(WaitForExit(first_, 60000, code));
        EXPECT_TRUE(WaitForExit(copy_, 60000, copyCode));
        EXPECT_TRUE(WaitUntilNoCopyIn(folder_ + "\\tmp", 10000));
        return code;
    }

    // What the snapshot after the uninstall has more than the one before the install.
    std::string Leftovers() const { return Differences(before_, TakeSnapshot()); }

    std::string installName_, userKey_;
    Snapshot before_;
    RobotProcess first_, copy_;
};

TEST_F(Uninstall, ThroughTheRobotRemovesEverythingButThePlayersData) {
    Install(Package());
    WriteBytes(games_ + "saves\\slot1.sav", "the player's save");
    StartUninstall();
    EXPECT_EQ(AnswerQuestion(IDYES), "Do you want to remove " + installName_ + " and all of its components from your computer?");
    EXPECT_EQ(AnswerQuestion(IDNO).rfind("Do you also want to remove your saved games", 0), 0u);
    EXPECT_EQ(CloseWhenFinished(), "");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    // The player's folder with both saves and the player's key stay, and the folders above them.
    std::string k = "HKCU\\" + userKey_;
    EXPECT_EQ(Leftovers(), "+ " + folder_ + "\\Games\\\n+ " + games_ + "\n+ " + games_ + "saves\\\n+ " + games_ +
                               "saves\\shipped.sav\n+ " + games_ + "saves\\slot1.sav\n+ " + k + "\\\n+ " + k +
                               "\\Player : Volume\n+ " + k + "\\Player\\\n");
}

TEST_F(Uninstall, ThroughTheRobotRemovesThePlayersDataWhenThePlayerSaysYes) {
    Install(Package());
    WriteBytes(games_ + "saves\\slot1.sav", "the player's save");
    StartUninstall();
    AnswerQuestion(IDYES);
    AnswerQuestion(IDYES);
    EXPECT_EQ(CloseWhenFinished(), "");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    EXPECT_EQ(Leftovers(), "");
}

TEST_F(Uninstall, NoToTheFirstQuestionChangesNothing) {
    Install(Package());
    Snapshot installed = TakeSnapshot();
    StartUninstall();
    AnswerQuestion(IDNO);
    EXPECT_EQ(ExitCodeOfBoth(), Declined);
    EXPECT_EQ(Differences(installed, TakeSnapshot()), "");
}

// An install in Russian (chosen by /LANG from a package that holds it): the uninstaller asks in
// Russian, the language its log names, though its props.xml copy has no text of its own for it.
TEST_F(Uninstall, AsksInTheLanguageOfTheInstall) {
    TestPackage package = Package();
    package.extraCfg["lang\\ru\\props.xml"] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Properties><String id=\"WELCOME_DIALOG_TITLE\">Добро пожаловать</String></Properties>\n";
    Install(package, "/VERYSILENT /LANG=ru");
    StartUninstall();
    HWND box = WaitForMessageBox(copy_, "Удаление " + installName_, 30000);
    ASSERT_TRUE(box != nullptr);
    Sleep(100);
    EXPECT_EQ(MessageBoxText(box), "Удалить " + installName_ + " и все его компоненты с компьютера?");
    AnswerBox(box, IDNO);
    EXPECT_EQ(ExitCodeOfBoth(), Declined);
}

// What a silent uninstall leaves: the player's folder and key, and the folders above them.
std::string PlayersDataKept(const std::string& folder, const std::string& games, const std::string& userKey) {
    const std::string k = "HKCU\\" + userKey;
    return "+ " + folder + "\\Games\\\n+ " + games + "\n+ " + games + "saves\\\n+ " + games + "saves\\shipped.sav\n+ " + k +
           "\\\n+ " + k + "\\Player : Volume\n+ " + k + "\\Player\\\n";
}

TEST_F(Uninstall, SilentShowsNoWindowAndKeepsThePlayersData) {
    Install(Package());
    StartUninstall(" /S");
    DWORD code = ExitCodeOfBoth();
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Leftovers(), PlayersDataKept(folder_, games_, userKey_));
}

// What a package manager does: a very silent install, then the entry's QuietUninstallString.
TEST_F(Uninstall, QuietUninstallStringUndoesAVerySilentInstall) {
    Install(Package(), "/VERYSILENT");
    StartUninstall("", "QuietUninstallString");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    EXPECT_EQ(Leftovers(), PlayersDataKept(folder_, games_, userKey_));
}

// A file held open: Retry while it is still open asks again, Cancel skips it; it is marked for
// removal at the restart and listed, and the exit code says so.
TEST_F(Uninstall, AFileInUseIsRetriedThenMarkedForTheRestart) {
    Install(Package());
    std::string locked = games_ + "data\\level.dat";
    HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    StartUninstall();
    AnswerQuestion(IDYES);
    AnswerQuestion(IDYES);
    for (int answer : {IDRETRY, IDCANCEL}) {
        HWND box = WaitForMessageBox(copy_, Title(), 30000);
        ASSERT_TRUE(box != nullptr);
        Sleep(100);
        EXPECT_EQ(MessageBoxText(box).rfind(locked + "\n\nThis file is in use.", 0), 0u) << MessageBoxText(box);
        AnswerBox(box, answer);
        for (int i = 0; i < 250 && IsWindow(box); ++i) Sleep(20);
    }
    std::string report = CloseWhenFinished();
    EXPECT_NE(report.find("These files will be removed when Windows restarts:\r\n    " + locked), std::string::npos) << report;
    EXPECT_EQ(ExitCodeOfBoth(), AtRestart) << report;
    CloseHandle(lock);
    EXPECT_EQ(TakeRestartMarks(FileNamePart(folder_)),
              "\\??\\" + locked + "|\\??\\" + games_ + "data|\\??\\" + StripTrailingSeparator(games_) + "|\\??\\" +
                  folder_ + "\\Games|");
}

// No TMP to copy itself to: the program does the work itself, and its own file, with the folders
// that hold it, goes at the restart.
TEST_F(Uninstall, WithoutATmpFolderItWorksInPlaceAndLeavesItselfToTheRestart) {
    Install(Package());
    char command[1024] = {};
    DWORD size = sizeof command;
    ASSERT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, EntryKey().c_str(), "UninstallString", RRF_RT_REG_SZ, nullptr, command, &size),
              ERROR_SUCCESS);
    ASSERT_TRUE(StartCommandLine(std::string(command) + " /S", {"TMP=" + folder_ + "\\no such folder"}, first_));
    DWORD code = ~0u;
    ASSERT_TRUE(WaitForExit(first_, 60000, code));
    EXPECT_EQ(code, AtRestart);
    EXPECT_EQ(TakeRestartMarks(FileNamePart(folder_)), "\\??\\" + games_ + "uninstall.exe|\\??\\" +
                                                           StripTrailingSeparator(games_) + "|\\??\\" + folder_ + "\\Games|");
    std::string k = "HKCU\\" + userKey_;
    EXPECT_EQ(Leftovers(), "+ " + folder_ + "\\Games\\\n+ " + games_ + "\n+ " + games_ + "saves\\\n+ " + games_ +
                               "saves\\shipped.sav\n+ " + games_ + "uninstall.exe\n+ " + k + "\\\n+ " + k +
                               "\\Player : Volume\n+ " + k + "\\Player\\\n");
}

// The installer killed while its last command runs: the log has no closing line, and the
// Add/Remove entry no digest of it. What it names is removed as far as it goes, but only inside
// the install folder and the Start-menu group the entry records: the shortcuts this package puts
// elsewhere and the keys the log says it made stay, listed as refused (exit code 6), as no
// administrator vouched for those lines.
TEST_F(Uninstall, TheLogOfAKilledInstallIsUndoneAsFarAsItGoes) {
    TestPackage package = Package();
    std::string started = folder_ + "\\postexec-started";
    package.installXml.replace(package.installXml.find("</InstallConfig>"), 16,
                               "<PostExec><Exe>" + TestBinFolder() + "sleeper.exe</Exe><Params>8000 " + started +
                                   "</Params></PostExec></InstallConfig>");
    InstallerRun& run = Build(package);
    before_ = TakeSnapshot();
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.Press(c::Welcome, "Next"));
    ASSERT_TRUE(run.Press(c::License, "I Agree"));
    ASSERT_TRUE(WaitForFile(started, 30000));
    run.Kill();
    EndProcessesNamed("sleeper.exe");
    DeleteFileA(started.c_str());
    ASSERT_EQ(ReadTestFile(games_ + "install.log").find("</InstallLog>"), std::string::npos);
    RemoveTree(run.Tmp());  // the killed installer's Workspace is not the uninstaller's
    CreateDirectoryA(run.Tmp().c_str(), nullptr);
    StartUninstall(" /S");
    EXPECT_EQ(ExitCodeOfBoth(), Refused);
    std::string k = "HKCU\\" + userKey_, menu = folder_ + "\\Menu\\";
    EXPECT_EQ(Leftovers(), "+ " + folder_ + "\\Games\\\n+ " + games_ + "\n+ " + games_ + "saves\\\n+ " + games_ +
                               "saves\\shipped.sav\n+ " + menu + "\n+ " + menu + "Zel Group\\\n+ " + menu +
                               "Zel Group\\Play.lnk\n+ " + menu + "Zel Group\\Web.url\n+ " + k + "\\\n+ " + k +
                               "\\Extra\\\n+ " + k + "\\Extra\\Deep\\\n+ " + k + "\\Game\\\n+ " + k +
                               "\\Player : Volume\n+ " + k + "\\Player\\\n");
}

// Names and texts in every script, through the whole round trip: accented Latin, Cyrillic,
// Greek, CJK and a character beyond the Basic Multilingual Plane, in the install folder, the
// files, the group and its shortcuts, a registry value and the Add/Remove entry, and in the
// pages' texts. Every name on disk and in the registry is read back through the wide API, so a
// name that passed through the ANSI code page shows as the other letters it became. The same
// case runs under Wine locales whose ANSI code page is not 1252 (see CMakeLists.txt).
TEST_F(Uninstall, NamesInEveryScriptSurviveInstallAndUninstall) {
    // Run under another locale, the test first makes sure Wine took its code page.
    if (const char* expected = std::getenv("ZEL_EXPECTED_ANSI_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), UINT(std::atoi(expected))) << "the locale did not reach Wine";
    }
    installName_ = "Звёздный Pilot ✦ " + FileNamePart(folder_);
    games_ = folder_ + "\\Games\\Звёздный Pilot\\";
    TestPackage package = Package();
    package.declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    package.definesXml =
        "<Defines>\n"
        "  <Define><Name>InstallName</Name><Value>" + installName_ + "</Value></Define>\n"
        "  <Define><Name>InstallPath</Name><Value>%Root%\\Games\\Звёздный Pilot\\</Value></Define>\n"
        "  <Define><Name>InstallGroup</Name><Value>Группа Ωμέγα 日本</Value></Define>\n"
        "</Defines>\n";
    const std::string key = "HKCU\\" + userKey_ + "\\Игра 游戏";
    package.installXml =
        "<InstallConfig>\n"
        "  <InstallLog>%InstallPath%install.log</InstallLog>\n"
        "  <UninstallCmd>&quot;%InstallPath%uninstall.exe&quot; &quot;%InstallPath%install.log&quot;</UninstallCmd>\n"
        "  <UninstallDeltree>%InstallPath%</UninstallDeltree>\n"
        "  <Registry>\n"
        "    <RegValue><Key>" + key + "</Key><Name>Путь 路径</Name><Value>%InstallPath%</Value></RegValue>\n"
        "  </Registry>\n"
        "  <Shortcuts>\n"
        "    <Shortcut><Dest>%Root%\\Menu\\%InstallGroup%\\Играть 😀</Dest><Target>%InstallPath%game.exe</Target></Shortcut>\n"
        "    <Shortcut><Dest>%Root%\\Menu\\%InstallGroup%\\Ιστοσελίδα</Dest><Target>http://example.com/zel</Target></Shortcut>\n"
        "  </Shortcuts>\n"
        "</InstallConfig>\n";
    const std::vector<std::string> names = {"données\\été.txt", "セーブ\\データ.dat", "Ω.txt", "Ελληνικά\\ψυχή.txt",
                                            "emoji 😀.txt", "中文\\简体.txt"};
    for (const std::string& name : names) package.files[name] = "contents of " + name;
    package.props["WELCOME_DIALOG_TITLE"] = "ようこそ Zel";
    package.props["WELCOME_DIALOG_LINE1"] = "Добро пожаловать";
    package.license = "Лицензия: ελληνικά, 日本語, 😀\n";

    InstallerRun& run = Build(package);
    ASSERT_TRUE(run.Built()) << run.Error();
    before_ = TakeSnapshot();
    ASSERT_TRUE(run.Start());
    HWND welcome = run.Wait("ようこそ Zel");
    ASSERT_TRUE(welcome != nullptr);
    EXPECT_EQ(run.Text(welcome, IDC_HEADING), "Добро пожаловать");
    EXPECT_EQ(run.Text(welcome, WelcomeFolderLine), games_);
    EXPECT_EQ(run.Text(welcome, WelcomeGroupLine), "Группа Ωμέγα 日本");
    ASSERT_TRUE(run.Press("ようこそ Zel", "Next"));
    HWND license = run.Wait(c::License);
    ASSERT_TRUE(license != nullptr);
    EXPECT_EQ(run.Text(license, IDC_LICENSE_TEXT), "Лицензия: ελληνικά, 日本語, 😀\r\n");
    // Without a RunExe there is no Launch page: the installer ends after the install.
    ASSERT_TRUE(run.Press(c::License, "I Agree"));
    ASSERT_EQ(run.ExitCode(), 0u);

    for (const std::string& name : names) EXPECT_EQ(ReadTestFile(games_ + name), "contents of " + name) << name;
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, Wide(userKey_ + "\\Игра 游戏").c_str(), L"Путь 路径", RRF_RT_REG_SZ,
                           nullptr, value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(Narrow(value), games_);
    size = sizeof value;
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, Wide(EntryKey()).c_str(), L"DisplayName", RRF_RT_REG_SZ, nullptr, value,
                           &size),
              ERROR_SUCCESS);
    EXPECT_EQ(Narrow(value), installName_);
    const std::string group = folder_ + "\\Menu\\Группа Ωμέγα 日本\\";
    // Wine writes a link's target (its location and its list of shell items) in the ANSI code
    // page only, where Windows adds the UTF-16 form; the working directory and the description
    // are UTF-16 in every link. So the target is compared where the code page holds it.
    const Shortcut play = ReadShortcut(group + "Играть 😀.lnk");
    if (CodePageHolds(games_)) {
        EXPECT_EQ(play.target, games_ + "game.exe");
    }
    EXPECT_EQ(play.workingDirectory + "\\", games_);
    EXPECT_EQ(play.description, "Играть 😀");
    EXPECT_TRUE(FileExists(group + "Ιστοσελίδα.url"));
    const std::string log = ReadTestFile(games_ + "install.log");
    EXPECT_EQ(log.rfind("<InstallLog>\r\n\t<InstallName>" + installName_ + "</InstallName>\r\n", 0), 0u) << log;
    for (const std::string& name : names) {
        EXPECT_NE(log.find("\t<File>" + games_ + name + "</File>\r\n"), std::string::npos) << name << "\n" << log;
    }
    EXPECT_NE(log.find("\t<File>" + group + "Играть 😀.lnk</File>\r\n"), std::string::npos) << log;

    StartUninstall(" /S");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    EXPECT_EQ(Leftovers(), "");
}

// Files whose full paths run past the old limit of 260 characters: the files, the log that names
// them and the uninstall that removes them all work with the long forms. (The game folder itself
// stays shorter: Windows starts no program, the uninstaller included, from a deeper one.)
TEST_F(Uninstall, PathsLongerThanTheOldLimitInstallAndUninstall) {
    const std::string deepName = "levels\\" + std::string(118, 'l') + "\\" + std::string(118, 'm') + ".dat";
    ASSERT_GT(games_.size() + deepName.size(), 300u);
    TestPackage package = Package();
    // Shell links hold at most 260 characters of target; this package's point is elsewhere.
    const size_t shortcuts = package.installXml.find("  <Shortcuts>");
    package.installXml.erase(shortcuts, package.installXml.find("</Shortcuts>\n") + 13 - shortcuts);
    package.files[deepName] = "a level far down";

    Install(package, "/VERYSILENT");
    EXPECT_EQ(ReadTestFile(games_ + deepName), "a level far down");
    const std::string log = ReadTestFile(games_ + "install.log");
    EXPECT_NE(log.find("\t<File>" + games_ + deepName + "</File>\r\n"), std::string::npos) << log;

    StartUninstall(" /S");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    EXPECT_EQ(Leftovers(), PlayersDataKept(folder_, games_, userKey_));
}

// The uninstaller believes the log only as far as the Add/Remove entry, which only an
// administrator can write, vouches for it: the entry records the log's path and digest. A log
// changed after the install (a line naming a file outside added, as another user of the PC
// could do, one byte changed, its last line gone, its InstallName changed to no install's or to
// another install's) is refused with exit code 8 and nothing goes, the file outside least of
// all. The log as the install wrote it still removes the whole game.
TEST_F(Uninstall, ALogChangedAfterTheInstallIsRefusedAndNothingGoes) {
    Install(Package());
    // Beside the test's folder, which the snapshots compare.
    const std::string victimFolder = folder_ + " victim", victim = victimFolder + "\\keep.txt";
    CreateFolder(victimFolder);
    WriteBytes(victim, "not the game's");
    const std::string logPath = games_ + "install.log";
    const std::string log = ReadTestFile(logPath);
    const std::string end = FormatLogLine(LogLine::End) + "\r\n";
    ASSERT_GT(log.size(), end.size());
    ASSERT_EQ(log.substr(log.size() - end.size()), end);
    const std::string body = log.substr(0, log.size() - end.size());
    const std::string nameLine = FormatLogLine(LogLine::InstallName, installName_) + "\r\n";
    auto renamed = [&](const std::string& name) {
        std::string changed = log;
        size_t at = changed.find(nameLine);
        return at == std::string::npos ? std::string() : changed.replace(at, nameLine.size(),
                                                                          FormatLogLine(LogLine::InstallName, name) + "\r\n");
    };
    std::string oneByte = log;
    size_t exe = oneByte.find("game.exe");
    ASSERT_NE(exe, std::string::npos);
    oneByte[exe] = 'G';
    // Another install's entry, with the digest of its own log.
    const std::string otherName = installName_ + " Other";
    const std::string otherEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + otherName;
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, otherEntry.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string otherLog = folder_ + "\\Other\\install.log", otherDigest(64, '0');
    RegSetValueExA(key, "ZelInstallLog", 0, REG_SZ, reinterpret_cast<const BYTE*>(otherLog.c_str()), DWORD(otherLog.size() + 1));
    RegSetValueExA(key, "ZelInstallLogSha256", 0, REG_SZ, reinterpret_cast<const BYTE*>(otherDigest.c_str()), 65);
    RegCloseKey(key);

    const struct {
        const char* what;
        std::string bytes;
    } changes[] = {
        {"a line added", body + FormatLogLine(LogLine::File, victim) + "\r\n" + end},
        {"one byte changed", oneByte},
        {"the last line gone", body},
        {"the InstallName of no install", renamed("Zel Nobody Installed This")},
        {"the InstallName of another install", renamed(otherName)},
    };
    Snapshot installed = TakeSnapshot();
    for (const auto& change : changes) {
        ASSERT_FALSE(change.bytes.empty()) << change.what;
        WriteBytes(logPath, change.bytes);
        StartUninstall(" /S");
        EXPECT_EQ(ExitCodeOfBoth(), 8u) << change.what;
        WriteBytes(logPath, log);
        EXPECT_EQ(Differences(installed, TakeSnapshot()), "") << change.what;
        EXPECT_EQ(ReadTestFile(victim), "not the game's") << change.what;
    }
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, otherEntry.c_str());

    StartUninstall(" /S");
    EXPECT_EQ(ExitCodeOfBoth(), 0u);
    EXPECT_EQ(Leftovers(), PlayersDataKept(folder_, games_, userKey_));
    EXPECT_EQ(ReadTestFile(victim), "not the game's");
    RemoveTree(victimFolder);
}

}  // namespace
