// Clipped texts: each visible control of a window (of any process) measured against its own size,
// as the control would lay its text out. A font handle is only good in the process that made it,
// so the caller recreates the fonts the window uses in this process and says which control uses
// which; the geometry, styles and texts are read from the window itself.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// A text that does not fit its control: what it needs and what it has, in pixels.
struct ClippedText {
    int controlId = 0;
    std::string className;
    std::string text;
    SIZE needed = {};
    SIZE available = {};
};

struct ControlFonts {
    HFONT dialog = nullptr;            // every control's font unless named below
    std::map<int, HFONT> byControl;    // control id -> the font the window gave it
};

// The fonts of a window of this process as its controls have them (a font handle is good only in
// the process that made it).
ControlFonts FontsOf(HWND window);

// The dialog font the templates name, "MS Shell Dlg 2" at pointSize, as the dialog manager makes
// it at dpi. The caller deletes it.
HFONT CreateDialogFont(int pointSize, int dpi);

// True when a dialog of widthUnits x heightUnits dialog units laid out in font has the client size
// of window: the check that the font made here is the one the window's dialog manager used.
bool DialogUnitsMatch(HWND window, HFONT font, int widthUnits, int heightUnits, std::string& difference);

// The texts of window's visible controls that the control cuts off: static texts that wrap to
// more lines than fit or hold a word wider than the control, buttons and check boxes whose
// caption is wider than their face, combo box items wider than the box, and any control that
// reaches beyond window's client area. Texts a control shortens with an ellipsis on purpose, edit
// fields (which scroll) and pictures are not judged. dpi scales the frame measures of buttons.
std::vector<ClippedText> ClippedTexts(HWND window, const ControlFonts& fonts, int dpi);

// One line on a clipped text, for a test's failure message.
std::string DescribeClipped(const ClippedText& clipped);
