// No text cut off: the demo package (several languages, texts that run long in German and
// Russian) walked page by page in each of its languages at the display scale ZEL_TEXT_FIT_DPI
// (Wine's LogPixels, set for the test and put back after it), and each install uninstalled, every
// control's text measured against the control's size as the control lays it out. ctest runs it at 96, 144 and 192 DPI,
// each alone, since the scale is the whole prefix's.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "config/paths.h"
#include "driver/heading_font.h"
#include "driver/workspace.h"
#include "res/resource.h"
#include "tests/common/test_bin_folder.h"
#include "tests/common/test_files.h"
#include "tests/e2e/page_kinds.h"
#include "tests/uninstall/uninstall_robot.h"
#include "tests/win32/robot.h"
#include "tests/win32/robot_layout.h"
#include "text/wide.h"
#include "tools/mksetup/installer_image.h"

namespace {

constexpr int DialogPointSize = 8;  // the templates' FONT line
// The size in dialog units of the templates of the wizard's pages and of the language box.
constexpr SIZE PageUnits = {256, 175};
constexpr SIZE LanguageBoxUnits = {200, 76};

// Wine's display scale for the programs started while it lives; the one found is put back.
class DisplayScale {
public:
    explicit DisplayScale(DWORD dpi) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = sizeof previous_, type = 0;
        if (RegQueryValueExW(key_, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            previous_ = 96;
        set_ = Set(dpi);
    }
    ~DisplayScale() {
        if (!key_) return;
        Set(previous_);
        RegCloseKey(key_);
    }
    bool IsSet() const { return set_; }

private:
    bool Set(DWORD dpi) {
        return RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) == ERROR_SUCCESS;
    }
    HKEY key_ = nullptr;
    DWORD previous_ = 96;
    bool set_ = false;
};

// Window sizes in real pixels, as the per-monitor aware installer has them, not scaled to this
// process's idea of the display.
void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set) set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}

struct Walk {
    std::string language;  // the tag the pages are in
    std::string switches;  // the installer's command line
    bool cancel = false;   // Cancel on the Welcome page, for the AbortPage
};

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dpi = std::getenv("ZEL_TEXT_FIT_DPI");
        dpi_ = dpi ? std::atoi(dpi) : 96;
        BecomeDpiAware();
        folder_ = TestBinFolder() + "text-fit-" + std::to_string(dpi_);
        RemoveTree(folder_);
        CreateFolder(folder_);
        tmp_ = folder_ + "\\tmp";
        CreateFolder(tmp_);
    }
    void TearDown() override { RemoveTree(folder_); }

    // The demo package packed into an installer that installs below the test's folder.
    bool Pack(std::string& error) {
        const std::string defines = folder_ + "\\here.xml";
        WriteBytes(defines, "<Defines><Define><Name>InstallPath</Name><Value>" + folder_ +
                                "\\game</Value></Define><Define><Name>InstallGroup</Name><Value>Zel Text Fit " +
                                std::to_string(dpi_) + "</Value></Define></Defines>\n");
        InstallerInputs inputs;
        inputs.stubPath = TestBinFolder() + "setup-stub.exe";
        inputs.packageFolder = TestBinFolder() + "..\\demo\\package";
        inputs.definesFiles = {defines};
        inputs.uninstallerPath = TestBinFolder() + "uninstall.exe";
        inputs.compression.method = 1;  // MSZIP: quick to pack
        exe_ = folder_ + "\\setup.exe";
        return BuildInstaller(inputs, exe_, error);
    }

    // The languages of the package besides its default (English): the folders below cfg\lang\.
    std::vector<std::string> FurtherLanguages() const {
        std::vector<std::string> tags;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(Wide(TestBinFolder() + "..\\demo\\package\\cfg\\lang\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return tags;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != L'.')
                tags.push_back(Narrow(found.cFileName));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return tags;
    }

    // Walks the installer through its pages as a player would, measuring each page once;
    // returns a line per clipped text and the pages seen.
    void WalkMeasuring(const Walk& walk, std::vector<std::string>& clipped, std::string& pages) {
        RobotProcess process;
        ASSERT_TRUE(StartProgram(exe_, {"TMP=" + tmp_, "TEMP=" + tmp_, "DEMO_GAME_EXIT=1"}, process, walk.switches));
        ControlFonts fonts;
        fonts.dialog = CreateDialogFont(DialogPointSize, dpi_);
        HFONT heading = CreateHeadingFont(walk.language, dpi_);
        fonts.byControl[IDC_HEADING] = heading;
        std::set<HWND> seen;
        bool unitsChecked = false;
        const DWORD started = GetTickCount();
        while (WaitForSingleObject(process.process, 0) != WAIT_OBJECT_0) {
            ASSERT_LT(GetTickCount() - started, Patient(120000)) << "the installer did not end: " << pages;
            HWND page = WaitForWindow(process, nullptr, "#32770", 200);
            if (!page || !seen.insert(page).second) continue;
            const PageKind* kind = KindOf(page);
            const bool box = kind == OtherPage && !GetDlgItem(page, IDC_HEADING);
            if (box) {  // a message box sizes itself to its text; the question is answered
                AnswerBox(page, walk.cancel ? IDYES : IDOK);
                continue;
            }
            if (kind->press) Sleep(300);  // let the page finish its set-up
            pages += std::string(pages.empty() ? "" : " ") + kind->name;
            const std::string where = walk.language + " " + kind->name + " page: ";
            if (!unitsChecked && kind != &PageKinds[0] && kind != &PageKinds[1]) {
                std::string difference;
                EXPECT_TRUE(DialogUnitsMatch(page, fonts.dialog, PageUnits.cx, PageUnits.cy, difference))
                    << where << difference;
                unitsChecked = true;
            }
            if (kind == &PageKinds[1]) {
                std::string difference;
                EXPECT_TRUE(DialogUnitsMatch(page, fonts.dialog, LanguageBoxUnits.cx, LanguageBoxUnits.cy, difference))
                    << where << difference;
            }
            for (const ClippedText& text : ClippedTexts(page, fonts, dpi_)) clipped.push_back(where + DescribeClipped(text));
            if (walk.cancel && kind->press == IDC_CHANGE_SETTINGS) {
                PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_CANCEL, BN_CLICKED), 0);
            } else if (kind->press) {
                PostMessageW(page, WM_COMMAND, MAKEWPARAM(kind->press, BN_CLICKED), 0);
            }
        }
        DeleteObject(fonts.dialog);
        DeleteObject(heading);
        DWORD code = 0;
        WaitForExit(process, Patient(30000), code);
        EXPECT_EQ(code, walk.cancel ? 10u : 0u) << walk.switches << ": " << pages;
    }

    // Uninstalls what the last walk installed, as Add/Remove Programs would start it; its page is
    // measured once it has finished, with every text it shows by then.
    void UninstallMeasuring(const Walk& walk, std::vector<std::string>& clipped) {
        const std::string game = folder_ + "\\game\\";
        std::vector<ClippedText> cut;
        std::string error;
        EXPECT_TRUE(UninstallMeasuringThePage("\"" + game + "uninstall.exe\" \"" + game + "install.log\"", tmp_, dpi_,
                                              cut, error))
            << walk.language << ": " << error;
        for (const ClippedText& text : cut) clipped.push_back(walk.language + " uninstall page: " + DescribeClipped(text));
    }

    int dpi_ = 96;
    std::string folder_, tmp_, exe_;
};

TEST_F(TextFit, EveryPageOfTheDemoInEachLanguage) {
    std::string error;
    ASSERT_TRUE(Pack(error)) << error;
    DisplayScale scale(dpi_);
    ASSERT_TRUE(scale.IsSet());
    // The language box in the machine's language, then the pages in English; each further
    // language by /LANG; the AbortPage of each; and the uninstaller's page after each install.
    std::vector<Walk> walks = {{"en", "", false}, {"en", "/LANG=en", true}};
    for (const std::string& tag : FurtherLanguages()) {
        walks.push_back({tag, "/LANG=" + tag, false});
        walks.push_back({tag, "/LANG=" + tag, true});
    }
    std::vector<std::string> clipped;
    for (const Walk& walk : walks) {
        std::string pages;
        WalkMeasuring(walk, clipped, pages);
        if (!walk.cancel) {
            UninstallMeasuring(walk, clipped);
            pages += " uninstall";
        }
        std::printf("%d DPI, %s%s: %s\n", dpi_, walk.switches.empty() ? "the language box" : walk.switches.c_str(),
                    walk.cancel ? " (cancelled)" : "", pages.c_str());
    }
    std::string report;
    for (const std::string& line : clipped) report += "\n  " + line;
    EXPECT_TRUE(clipped.empty()) << clipped.size() << " texts cut off at " << dpi_ << " DPI:" << report;
}

}  // namespace
