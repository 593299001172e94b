// The uninstaller's page.
#include "uninstall/uninstall_page_win32.h"

#include <commctrl.h>

#include "uninstall/uninstall_page_ids.h"

namespace {

// Set when Close (or the window's close box after the end) was pressed.
constexpr char ClosedProperty[] = "ZelUninstallClosed";

INT_PTR CALLBACK PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // Close is enabled only at the end; the close box (IDCANCEL) counts only then too.
        if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && IsWindowEnabled(GetDlgItem(window, IDOK))) {
            SetPropA(window, ClosedProperty, reinterpret_cast<HANDLE>(1));
        }
        return TRUE;
    }
    return FALSE;
}

void PumpMessages(HWND window) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace

bool OpenUninstallPage(UninstallPage& page, const UninstallTexts& texts, size_t steps) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    page.window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_UNINSTALL_PAGE), nullptr,
                                     PageProcedure, 0);
    if (!page.window) return false;
    page.steps = steps;
    SetWindowTextA(page.window, texts.title.c_str());
    SetDlgItemTextA(page.window, IDC_UNINSTALL_STATUS, texts.removing.c_str());
    SetDlgItemTextA(page.window, IDOK, texts.close.c_str());
    SendDlgItemMessageA(page.window, IDC_UNINSTALL_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(steps ? steps : 1));
    ShowWindow(page.window, SW_SHOW);
    UpdateWindow(page.window);
    PumpMessages(page.window);
    return true;
}

void ShowCurrentItem(UninstallPage& page, const std::string& item) {
    if (!page.window) return;
    SetDlgItemTextA(page.window, IDC_UNINSTALL_CURRENT, item.c_str());
    PumpMessages(page.window);
}

void AdvanceStep(UninstallPage& page) {
    if (!page.window) return;
    SendDlgItemMessageA(page.window, IDC_UNINSTALL_PROGRESS, PBM_DELTAPOS, 1, 0);
    PumpMessages(page.window);
}

void ShowReportUntilClosed(UninstallPage& page, const std::string& status, const std::string& report) {
    if (!page.window) return;
    SendDlgItemMessageA(page.window, IDC_UNINSTALL_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(page.steps), 0);
    SetDlgItemTextA(page.window, IDC_UNINSTALL_STATUS, status.c_str());
    SetDlgItemTextA(page.window, IDC_UNINSTALL_CURRENT, "");
    if (!report.empty()) {
        SetDlgItemTextA(page.window, IDC_UNINSTALL_REPORT, report.c_str());
        ShowWindow(GetDlgItem(page.window, IDC_UNINSTALL_REPORT), SW_SHOW);
    }
    EnableWindow(GetDlgItem(page.window, IDOK), TRUE);
    SetFocus(GetDlgItem(page.window, IDOK));
    MSG message;
    while (!GetPropA(page.window, ClosedProperty) && GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(page.window, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    RemovePropA(page.window, ClosedProperty);
    DestroyWindow(page.window);
    page.window = nullptr;
}
