// A package in four languages under Wine: the language box offers them by their own names,
// preselected by the Windows UI language (a Japanese Wine: ctest runs that case under ja_JP), and
// the pages then show the chosen language's texts and license; /LANG chooses for a silent run,
// and the choice reaches the registry value that names it, the install log, the props.xml copy
// beside it and the run log; Cancel in the box ends the run before anything is installed.
#include "tests/e2e/wizard_fixture.h"

#include <initializer_list>
#include <utility>

#include "text/wide.h"

namespace {

std::string LogSwitch(const std::string& path) { return "/LOG=\"" + path + "\""; }

using Strings = std::initializer_list<std::pair<const char*, const char*>>;

std::string PropsOf(Strings strings) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    for (const auto& [id, text] : strings) xml += "  <String id=\"" + std::string(id) + "\">" + text + "</String>\n";
    return xml + "</Properties>\n";
}

// English in cfg\, German, Japanese and Russian under cfg\lang\ (each with a few texts of its
// own: the rest are the default's), a Japanese license, and a registry value of %Language%.
TestPackage FourLanguages() {
    TestPackage package;
    package.extraCfg["lang\\de\\props.xml"] = PropsOf({{"WELCOME_DIALOG_TITLE", "Willkommen bei Zel"},
                                                       {"WELCOME_DIALOG_LINE2", "Installiert %InstallName%."},
                                                       {"BUTTON_NEXT", "Weiter"}});
    package.extraCfg["lang\\ja\\props.xml"] = PropsOf({{"WELCOME_DIALOG_TITLE", "Zelへようこそ"},
                                                       {"WELCOME_DIALOG_LINE2", "%InstallName%をインストールします。"},
                                                       {"BUTTON_NEXT", "次へ"},
                                                       {"LICENSE_DIALOG_TITLE", "Zel 使用許諾"},
                                                       {"BUTTON_AGREE", "同意する"},
                                                       {"LAUNCH_DIALOG_TITLE", "Zel 完了"},
                                                       {"BUTTON_DONE", "終了"}});
    package.extraCfg["lang\\ja\\license.txt"] = "使用許諾の一行目\n二行目\n";
    package.extraCfg["lang\\ru\\props.xml"] = PropsOf({{"WELCOME_DIALOG_TITLE", "Добро пожаловать в Zel"}});
    const std::string path = "<Name>Path</Name><Value>%InstallPath%</Value></RegValue>\n";
    package.installXml.insert(package.installXml.find(path) + path.size(),
                              "    <RegValue><Key>HKCU\\Software\\ZelE2E\\%TestId%</Key><TypeNum>0</TypeNum>"
                              "<Name>Language</Name><Value>%Language%</Value></RegValue>\n");
    return package;
}

// The items of the language box's list and the one selected, read as a player sees them.
struct LanguageList {
    std::vector<std::string> names;
    std::string selected;
};

LanguageList ReadLanguageList(HWND box) {
    LanguageList list;
    HWND combo = GetDlgItem(box, IDC_LANGUAGE_LIST);
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
        std::wstring name(length > 0 ? length : 0, L'\0');
        if (length > 0) SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&name[0]));
        list.names.push_back(Narrow(name));
    }
    // A drop-down list's own text is its selected item's.
    list.selected = WindowText(combo);
    return list;
}

const std::vector<std::string> OwnNames = {"English", "Русский", "Deutsch", "日本語"};

class Languages : public Wizard {
protected:
    std::string LogPath() const { return folder_ + "\\setup-run.log"; }
};

bool HasText(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& each : texts) {
        if (each == text) return true;
    }
    return false;
}

// Run with LANG=ja_JP: the box speaks Japanese, preselects 日本語, and OK leads to the
// Japanese pages, whose texts the package's Japanese props.xml gives and the rest the default's.
TEST_F(Languages, AJapaneseWindowsGetsTheJapanesePages) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_JAPANESE) << "run this case under LANG=ja_JP.UTF-8";
    InstallerRun& run = Build(FourLanguages());
    ASSERT_TRUE(run.Start({}, LogSwitch(LogPath())));
    HWND box = run.Wait("セットアップの言語");
    ASSERT_TRUE(box != nullptr);
    Sleep(100);
    const LanguageList list = ReadLanguageList(box);
    EXPECT_EQ(list.names, OwnNames);
    EXPECT_EQ(list.selected, "日本語");
    ASSERT_TRUE(ClickButton(box, "OK"));

    HWND welcome = run.Wait("Zelへようこそ");
    ASSERT_TRUE(welcome != nullptr);
    Sleep(100);
    const std::vector<std::string> texts = ChildTexts(welcome, "Static");
    EXPECT_TRUE(HasText(texts, "Zel Testをインストールします。"));
    EXPECT_TRUE(HasText(texts, "Welcome"));  // not in the Japanese props.xml: the default's
    ASSERT_TRUE(run.Press("Zelへようこそ", "次へ"));
    HWND license = run.Wait("Zel 使用許諾");
    ASSERT_TRUE(license != nullptr);
    Sleep(100);
    EXPECT_EQ(run.Text(license, IDC_LICENSE_TEXT), "使用許諾の一行目\r\n二行目\r\n");
    ASSERT_TRUE(run.Press("Zel 使用許諾", "同意する"));
    HWND launch = run.Wait("Zel 完了", 60000);
    ASSERT_TRUE(launch != nullptr);
    SendDlgItemMessageA(launch, LaunchCheck, BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(run.Press("Zel 完了", "終了"));
    EXPECT_EQ(run.ExitCode(), 0u);

    EXPECT_EQ(Registry(RegistryKey().c_str(), "Language"), "ja");
    const std::string log = ReadTestFile(games_ + "install.log");
    EXPECT_NE(log.find("\t<Language>ja</Language>\r\n"), std::string::npos) << log;
    EXPECT_NE(ReadTestFile(games_ + "install_props.xml").find("Zelへようこそ"), std::string::npos);
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("Language: ja (chosen in the language box)"), std::string::npos) << account;
}

// Under a Russian or a German Windows (ctest runs it under each locale): the box speaks that
// language and preselects it, and OK opens the pages in it.
struct UiLanguage {
    WORD primary;
    const char* tag;
    const char* boxTitle;  // the installer's own text
    const char* ownName;
    const char* welcomeTitle;  // the package's
};

const UiLanguage UiLanguages[] = {
    {LANG_RUSSIAN, "ru", "Язык установки", "Русский", "Добро пожаловать в Zel"},
    {LANG_GERMAN, "de", "Setup-Sprache", "Deutsch", "Willkommen bei Zel"},
};

TEST_F(Languages, TheWindowsUiLanguageOpensTheInstallerInIt) {
    const UiLanguage* ui = nullptr;
    for (const UiLanguage& each : UiLanguages) {
        if (PRIMARYLANGID(GetUserDefaultUILanguage()) == each.primary) ui = &each;
    }
    ASSERT_TRUE(ui != nullptr) << "run this case under LANG=ru_RU.UTF-8 or LANG=de_DE.UTF-8";
    InstallerRun& run = Build(FourLanguages());
    ASSERT_TRUE(run.Start({}, LogSwitch(LogPath())));
    HWND box = run.Wait(ui->boxTitle);
    ASSERT_TRUE(box != nullptr);
    Sleep(100);
    const LanguageList list = ReadLanguageList(box);
    EXPECT_EQ(list.names, OwnNames);
    EXPECT_EQ(list.selected, ui->ownName);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND welcome = run.Wait(ui->welcomeTitle);
    ASSERT_TRUE(welcome != nullptr);
    PostMessageW(welcome, WM_COMMAND, MAKEWPARAM(IDC_CANCEL, BN_CLICKED), 0);
    run.Answer(c::CancelQuestion, IDYES);  // not in the package's ru or de props.xml: the default's
    ASSERT_TRUE(run.Press(c::Abort, "Exit"));
    EXPECT_EQ(run.ExitCode(), Abandoned);
    const std::string account = ReadTestFile(LogPath());
    EXPECT_NE(account.find("Language: " + std::string(ui->tag) + " (chosen in the language box)"), std::string::npos)
        << account;
}

// Another language chosen in the box: its texts; Cancel in the box: exit 10, nothing installed,
// no Abort page, the Workspace gone.
TEST_F(Languages, TheBoxChoosesOrCancels) {
    InstallerRun& run = Build(FourLanguages());
    ASSERT_TRUE(run.Start());
    HWND box = run.Wait("Setup Language");
    ASSERT_TRUE(box != nullptr);
    Sleep(100);
    const LanguageList list = ReadLanguageList(box);
    ASSERT_EQ(list.names, OwnNames);
    EXPECT_EQ(list.selected, "English");
    SendDlgItemMessageW(box, IDC_LANGUAGE_LIST, CB_SETCURSEL, 2, 0);
    ASSERT_TRUE(ClickButton(box, "OK"));
    HWND welcome = run.Wait("Willkommen bei Zel");
    ASSERT_TRUE(welcome != nullptr);
    Sleep(100);
    EXPECT_TRUE(HasText(ChildTexts(welcome, "Static"), "Installiert Zel Test."));
    EXPECT_TRUE(ClickButton(welcome, "Cancel"));  // not in the German props.xml: the default's
    run.Answer(c::CancelQuestion, IDYES);
    ASSERT_TRUE(run.Press(c::Abort, "Exit"));
    EXPECT_EQ(run.ExitCode(), Abandoned);

    ASSERT_TRUE(run.Start());
    box = run.Wait("Setup Language");
    ASSERT_TRUE(box != nullptr);
    Sleep(100);
    ASSERT_TRUE(ClickButton(box, "Cancel"));
    EXPECT_EQ(run.ExitCode(), Abandoned);
    EXPECT_TRUE(run.WorkspaceGone());
    EXPECT_FALSE(FileExists(folder_ + "\\Games"));
}

// /LANG for a very silent run: no box; the language reaches the registry, the install log, the
// props.xml copy and the run log. A language the package lacks gets its default.
TEST_F(Languages, SilentRunsTakeTheLanguageOfTheSwitch) {
    InstallerRun& run = Build(FourLanguages());
    ASSERT_TRUE(run.Start({}, "/VERYSILENT /LANG=de-AT " + LogSwitch(LogPath())));
    EXPECT_TRUE(run.WaitAny(1000) == nullptr);
    ASSERT_EQ(run.ExitCode(), 0u);
    EXPECT_EQ(Registry(RegistryKey().c_str(), "Language"), "de");
    EXPECT_NE(ReadTestFile(games_ + "install.log").find("\t<Language>de</Language>\r\n"), std::string::npos);
    EXPECT_NE(ReadTestFile(games_ + "install_props.xml").find("Willkommen bei Zel"), std::string::npos);
    EXPECT_NE(ReadTestFile(LogPath()).find("Language: de (/LANG)"), std::string::npos) << ReadTestFile(LogPath());

    RemoveTree(folder_ + "\\Games");
    ASSERT_TRUE(run.Start({}, "/VERYSILENT /LANG=fr"));
    ASSERT_EQ(run.ExitCode(), 0u);
    EXPECT_EQ(Registry(RegistryKey().c_str(), "Language"), "en");
    const std::string log = ReadTestFile(games_ + "install.log");
    EXPECT_EQ(log.find("<Language>"), std::string::npos) << log;
}

}  // namespace
