// The page frame: painting the bands and pictures, the static colours and the placeholder
// substitution shared by every page.
#include "ui/page_frame.h"

#include <vector>

#include "driver/heading_font.h"
#include "driver/installer_state.h"
#include "driver/page_resources.h"
#include "res/resource.h"
#include "text/window_text.h"
#include "ui/page_fit.h"

namespace {

// The frame's measures in pixels at 96 DPI; every one is scaled with the page's DPI, so the bands
// and the pictures keep their place beside the controls, which the dialog font scales.
// Height of the header band; the dark and white lines below it follow at once.
constexpr int HeaderHeight = 76;
// The footer band: a dark line, a white line and the light grey rows below them.
constexpr int FooterHeight = 36;

// The product picture sits in a bevelled frame 11 pixels from the right edge and 5 from the top;
// the picture itself lies 5 pixels inside the frame's outer edge.
constexpr int ProductFrameRight = 11;
constexpr int ProductFrameTop = 5;
constexpr int ProductInset = 5;

constexpr int BaseDpi = 96;

// Pixels at 96 DPI to pixels at dpi.
struct Scale {
    int dpi;
    int operator()(int pixels) const { return MulDiv(pixels, dpi, BaseDpi); }
};

void Fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    if (!brush) return;  // PageBrush not created: leave that part as the dialog drew it
    RECT area = {left, top, right, bottom};
    FillRect(dc, &area, brush);
}

// Draws bitmap at (x, y) in width x height pixels: copied unchanged at its own size, else
// resampled with the halftone filter, which averages the source pixels each target pixel covers.
void DrawPicture(HDC dc, HDC memory, HBITMAP bitmap, int x, int y, int width, int height) {
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof info, &info)) return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (width == info.bmWidth && height == info.bmHeight) {
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    } else {
        const int mode = SetStretchBltMode(dc, HALFTONE);
        POINT origin;
        SetBrushOrgEx(dc, 0, 0, &origin);  // HALFTONE needs it reset after the mode is set
        StretchBlt(dc, x, y, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
        SetStretchBltMode(dc, mode);
    }
    SelectObject(memory, previous);
}

struct FrameBrushes {
    HBRUSH light, white, dark, page;
};

// The product picture's bevelled frame: an outer raised edge, a grey gap and an inner sunken
// edge, filled in this order so that later fills cover the corners of earlier ones.
void PaintProductFrame(HDC dc, const FrameBrushes& b, int width, int pictureWidth, int pictureHeight, Scale px) {
    const int L = width - pictureWidth - 2 * px(ProductInset) - px(ProductFrameRight);
    const int T = px(ProductFrameTop);
    const int R = width - px(ProductFrameRight);
    const int B = pictureHeight + 2 * px(ProductInset) + px(ProductFrameTop);
    Fill(dc, L, T, R, B, b.page);
    Fill(dc, L, T, L + px(1), B, b.dark);
    Fill(dc, L, T, R, T + px(1), b.dark);
    Fill(dc, R - px(1), T + px(2), R, B, b.dark);
    Fill(dc, L + px(2), B - px(1), R, B, b.dark);
    Fill(dc, L + px(1), T + px(1), L + px(2), B - px(1), b.white);
    Fill(dc, L + px(1), T + px(1), R - px(1), T + px(2), b.white);
    Fill(dc, R, T + px(1), R + px(1), B + px(1), b.white);
    Fill(dc, L + px(1), B, R, B + px(1), b.white);
    Fill(dc, R - px(5), T + px(5), R - px(4), B - px(4), b.dark);
    Fill(dc, L + px(5), B - px(5), R - px(4), B - px(4), b.dark);
    Fill(dc, L + px(4), T + px(4), R - px(5), T + px(5), b.white);
    Fill(dc, L + px(4), T + px(4), L + px(5), B - px(5), b.white);
}

// The size of bitmap at dpi; false when it cannot be read.
bool ScaledSize(HBITMAP bitmap, Scale px, int& width, int& height) {
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return false;
    width = px(info.bmWidth);
    height = px(info.bmHeight);
    return true;
}

// What is drawn in picture's place at dpi: the larger picture on a scaled display, when there is
// one.
HBITMAP PictureAt(HBITMAP picture, HBITMAP larger, int dpi) { return dpi > BaseDpi && larger ? larger : picture; }

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Texts longer than this are cut before they are expanded.
constexpr size_t LongestPageText = 16383;

void ExpandText(HWND window) {
    WriteWindowText(window, Defines().Expand(ReadWindowText(window, LongestPageText)));
}

}  // namespace

int WindowDpi(HWND window) {
    // Windows 10 1607 and later know each window's monitor; earlier ones have one DPI for all.
    // Looked up at each call: a local static would bring the run-time's thread library in for
    // its guard.
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : BaseDpi;
}

void PaintPageFrame(HDC dc, HWND page) {
    RECT client = {};
    GetClientRect(page, &client);
    PaintPageFrameAt(dc, client.right, client.bottom, WindowDpi(page));
}

void PaintPageFrameAt(HDC dc, int W, int H, int dpi) {
    const Scale px = {dpi};
    FrameBrushes brushes = {CreateSolidBrush(FrameLightGrey), CreateSolidBrush(FrameWhite),
                            CreateSolidBrush(FrameDarkGrey), Pages().PageBrush};

    const int header = px(HeaderHeight), footer = px(FooterHeight), line = px(1);
    Fill(dc, 0, 0, W, header, brushes.light);
    Fill(dc, 0, header, W, header + line, brushes.dark);
    Fill(dc, 0, header + line, W, header + 2 * line, brushes.white);
    Fill(dc, 0, header + 2 * line, W, H - footer, brushes.page);
    Fill(dc, 0, H - footer, W, H - footer + line, brushes.dark);
    Fill(dc, 0, H - footer + line, W, H - footer + 2 * line, brushes.white);
    Fill(dc, 0, H - footer + 2 * line, W, H, brushes.light);

    HDC memory = CreateCompatibleDC(dc);
    int width = 0, height = 0;
    const PageResources& pages = Pages();
    if (ScaledSize(pages.LogoBitmap, px, width, height))
        DrawPicture(dc, memory, PictureAt(pages.LogoBitmap, pages.LargeLogoBitmap, dpi), 0, 0, width, height);
    if (ScaledSize(pages.ProductBitmap, px, width, height)) {
        PaintProductFrame(dc, brushes, W, width, height, px);
        DrawPicture(dc, memory, PictureAt(pages.ProductBitmap, pages.LargeProductBitmap, dpi),
                    W - width - px(ProductInset) - px(ProductFrameRight), px(ProductFrameTop) + px(ProductInset), width,
                    height);
    }
    DeleteDC(memory);

    DeleteObject(brushes.light);
    DeleteObject(brushes.white);
    DeleteObject(brushes.dark);
}

void SubstitutePlaceholders(HWND window) {
    // Every descendant once: the system's enumeration already walks all levels, and expanding a
    // nested control again would expand the values that the first pass put in.
    std::vector<HWND> descendants;
    EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&descendants));
    ExpandText(window);
    for (HWND descendant : descendants) ExpandText(descendant);
}

void SetUpFramedPage(HWND page) {
    SubstitutePlaceholders(page);
    if (Pages().HeadingFont)
        SendDlgItemMessageW(page, IDC_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(Pages().HeadingFont)), FALSE);
    FitPageTexts(page);
}

void RescaleHeading(HWND page, int dpi) {
    HFONT font = CreateHeadingFont(Installer().Language, dpi);
    if (!font) return;
    // The heading takes the new font before the old ones are deleted (on the assignment).
    SendDlgItemMessageW(page, IDC_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Pages().HeadingFont = font;
    ReleasePageFonts(page);
}

HBRUSH AnswerStaticColours(HWND control, HDC dc) {
    if (GetDlgCtrlID(control) == IDC_HEADING) {
        // The heading's own font: the heading font, or the smaller one a long heading got.
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0))) SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 0, 0));
    } else {
        SetTextColor(dc, RGB(0, 0, 0));
    }
    SetBkColor(dc, PageGrey);
    return Pages().PageBrush;
}
