// Giving long texts room: measured in the control's own font, as the control draws them.
#include "ui/page_fit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "res/resource.h"
#include "ui/page_frame.h"

namespace {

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

BOOL CALLBACK CollectChild(HWND control, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
    return TRUE;
}

}  // namespace

void FitPageTexts(HWND page) {
    RECT client = {};
    GetClientRect(page, &client);
    const int dpi = WindowDpi(page);
    HWND heading = GetDlgItem(page, IDC_HEADING);
    if (heading && !TextFits(heading, 0)) {
        RECT rect = PlacedRect(page, heading);
        if (client.right - rect.left > rect.right) {
            rect.right = client.right - rect.left;
            Move(heading, rect);
        }
    }
    std::vector<HWND> children;
    EnumChildWindows(page, CollectChild, reinterpret_cast<LPARAM>(&children));
    std::vector<Placed> controls;
    for (HWND child : children) {
        if (GetParent(child) == page) controls.push_back({child, PlacedRect(page, child)});
    }
    const int margins = 2 * MulDiv(CaptionMargin, dpi, 96);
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
