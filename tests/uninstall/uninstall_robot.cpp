// Snapshots, processes and links for the uninstaller's end-to-end tests.
#include "tests/uninstall/uninstall_robot.h"

#include <algorithm>
#include <cstdio>

#include "tests/common/test_files.h"
#include "text/wide.h"
#include "uninstall/uninstall_page_ids.h"

// Records each folder under its path plus a trailing backslash with the value "folder" and each
// file under its path with its bytes, then walks subfolders depth first; reparse points are
// recorded but not entered, so what a link points to is neither listed under the link nor walked
// into.
void AddFolder(Snapshot& snapshot, const std::string& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &entry);
    // A folder that is missing or cannot be listed adds nothing and is not an error.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = Narrow(entry.cFileName);
        // The find results include the entries "." and ".."; walking them would recurse without
        // end.
        if (name == "." || name == "..") continue;
        std::string path = folder + "\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            snapshot.entries[path + "\\"] = "folder";
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) AddFolder(snapshot, path);
        } else {
            snapshot.entries[path] = ReadTestFile(path);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// A key that cannot be opened adds nothing. Otherwise the key is stored as "root\path\" with the
// value "key", and each value as "root\path : name" holding its type number, a colon and its raw
// bytes.
void AddKey(Snapshot& snapshot, HKEY root, const std::string& rootName, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, Wide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::string name = rootName + "\\" + path;
    snapshot.entries[name + "\\"] = "key";
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[512];
        BYTE data[4096];
        // The lengths are in/out parameters that the call overwrites, so they are reset for every
        // index.
        DWORD nameLength = 512, dataLength = sizeof data, type = 0;
        if (RegEnumValueW(key, index, valueName, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        snapshot.entries[name + " : " + Narrow(std::wstring_view(valueName, nameLength))] =
            std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), dataLength);
    }
    // Subkey names are gathered and the key is closed before recursing, so only one handle is open
    // per level of depth.
    std::vector<std::string> subkeys;
    for (DWORD index = 0;; ++index) {
        wchar_t subkey[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(Narrow(std::wstring_view(subkey, length)));
    }
    RegCloseKey(key);
    for (const std::string& subkey : subkeys) AddKey(snapshot, root, rootName, path + "\\" + subkey);
}

// Both maps are ordered, so the report is sorted by name, with additions and changes first and
// removals after. For example, before {a:1, b:2} and after {a:1, b:3, c:4} give "~ b\n+ c\n".
std::string Differences(const Snapshot& before, const Snapshot& after) {
    std::string differences;
    for (const auto& [name, value] : after.entries) {
        auto found = before.entries.find(name);
        if (found == before.entries.end()) differences += "+ " + name + "\n";
        else if (found->second != value) differences += "~ " + name + "\n";
    }
    for (const auto& [name, value] : before.entries) {
        if (!after.entries.count(name)) differences += "- " + name + "\n";
    }
    return differences;
}

// Polls every 50 ms. A dialog with the caption counts only once it has a progress bar, since the
// uninstaller's message boxes share the caption.
HWND WaitForUninstallPage(const RobotProcess& process, const std::string& caption, DWORD timeoutMs) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    do {
        HWND window = WaitForWindow(process, caption.c_str(), "#32770", 0);
        if (window && FindWindowExA(window, nullptr, "msctls_progress32", nullptr)) return window;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

namespace {

// Carries the process id and caption into MatchBox through the LPARAM, and brings the matching
// window back in found.
struct BoxSearch {
    DWORD processId;
    const std::string* caption;
    HWND found;
};

// Returning TRUE keeps the enumeration going. FALSE stops it at the first visible dialog of the
// process with the exact caption and no progress bar.
BOOL CALLBACK MatchBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    std::string caption;
    if (owner != search->processId || !IsWindowVisible(window) || std::string(className) != "#32770" ||
        !ReadWindowText(window, caption) || caption != *search->caption ||
        FindWindowExA(window, nullptr, "msctls_progress32", nullptr)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

HWND WaitForMessageBox(const RobotProcess& process, const std::string& caption, DWORD timeoutMs) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    do {
        // Built anew on each pass, so found is null unless this pass matched.
        BoxSearch search{process.id, &caption, nullptr};
        EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// Succeeds as soon as no file matching zel-uninstall-* is left. The timeout is only checked after
// a match is still found.
bool WaitUntilNoCopyIn(const std::string& folder, DWORD timeoutMs) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    for (;;) {
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA((folder + "\\zel-uninstall-*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return true;
        FindClose(search);
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
}

bool WaitUntilFinished(HWND page, DWORD timeoutMs) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    // A destroyed page has no Close button and never becomes enabled, so IsWindow ends the wait
    // early instead of running out the timeout.
    while (!IsWindowEnabled(GetDlgItem(page, IDOK))) {
        if (GetTickCount() - start > timeoutMs || !IsWindow(page)) return false;
        Sleep(50);
    }
    return true;
}

// The first process starts a copy that does the work, and the loop watches that copy. Each new
// dialog is handled once: a box without the progress control is answered, and the page is awaited,
// checked against its template size, measured, then closed. Afterwards the first process's exit
// code decides the result.
bool UninstallMeasuringThePage(const std::string& commandLine, const std::string& tmp, int dpi,
                               std::vector<ClippedText>& clipped, std::string& error) {
    constexpr int PageWidthUnits = 300, PageHeightUnits = 170;  // the page's template
    RobotProcess first, copy;
    if (!StartCommandLine(commandLine, {"TMP=" + tmp}, first) || !FindChildProcess(first, copy, 20000)) {
        error = "the uninstaller did not start its copy";
        return false;
    }
    HFONT font = CreateDialogFont(8, dpi);
    int questions = 0;
    bool measured = false;
    std::vector<HWND> seen;
    const DWORD started = GetTickCount();
    // An error set anywhere in the pass ends the loop at this check.
    while (WaitForSingleObject(copy.process, 0) != WAIT_OBJECT_0 && error.empty()) {
        if (GetTickCount() - started > Patient(120000)) error = "the uninstaller did not end";
        HWND window = WaitForWindow(copy, nullptr, "#32770", 200);
        // No window, or one already handled, just starts another pass.
        if (!window || std::find(seen.begin(), seen.end(), window) != seen.end()) continue;
        seen.push_back(window);
        if (!GetDlgItem(window, IDC_UNINSTALL_PROGRESS)) {
            Sleep(100);
            // The first question gets Yes and every later one gets No.
            AnswerBox(window, questions++ == 0 ? IDYES : IDNO);
            continue;
        }
        if (!WaitUntilFinished(window, 60000)) {
            error = "the uninstaller's page did not finish";
            break;
        }
        // When the page's size in this font does not match the template's units, DialogUnitsMatch
        // leaves the reason in error.
        if (!DialogUnitsMatch(window, font, PageWidthUnits, PageHeightUnits, error)) break;
        clipped = ClippedTexts(window, {font, {}}, dpi);
        measured = true;
        // Posted rather than sent, so this loop is not blocked while the page closes and the copy
        // ends.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    DeleteObject(font);
    // On failure both processes are ended so that none outlives the test.
    if (!error.empty()) {
        Terminate(copy);
        Terminate(first);
        return false;
    }
    // Stays at this value when the wait fails, and so appears in the message.
    DWORD code = ~0u;
    // 6: entries it may not remove were left and listed on the page, measured with the rest
    // (registry keys an earlier install in the prefix made stood before this install).
    if (!WaitForExit(first, 30000, code) || (code != 0 && code != 6)) {
        error = "the uninstaller ended with " + std::to_string(code);
    }
    // Even a clean exit is a failure when no page was ever measured.
    if (!measured) error = "the uninstaller showed no page";
    return error.empty();
}

namespace {

// Runs a program of the host (Wine starts programs of the Linux side too) with the unix names of
// the given Windows paths after its arguments; false where this is not Wine or it failed.
bool RunHostCommand(const std::string& program, const std::vector<std::string>& paths) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    // This export exists only under Wine, so a null address means a plain Windows system.
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return false;  // not Wine
    std::string commandLine = program;
    for (const std::string& path : paths) {
        // The returned name is allocated on the process heap and freed right after it is copied.
        char* name = unixName(Wide(path).c_str());
        if (!name) return false;
        commandLine += " \"" + std::string(name) + "\"";
        HeapFree(GetProcessHeap(), 0, name);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring wideLine = Wide(commandLine);
    // CreateProcessW may write into its command line, so it gets the copy's writable buffer.
    if (!CreateProcessW(nullptr, &wideLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return false;
    // True only when the command ends within the wait. Its exit code is not read; the callers
    // check the file system instead.
    bool ended = WaitForSingleObject(info.hProcess, Patient(10000)) == WAIT_OBJECT_0;
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return ended;
}

}  // namespace

// Success also needs the link to be visible from the Win32 side.
bool MakeHostLink(const std::string& target, const std::string& link) {
    return RunHostCommand("/bin/ln -s", {target, link}) && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Success also needs the folder to be gone as seen from the Win32 side.
bool RemoveHostTree(const std::string& folder) {
    return RunHostCommand("/bin/rm -rf", {folder}) && GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}
