// The uninstaller's page.
#include "uninstall/uninstall_page_win32.h"

#include <commctrl.h>

#include "text/window_text.h"
#include "uninstall/uninstall_page_ids.h"

namespace {

// Set when Close (or the window's close box after the end) was pressed.
constexpr wchar_t ClosedProperty[] = L"ZelUninstallClosed";

// The procedure never destroys the window: it only sets a property that ShowReportUntilClosed
// polls. Every WM_COMMAND returns TRUE, so Esc and the close box do nothing while the removal
// runs.
INT_PTR CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // Close is enabled only at the end; the close box (IDCANCEL) counts only then too.
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && IsWindowEnabled(GetDlgItem(window, IDOK))) {
            // Any non-null handle works; GetPropW only needs to return something other than null.
            SetPropW(window, ClosedProperty, reinterpret_cast<HANDLE>(1));
        }
        return TRUE;
    }
    return FALSE;
}

// Drains every waiting message of the thread without blocking, so the page repaints and moves
// between removals; IsDialogMessageW gives it Tab and Enter handling.
void PumpMessages(HWND window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace

bool OpenUninstallPage(UninstallPage& page, const UninstallTexts& texts, size_t steps) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    // The progress bar class must be registered before the template that holds it is created.
    InitCommonControlsEx(&controls);
    page.window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_UNINSTALL_PAGE), nullptr,
                                     PageProcedure, 0);
    // page.window stays null, and every other page function then returns at once, so the run goes
    // on without a window.
    if (!page.window) return false;
    page.steps = steps;
    WriteWindowText(page.window, texts.title);
    WriteItemText(page.window, IDC_UNINSTALL_STATUS, texts.removing);
    WriteItemText(page.window, IDOK, texts.close);
    // A range of 0 to 0 would be empty, so a plan of no steps gets a range of one.
    SendDlgItemMessageW(page.window, IDC_UNINSTALL_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(steps ? steps : 1));
    ShowWindow(page.window, SW_SHOW);
    UpdateWindow(page.window);
    // Lets the page paint before the first removal blocks the thread.
    PumpMessages(page.window);
    return true;
}

void ShowCurrentItem(UninstallPage& page, const std::string& item) {
    if (!page.window) return;
    WriteItemText(page.window, IDC_UNINSTALL_CURRENT, item);
    PumpMessages(page.window);
}

void AdvanceStep(UninstallPage& page) {
    if (!page.window) return;
    SendDlgItemMessageW(page.window, IDC_UNINSTALL_PROGRESS, PBM_DELTAPOS, 1, 0);
    PumpMessages(page.window);
}

void ShowReportUntilClosed(UninstallPage& page, const std::string& status, const std::string& report) {
    if (!page.window) return;
    // Sets the bar to its end at once rather than counting on every step having advanced it.
    SendDlgItemMessageW(page.window, IDC_UNINSTALL_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(page.steps), 0);
    WriteItemText(page.window, IDC_UNINSTALL_STATUS, status);
    WriteItemText(page.window, IDC_UNINSTALL_CURRENT, "");
    // The report control is shown only when there is something to report.
    if (!report.empty()) {
        WriteItemText(page.window, IDC_UNINSTALL_REPORT, report);
        ShowWindow(GetDlgItem(page.window, IDC_UNINSTALL_REPORT), SW_SHOW);
    }
    EnableWindow(GetDlgItem(page.window, IDOK), TRUE);
    SetFocus(GetDlgItem(page.window, IDOK));
    MSG message;
    // The loop ends when Close was pressed, on WM_QUIT (0) or on an error (-1).
    while (!GetPropW(page.window, ClosedProperty) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(page.window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A window's properties must be removed before the window is destroyed.
    RemovePropW(page.window, ClosedProperty);
    DestroyWindow(page.window);
    // Null makes any later page call return at once.
    page.window = nullptr;
}
