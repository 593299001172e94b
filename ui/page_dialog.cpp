// Showing pages and the messages the pages share.
#include "ui/page_dialog.h"

#include <string>

#include "driver/messages.h"
#include "ui/page_fit.h"
#include "ui/page_frame.h"
#include "ui/pages.h"

namespace {

INT_PTR CALLBACK ButtonPageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* page = reinterpret_cast<const ButtonPage*>(lParam);
        // The fill runs before SetUpFramedPage, so the texts it writes are already in place for
        // that set-up.
        if (page->fill) page->fill(window);
        SetUpFramedPage(window);
        return TRUE;
    }
    auto* page = reinterpret_cast<const ButtonPage*>(GetWindowLongPtrW(window, DWLP_USER));
    // A message that arrives before WM_INITDIALOG finds no page and gets the default handling.
    if (!page) return FALSE;
    // A read-only edit box asks for static colours: it keeps the window colour, nothing set.
    if (message == WM_CTLCOLORSTATIC && page->plainBox &&
        reinterpret_cast<HWND>(lParam) == GetDlgItem(window, page->plainBox))
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
    // The frame is asked only after the plain-box check, so only that box's colour request
    // bypasses AnswerStaticColours.
    INT_PTR answer = FALSE;
    if (AnswerFrameMessage(window, message, wParam, lParam, answer)) return answer;
    // True from the page's handler marks the command as handled; FALSE leaves it to the dialog
    // manager.
    if (message == WM_COMMAND) return page->command(window, wParam) ? TRUE : FALSE;
    return FALSE;
}

}  // namespace

int ShowPage(int templateId, DLGPROC procedure, LPARAM initParam) {
    // No owner window, so each page is a top-level window. DialogBoxParamW returns -1 when the
    // dialog cannot be created.
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr, procedure, initParam);
    if (result == -1) {
        // The failure is reported and then treated as a cancel, so callers handle one outcome.
        FatalMessage(SetupText(TextId::PageFailed, {{"id", std::to_string(templateId)}}));
        return PageCancel;
    }
    return static_cast<int>(result);
}

int ShowButtonPage(int templateId, const ButtonPage& page) {
    return ShowPage(templateId, ButtonPageProcedure, reinterpret_cast<LPARAM>(&page));
}

bool AnswerFrameMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& answer) {
    switch (message) {
    // The page's own heading font, from a shrunk heading, is freed here; returning false lets the
    // default teardown go on.
    case WM_NCDESTROY:
        ReleasePageFonts(page);
        return false;
    case PageDpiChanged:
        // The dialog manager rescales the layout and the dialog font (the default handling goes
        // on: FALSE); the heading font is the page's own.
        RescaleHeading(page, HIWORD(wParam));
        answer = FALSE;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(page, &paint);
        PaintPageFrame(dc, page);
        EndPaint(page, &paint);
        // TRUE tells the dialog manager the paint was handled.
        answer = TRUE;
        return true;
    }
    case WM_CTLCOLORSTATIC:
        answer = reinterpret_cast<INT_PTR>(
            AnswerStaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        return true;
    default:
        return false;
    }
}

void CancelWithQuestion(HWND page) {
    // When the question is declined, the page stays open.
    if (ConfirmCancel(page)) EndDialog(page, PageCancel);
}
