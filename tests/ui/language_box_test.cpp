// The language box in each of the installer's languages: its own texts, shown in the run's start
// language, fit their controls (German and Russian run long; Chinese, Japanese and Korean draw in
// the linked fonts).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "driver/installer_state.h"
#include "driver/messages.h"
#include "lang/language_tags.h"
#include "tests/ui/page_test_support.h"
#include "tests/win32/robot_layout.h"
#include "ui/page_frame.h"
#include "ui/pages.h"

namespace {

using LanguageBox = PageTest;

int ShowFiveLanguages() {
    static const std::vector<std::string> offered = {"en", "de", "ja", "ru", "zh-Hans"};
    std::string chosen = "ru";
    return ShowLanguageBox(offered, chosen) ? IDOK : IDCANCEL;
}

TEST_F(LanguageBox, TextsFitInEveryLanguage) {
    const std::string start = Installer().Language;
    for (size_t i = 0; i < LanguageCount; ++i) {
        Installer().Language = Languages[i].tag;
        std::vector<ClippedText> clipped;
        RunPage(ShowFiveLanguages, SetupText(TextId::LanguageBoxTitle), [&](HWND box) {
            clipped = ClippedTexts(box, FontsOf(box), WindowDpi(box));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        for (const ClippedText& text : clipped) ADD_FAILURE() << Languages[i].tag << ": " << DescribeClipped(text);
    }
    Installer().Language = start;
}

}  // namespace
