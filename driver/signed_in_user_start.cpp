// Starting as the signed-in user through the desktop's shell (see signed_in_user_start.h). The
// desktop is a shell window like any Explorer window; its view's automation object leads to the
// Shell object of the Explorer process, whose ShellExecute starts the program from that process,
// with its token. Every step can be missing (no Explorer, a shell that implements only part of
// it); the first one missing ends the attempt.
#include "driver/signed_in_user_start.h"

#include <windows.h>
#include <shellapi.h>  // first: its ShellExecute macro renames the Shell object's method too
#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlobj.h>

#include "driver/com_holders.h"
#include "text/wide.h"

namespace {

// The classes, interfaces and service of the chain, spelled out as the system's documentation
// gives them: the import libraries do not carry all of them.
constexpr GUID ShellWindowsClass = {0x9BA05972, 0xF6A8, 0x11CF, {0xA4, 0x42, 0x00, 0xA0, 0xC9, 0x0A, 0x8F, 0x39}};
constexpr GUID ShellWindowsInterface = {0x85CB6900, 0x4D95, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
constexpr GUID ServiceProviderInterface = {0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
constexpr GUID TopLevelBrowserService = {0x4C96BE40, 0x915C, 0x11CF, {0x99, 0xD3, 0x00, 0xAA, 0x00, 0x4A, 0xE8, 0x37}};
constexpr GUID ShellBrowserInterface = {0x000214E2, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID DispatchInterface = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID FolderViewDualInterface = {0xE7A1AF80, 0x4D96, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0xF4, 0xEE, 0x85}};
constexpr GUID ShellDispatch2Interface = {0xA4C6892C, 0x3BA9, 0x11D2, {0x9D, 0xEA, 0x00, 0xC0, 0x4F, 0xB1, 0x61, 0x62}};

// GetTokenInformation's class for the elevation of a token (Windows Vista and later).
constexpr int TokenElevationClass = 20;

// A BSTR, freed when it goes out of scope.
class HeldText {
public:
    explicit HeldText(const std::string& text) : text_(SysAllocString(Wide(text).c_str())) {}
    ~HeldText() { SysFreeString(text_); }
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_;
};

bool IsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD elevated = 0, size = 0;
    const bool known = GetTokenInformation(token, static_cast<TOKEN_INFORMATION_CLASS>(TokenElevationClass), &elevated,
                                           sizeof elevated, &size) != 0;
    CloseHandle(token);
    return known && elevated != 0;
}

// The Shell object of the process that shows the desktop; false when a step is missing.
bool DesktopShell(ComRef<IShellDispatch2>& shell) {
    ComRef<IShellWindows> windows;
    if (FAILED(CoCreateInstance(ShellWindowsClass, nullptr, CLSCTX_LOCAL_SERVER, ShellWindowsInterface,
                                windows.ReceiveVoid())))
        return false;
    VARIANT desktopLocation, noRoot;
    VariantInit(&desktopLocation);
    VariantInit(&noRoot);
    desktopLocation.vt = VT_I4;
    desktopLocation.lVal = CSIDL_DESKTOP;
    LONG window = 0;
    ComRef<IDispatch> desktop;
    if (windows->FindWindowSW(&desktopLocation, &noRoot, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                              desktop.Receive()) != S_OK ||
        !desktop.get())
        return false;
    ComRef<IServiceProvider> services;
    if (FAILED(desktop->QueryInterface(ServiceProviderInterface, services.ReceiveVoid()))) return false;
    ComRef<IShellBrowser> browser;
    if (FAILED(services->QueryService(TopLevelBrowserService, ShellBrowserInterface, browser.ReceiveVoid()))) return false;
    ComRef<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(view.Receive())) || !view.get()) return false;
    ComRef<IDispatch> background;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, DispatchInterface, background.ReceiveVoid()))) return false;
    ComRef<IShellFolderViewDual> folderView;
    if (FAILED(background->QueryInterface(FolderViewDualInterface, folderView.ReceiveVoid()))) return false;
    ComRef<IDispatch> application;
    if (FAILED(folderView->get_Application(application.Receive())) || !application.get()) return false;
    return SUCCEEDED(application->QueryInterface(ShellDispatch2Interface, shell.ReceiveVoid()));
}

// A VARIANT holding a text, cleared when it goes out of scope.
class TextArgument {
public:
    explicit TextArgument(const std::string& text) {
        VariantInit(&value_);
        value_.vt = VT_BSTR;
        value_.bstrVal = SysAllocString(Wide(text).c_str());
    }
    ~TextArgument() { VariantClear(&value_); }
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;
    const VARIANT& get() const { return value_; }

private:
    VARIANT value_;
};

}  // namespace

bool OpenAsSignedInUser(const std::string& file, const std::string& folder) {
    if (!IsElevated()) return false;
    const ComApartment apartment;
    ComRef<IShellDispatch2> shell;
    if (!DesktopShell(shell)) return false;
    const HeldText wideFile(file);
    const TextArgument noArguments(""), workingFolder(folder), verb("open");
    VARIANT show;
    VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    return SUCCEEDED(shell->ShellExecute(wideFile.get(), noArguments.get(), workingFolder.get(), verb.get(), show));
}
