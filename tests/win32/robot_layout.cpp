// Measuring texts against their controls with DrawTextW in the control's own rules: the static
// control's wrapping, the button's face and the check box's square, the combo box's arrow.
#include "tests/win32/robot_layout.h"

#include "tests/win32/robot.h"
#include "text/wide.h"

namespace {

// WM_DPICHANGED-era headers name these; older ones may not.
#ifndef SS_ELLIPSISMASK
#define SS_ELLIPSISMASK 0x0000C000L
#endif

// Frame measures of the standard controls in pixels at 96 DPI: a push button's sunken edge and
// focus rectangle around its caption, a check box's square with the gap before its caption, a
// combo box's edit margins beside the arrow, a group box's indent of its caption.
constexpr int ButtonMargin = 3;
constexpr int CheckBoxSquare = 13;
constexpr int CheckBoxGap = 4;
constexpr int ComboBoxMargin = 4;
constexpr int GroupBoxIndent = 8;

// Holds one memory DC for every measure and the DPI the dialog is judged at; px scales a 96-DPI
// measure to that DPI with MulDiv's rounding, so at 120 DPI px(3) is 3.75, given as 4.
struct Measure {
    HDC dc;
    int dpi;
    int px(int pixels) const { return MulDiv(pixels, dpi, 96); }

    // With DT_CALCRECT, DrawTextW draws nothing and instead sets the rectangle's right and bottom
    // to what the text takes; width bounds the lines only when DT_WORDBREAK is set, so a single
    // line may come back wider than width. The previous object is selected back so that the DC
    // keeps its own font between measures.
    SIZE Text(HFONT font, const std::wstring& text, int width, UINT flags) const {
        HGDIOBJ previous = SelectObject(dc, font);
        RECT area = {0, 0, width, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, flags | DT_CALCRECT | DT_NOCLIP);
        SelectObject(dc, previous);
        return {area.right - area.left, area.bottom - area.top};
    }
};

// Reads at most 1000 items. An item whose length or text comes back as CB_ERR is skipped, and a
// count that cannot be read gives an empty list. The resize drops the terminator's slot.
std::vector<std::wstring> ComboBoxItems(HWND box) {
    std::vector<std::wstring> items;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(box, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count)) return items;
    for (DWORD_PTR i = 0; i < count && i < 1000; ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(box, CB_GETLBTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length);
        if (length == static_cast<DWORD_PTR>(CB_ERR)) continue;
        std::wstring item(length + 1, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&item[0]), SMTO_ABORTIFHUNG, 5000, &copied);
        if (copied == static_cast<DWORD_PTR>(CB_ERR)) continue;
        item.resize(copied);
        items.push_back(item);
    }
    return items;
}

// font starts as the dialog's font and is replaced in ClippedTexts by the control's own font when
// one was collected under its id; client is the control's client size in pixels.
struct Control {
    HWND window;
    int id;
    std::wstring className;
    LONG style;
    SIZE client;
    HFONT font;
};

// Records a text when either dimension exceeds its room; an equal size fits. For example, 120x16
// needed in 118x20 is recorded for its width.
void Judge(const Control& control, const std::wstring& text, SIZE needed, SIZE available,
           std::vector<ClippedText>& clipped) {
    if (needed.cx <= available.cx && needed.cy <= available.cy) return;
    clipped.push_back({control.id, Narrow(control.className), Narrow(text), needed, available});
}

// Maps the static's type to the DrawText flags it draws with. Alignment does not change the size,
// so left, centered and right texts share flags. Without SS_NOPREFIX, '&' is taken as a prefix, so
// "&&" measures as one letter.
void JudgeStatic(const Control& control, const Measure& measure, std::vector<ClippedText>& clipped) {
    if (control.style & SS_ELLIPSISMASK) return;  // shortened with "..." by design
    UINT flags = 0;
    switch (control.style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT: flags = DT_WORDBREAK | DT_EXPANDTABS; break;
        case SS_LEFTNOWORDWRAP: flags = DT_EXPANDTABS; break;
        case SS_SIMPLE: flags = DT_SINGLELINE; break;
        default: return;  // pictures, frames and owner-drawn statics hold no text to judge
    }
    if (control.style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    const std::wstring text = Wide(WindowText(control.window));
    // An unreadable window also reads as empty here and is not judged.
    if (text.empty()) return;
    Judge(control, text, measure.Text(control.font, text, control.client.cx, flags), control.client, clipped);
}

// Takes the frame's share out of the client area by type: at 96 DPI a push button loses 6 pixels
// each way, and a check box or radio button loses 17 pixels of width only.
void JudgeButton(const Control& control, const Measure& measure, std::vector<ClippedText>& clipped) {
    const LONG type = control.style & BS_TYPEMASK;
    int beside = 0;  // what the caption cannot use of the width
    int above = 0;   // and of the height
    switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            beside = above = 2 * measure.px(ButtonMargin);
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON:
            beside = measure.px(CheckBoxSquare + CheckBoxGap);
            break;
        case BS_GROUPBOX:
            beside = 2 * measure.px(GroupBoxIndent);
            break;
        default: return;  // owner-drawn and user buttons draw what they like
    }
    const std::wstring text = Wide(WindowText(control.window));
    if (text.empty()) return;
    // A control narrower than its frame gets a negative width here, and then Judge records any
    // text it holds.
    const SIZE available = {control.client.cx - beside, control.client.cy - above};
    const UINT flags = (control.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    SIZE needed = measure.Text(control.font, text, available.cx, flags);
    if (type == BS_GROUPBOX) needed.cy = 0;  // its caption sits on the frame, the box is taller
    Judge(control, text, needed, available, clipped);
}

void JudgeComboBox(const Control& control, const Measure& measure, std::vector<ClippedText>& clipped) {
    // SM_CXVSCROLL is in the measuring DC's pixels per inch; this rescales it to the judged DPI,
    // so 17 pixels at 96 becomes 26 at 144 (25.5, rounded).
    const int arrow = MulDiv(GetSystemMetrics(SM_CXVSCROLL), measure.dpi, GetDeviceCaps(measure.dc, LOGPIXELSX));
    const SIZE available = {control.client.cx - arrow - 2 * measure.px(ComboBoxMargin), control.client.cy};
    for (const std::wstring& item : ComboBoxItems(control.window)) {
        // A list item's '&' is measured as a plain letter.
        SIZE needed = measure.Text(control.font, item, available.cx, DT_SINGLELINE | DT_NOPREFIX);
        needed.cy = 0;  // the selection field is as tall as the font makes it
        Judge(control, item, needed, available, clipped);
    }
}

struct Collected {
    HWND parent;
    std::vector<HWND> controls;
};

// EnumChildWindows visits descendants at every depth; only the window's direct children are kept,
// so a control inside a nested child window is not checked against this window's client area.
BOOL CALLBACK CollectControl(HWND control, LPARAM param) {
    auto* collected = reinterpret_cast<Collected*>(param);
    if (GetParent(control) == collected->parent) collected->controls.push_back(control);
    return TRUE;
}

// Keyed by control id: controls that share an id share one entry, and the last one visited wins.
// Controls with no font or with the dialog's font are left out and fall back to the dialog font.
BOOL CALLBACK CollectFont(HWND control, LPARAM param) {
    auto* fonts = reinterpret_cast<ControlFonts*>(param);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (font && font != fonts->dialog) fonts->byControl[GetDlgCtrlID(control)] = font;
    return TRUE;
}

}  // namespace

ControlFonts FontsOf(HWND window) {
    ControlFonts fonts;
    fonts.dialog = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    EnumChildWindows(window, CollectFont, reinterpret_cast<LPARAM>(&fonts));
    return fonts;
}

// A negative height asks for the character height rather than the cell height, so 8 points at 96
// DPI gives -MulDiv(8, 96, 72) = -11.
HFONT CreateDialogFont(int pointSize, int dpi) {
    return CreateFontW(-MulDiv(pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_DONTCARE, L"MS Shell Dlg 2");
}

// Converts the template's dialog units to pixels with the given font and asks for an exact match
// with the window's client size. On a mismatch it fills difference with both sizes.
bool DialogUnitsMatch(HWND window, HFONT font, int widthUnits, int heightUnits, std::string& difference) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SIZE alphabet = {};
    static const wchar_t Letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32W(dc, Letters, 52, &alphabet);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The dialog manager's base units: the average width of the letters, rounded, and the height.
    const int baseX = (alphabet.cx / 26 + 1) / 2;
    const int baseY = metrics.tmHeight;
    RECT client = {};
    GetClientRect(window, &client);
    // Four horizontal units make baseX pixels and eight vertical units make baseY: 200x100 units
    // with baseX 6 and baseY 13 give 300x163 (162.5, rounded).
    const int width = MulDiv(widthUnits, baseX, 4), height = MulDiv(heightUnits, baseY, 8);
    if (client.right == width && client.bottom == height) return true;
    difference = "the window's client area is " + std::to_string(client.right) + "x" + std::to_string(client.bottom) +
                 ", the font measured here makes " + std::to_string(width) + "x" + std::to_string(height);
    return false;
}

// For each visible direct child, the control's placement inside the window is checked first. A
// control that reaches outside is recorded with its whole size as needed and its visible part as
// available, and its text is not measured. Static, Button and ComboBox controls are then measured;
// other classes are not judged.
std::vector<ClippedText> ClippedTexts(HWND window, const ControlFonts& fonts, int dpi) {
    std::vector<ClippedText> clipped;
    Collected collected{window, {}};
    EnumChildWindows(window, CollectControl, reinterpret_cast<LPARAM>(&collected));
    RECT area = {};
    GetClientRect(window, &area);
    Measure measure{CreateCompatibleDC(nullptr), dpi};
    for (HWND handle : collected.controls) {
        if (!IsWindowVisible(handle)) continue;
        Control control{handle, GetDlgCtrlID(handle), {}, GetWindowLongW(handle, GWL_STYLE), {}, fonts.dialog};
        wchar_t name[64] = {};
        GetClassNameW(handle, name, 64);
        control.className = name;
        const auto font = fonts.byControl.find(control.id);
        if (font != fonts.byControl.end()) control.font = font->second;
        RECT client = {}, placed = {};
        // Both calls fail once the control has been destroyed, so it is skipped.
        if (!GetClientRect(handle, &client) || !GetWindowRect(handle, &placed)) continue;  // gone meanwhile
        control.client = {client.right, client.bottom};
        // Maps the rectangle, taken as two POINTs, from screen coordinates to the window's client
        // coordinates.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
        // For example, in a 300-pixel-wide client, a control placed from 250 to 320 needs 70 and
        // has 50.
        if (placed.left < 0 || placed.top < 0 || placed.right > area.right || placed.bottom > area.bottom) {
            clipped.push_back({control.id, Narrow(control.className), WindowText(handle),
                               {placed.right - placed.left, placed.bottom - placed.top},
                               {std::min(placed.right, area.right) - std::max(placed.left, 0L),
                                std::min(placed.bottom, area.bottom) - std::max(placed.top, 0L)}});
            continue;
        }
        if (lstrcmpiW(name, L"Static") == 0) {
            JudgeStatic(control, measure, clipped);
        } else if (lstrcmpiW(name, L"Button") == 0) {
            JudgeButton(control, measure, clipped);
        } else if (lstrcmpiW(name, L"ComboBox") == 0) {
            JudgeComboBox(control, measure, clipped);
        }
    }
    DeleteDC(measure.dc);
    return clipped;
}

// Reads, for example: Button 1 "OK" needs 40x16 pixels, has 30x17.
std::string DescribeClipped(const ClippedText& clipped) {
    return clipped.className + " " + std::to_string(clipped.controlId) + " \"" + clipped.text + "\" needs " +
           std::to_string(clipped.needed.cx) + "x" + std::to_string(clipped.needed.cy) + " pixels, has " +
           std::to_string(clipped.available.cx) + "x" + std::to_string(clipped.available.cy);
}
