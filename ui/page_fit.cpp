// Giving long texts room: measured in the control's own font, as the control draws them.
#include "ui/page_fit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/heading_font.h"
#include "driver/installer_state.h"
#include "res/resource.h"
#include "ui/page_frame.h"

namespace {

// The smallest heading a text too long for the page's width gets, in points: still larger than
// the dialog font's 8.
constexpr int SmallestHeadingPoints = 10;

// The window property that holds a page's own smaller heading font.
constexpr const wchar_t* OwnHeadingFont = L"ZelHeadingFont";

// Room a push button's face leaves around its caption, in pixels at 96 DPI: the sunken edge, the
// focus rectangle and a little air on each side.
constexpr int CaptionMargin = 4;

struct Placed {
    HWND control;
    RECT rect;  // in the page's client coordinates
};

RECT PlacedRect(HWND page, HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Move(HWND control, const RECT& rect) {
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsClass(HWND control, const wchar_t* name) {
    wchar_t found[32] = {};
    GetClassNameW(control, found, 32);
    return lstrcmpiW(found, name) == 0;
}

bool IsPushButton(HWND control) {
    if (!IsClass(control, L"Button")) return false;
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The size control's text takes in its own font when laid out width pixels wide with flags.
SIZE TextSize(HWND control, int width, UINT flags) {
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {0, 0};
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(control, &text[0], length + 1));
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT area = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, flags | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {area.right, area.bottom};
}

// Whether control holds its text as it is: wrapped in the lines a static text or a multi-line
// button has, on one line on any other button, within room pixels of its width.
bool TextFits(HWND control, int room) {
    RECT client = {};
    GetClientRect(control, &client);
    const bool wraps = !IsClass(control, L"Button") || (GetWindowLongW(control, GWL_STYLE) & BS_MULTILINE);
    const SIZE size = TextSize(control, client.right - room, wraps ? DT_WORDBREAK | DT_EXPANDTABS : DT_SINGLELINE);
    return size.cx <= client.right - room && size.cy <= client.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Moves what the grown rect of mover now covers by shift pixels (negative: left): a push button
// moves along, and so on down the row; an edit box gives up the room, keeping its gap.
void MakeRoom(std::vector<Placed>& controls, size_t mover, const RECT& before, int shift, int depth) {
    if (depth > 8) return;
    const RECT& after = controls[mover].rect;
    for (size_t i = 0; i < controls.size(); ++i) {
        Placed& other = controls[i];
        if (i == mover || !Overlap(after, other.rect)) continue;
        if (IsPushButton(other.control)) {
            const RECT previous = other.rect;
            OffsetRect(&other.rect, shift, 0);
            Move(other.control, other.rect);
            MakeRoom(controls, i, previous, shift, depth + 1);
        } else if (IsClass(other.control, L"Edit")) {
            if (shift < 0) {
                other.rect.right = after.left - (before.left - other.rect.right);
            } else {
                other.rect.left = after.right + (other.rect.left - before.right);
            }
            if (other.rect.right > other.rect.left) Move(other.control, other.rect);
        }
    }
}

// The heading takes the page's width, keeping its left margin on the right; a text still taller
// than the heading (its font's line is taller than the template's height where the dialog font is
// small beside it) takes the height it needs, down to the control below it.
void FitHeading(HWND heading, RECT rect, const RECT& client, const std::vector<Placed>& controls) {
    rect.right = std::max(rect.right, client.right - rect.left);
    const SIZE needed = TextSize(heading, rect.right - rect.left, DT_WORDBREAK | DT_EXPANDTABS);
    if (needed.cy > rect.bottom - rect.top) {
        LONG below = client.bottom;
        for (const Placed& other : controls) {
            if (other.control != heading && other.rect.top >= rect.bottom && other.rect.left < rect.right &&
                other.rect.right > rect.left)
                below = std::min(below, other.rect.top);
        }
        rect.bottom = std::min<LONG>(rect.top + needed.cy, below);
    }
    Move(heading, rect);
}

// A heading that does not fit even so is set in the largest smaller size that fits, in a font the
// page owns (ReleasePageFonts).
void ShrinkHeading(HWND page, HWND heading) {
    const int dpi = WindowDpi(page);
    for (int points = HeadingPoints - 1; points >= SmallestHeadingPoints && !TextFits(heading, 0); --points) {
        HFONT smaller = CreateHeadingFont(Installer().Language, dpi, points);
        if (!smaller) return;
        SendMessageW(heading, WM_SETFONT, reinterpret_cast<WPARAM>(smaller), FALSE);
        HANDLE previous = GetPropW(page, OwnHeadingFont);
        SetPropW(page, OwnHeadingFont, smaller);
        if (previous) DeleteObject(previous);
    }
}

BOOL CALLBACK CollectChild(HWND control, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
    return TRUE;
}

}  // namespace

void FitPageTexts(HWND page) {
    RECT client = {};
    GetClientRect(page, &client);
    std::vector<HWND> children;
    EnumChildWindows(page, CollectChild, reinterpret_cast<LPARAM>(&children));
    std::vector<Placed> controls;
    for (HWND child : children) {
        if (GetParent(child) == page) controls.push_back({child, PlacedRect(page, child)});
    }
    HWND heading = GetDlgItem(page, IDC_HEADING);
    if (heading && !TextFits(heading, 0)) {
        FitHeading(heading, PlacedRect(page, heading), client, controls);
        ShrinkHeading(page, heading);
    }

    const int margins = 2 * MulDiv(CaptionMargin, WindowDpi(page), 96);
    for (size_t i = 0; i < controls.size(); ++i) {
        Placed& button = controls[i];
        if (!IsPushButton(button.control)) continue;
        if (TextFits(button.control, margins)) continue;
        const int width = button.rect.right - button.rect.left;
        const int needed = TextSize(button.control, 0, DT_SINGLELINE).cx + margins;
        if (needed <= width) continue;
        const RECT before = button.rect;
        // Toward the middle: a button on the right grows to the left.
        const bool right = (before.left + before.right) / 2 > client.right / 2;
        int shift = needed - width;
        if (right) {
            button.rect.left = std::max<LONG>(0, button.rect.left - shift);
            shift = -shift;
        } else {
            button.rect.right = std::min<LONG>(client.right, button.rect.right + shift);
        }
        Move(button.control, button.rect);
        MakeRoom(controls, i, before, shift, 0);
    }
}

void ReleasePageFonts(HWND page) {
    if (HANDLE font = RemovePropW(page, OwnHeadingFont)) DeleteObject(font);
}
