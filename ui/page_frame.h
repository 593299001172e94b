// The look every page shares: the header, body and footer bands with the logo and the framed
// product picture (PaintPageFrame), the red heading and grey static texts (AnswerStaticColours),
// and the filling of the templates' %ID% placeholders from the DefineTable
// (SubstitutePlaceholders).
#pragma once

#include <windows.h>

// The frame's colours. The top byte 0x02 makes them palette-relative, so on a palette display
// they map to the nearest palette entry instead of being dithered.
constexpr COLORREF FrameLightGrey = 0x02BFBFBF;
constexpr COLORREF FrameWhite = 0x02FFFFFF;
constexpr COLORREF FrameDarkGrey = 0x027D7D7D;
constexpr COLORREF PageGrey = 0x02DADADA;

// Paints the whole client area of page into dc: bands, logo, product frame and picture, scaled
// with the page's DPI.
void PaintPageFrame(HDC dc, HWND page);
// The same into a width x height area at dpi (96: the frame's own pixels; the pictures are then
// copied unchanged, at any other DPI resampled to their scaled size).
void PaintPageFrameAt(HDC dc, int width, int height, int dpi);

// The DPI of the monitor window is on (GetDpiForWindow where Windows has it), else the system's.
int WindowDpi(HWND window);

// Replaces the text of window and of each of its descendants by its expansion through the
// DefineTable. Texts are read into a 16,384-byte buffer, so a longer one is cut at 16,383.
void SubstitutePlaceholders(HWND window);

// The set-up every framed page does on WM_INITDIALOG: SubstitutePlaceholders, the heading
// font given to the heading control itself, and room for texts longer than the template planned
// for (FitPageTexts). The heading's font is also selected on every WM_CTLCOLORSTATIC, but a
// static control that selects its own font after asking for its colours (Wine's does) would
// otherwise draw the heading in the dialog's font.
void SetUpFramedPage(HWND page);

// WM_DPICHANGED, which the headers of older Windows lack: the page moved to a monitor of
// another DPI.
constexpr UINT PageDpiChanged = 0x02E0;

// The heading font made anew at dpi and given to the page's heading.
void RescaleHeading(HWND page, int dpi);

// The answer to WM_CTLCOLORSTATIC for a static control of a page: the heading (IDC_HEADING) red
// in its own font (the heading font, or a smaller one a long heading got), every other text black, both on page grey. Returns the background brush.
HBRUSH AnswerStaticColours(HWND control, HDC dc);
