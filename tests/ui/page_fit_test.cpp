// Room for long texts on the real pages: a heading longer or taller than its template's box, a
// Browse caption that pushes into the folder box, a Next caption that moves Back along, and
// short texts that leave every control where the template put it. Each case measures the page
// afterwards as the robot does: nothing cut off, nothing overlapping.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "driver/installer_state.h"
#include "driver/page_resources.h"
#include "res/resource.h"
#include "tests/ui/page_test_support.h"
#include "tests/win32/robot_layout.h"
#include "ui/page_frame.h"
#include "ui/pages.h"

namespace {

class PageFit : public PageTest {
protected:
    void TearDown() override {
        // The next test gets the heading font the fixture makes.
        Pages().HeadingFont.reset();
        PageTest::TearDown();
    }
};

RECT Placed(HWND page, int id) {
    RECT rect = {};
    GetWindowRect(GetDlgItem(page, id), &rect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the robot finds cut off on a page of this process, a line each.
std::vector<std::string> ClippedOn(HWND page) {
    std::vector<std::string> lines;
    for (const ClippedText& text : ClippedTexts(page, FontsOf(page), WindowDpi(page))) lines.push_back(DescribeClipped(text));
    return lines;
}

// The page's controls by id after it opened, and what the robot finds cut off on it.
struct Opened {
    std::map<int, RECT> rects;
    std::vector<std::string> clipped;
};

Opened Open(int (*show)(), const char* caption, std::initializer_list<int> ids) {
    Installer().Aborted = true;  // Cancel then ends any page without its question
    Opened opened;
    RunPage(show, caption, [&](HWND page) {
        for (int id : ids) opened.rects[id] = Placed(page, id);
        opened.clipped = ClippedOn(page);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_CANCEL, BN_CLICKED), 0);
    });
    return opened;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

TEST_F(PageFit, ShortTextsKeepTheTemplatesMeasures) {
    Defines().Set("ABORT_DIALOG_LINE1", "Halted");
    Defines().Set("BUTTON_EXIT", "Exit");
    const Opened opened = Open(ShowAbortPage, "[ABORT_DIALOG_TITLE]", {IDC_HEADING, IDC_CANCEL});
    EXPECT_TRUE(opened.clipped.empty()) << Lines(opened.clipped);
    HWND probe = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABORT), nullptr, nullptr, 0);
    ASSERT_TRUE(probe != nullptr);
    for (int id : {IDC_HEADING, IDC_CANCEL}) {
        const RECT planned = Placed(probe, id), shown = opened.rects.at(id);
        EXPECT_TRUE(EqualRect(&planned, &shown)) << "control " << id << " moved or grew";
    }
    DestroyWindow(probe);
}

// A heading font whose line is taller than the heading's box, as where the dialog font is small
// beside it; a heading longer than the template's box; one longer than the page's width.
TEST_F(PageFit, AHeadingTakesTheRoomItNeeds) {
    Installer().Aborted = true;
    const struct {
        const char* text;
        int pixels;  // the heading font's height
        bool smaller;  // the heading font must give way to a smaller one
    } cases[] = {
        {"Halted", 30, false},
        {"Installation abgebrochen", 21, false},
        {"Die Installation wurde vom Benutzer abgebrochen", 21, true},
    };
    for (const auto& c : cases) {
        Defines().Set("ABORT_DIALOG_LINE1", c.text);
        Pages().HeadingFont.reset();
        Pages().HeadingFont = CreateFontW(-c.pixels, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_DONTCARE, L"Arial");
        bool smaller = false;
        Opened opened;
        RunPage(ShowAbortPage, "[ABORT_DIALOG_TITLE]", [&](HWND page) {
            HFONT heading = reinterpret_cast<HFONT>(SendDlgItemMessageW(page, IDC_HEADING, WM_GETFONT, 0, 0));
            smaller = heading != static_cast<HFONT>(Pages().HeadingFont);
            opened.clipped = ClippedOn(page);
            PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_CANCEL, BN_CLICKED), 0);
        });
        EXPECT_TRUE(opened.clipped.empty()) << c.text << Lines(opened.clipped);
        EXPECT_EQ(smaller, c.smaller) << c.text;
    }
}

TEST_F(PageFit, ALongBrowseCaptionNarrowsTheFolderBox) {
    Defines().Set("BUTTON_BROWSE", "&Durchsuchen und auswählen...");
    const Opened opened = Open(ShowOptionsPage, "[OPTIONS_DIALOG_TITLE]", {IDC_INSTALL_FOLDER, IDC_BROWSE});
    EXPECT_TRUE(opened.clipped.empty()) << Lines(opened.clipped);
    const RECT box = opened.rects.at(IDC_INSTALL_FOLDER), browse = opened.rects.at(IDC_BROWSE);
    EXPECT_FALSE(Overlap(box, browse));
    EXPECT_GT(box.right - box.left, 0);
}

TEST_F(PageFit, ALongNextCaptionMovesBackAlong) {
    Defines().Set("BUTTON_NEXT", "Weiter zum nächsten Schritt >");
    const Opened opened = Open(ShowOptionsPage, "[OPTIONS_DIALOG_TITLE]", {IDC_BACK, IDC_NEXT, IDC_CANCEL});
    EXPECT_TRUE(opened.clipped.empty()) << Lines(opened.clipped);
    const RECT back = opened.rects.at(IDC_BACK), next = opened.rects.at(IDC_NEXT), cancel = opened.rects.at(IDC_CANCEL);
    EXPECT_FALSE(Overlap(back, next));
    EXPECT_FALSE(Overlap(next, cancel));
    EXPECT_GE(back.left, 0);
}

}  // namespace
