// Test robot: process control and window inspection through the ordinary user32 calls.
#include "tests/win32/robot.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/wide.h"

namespace {

struct WindowSearch {
    DWORD processId;
    const char* title;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    if (search->className) {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        if (Narrow(name) != search->className) return TRUE;
    }
    // A window whose caption cannot be read (one that went away since it was listed) has no
    // caption to compare: taken for an empty one, it would pass for a box without a title.
    std::string caption;
    if (search->title && (!ReadWindowText(window, caption) || caption != search->title)) return TRUE;
    search->found = window;
    return FALSE;
}

struct ChildSearch {
    const char* className;
    std::vector<HWND> children;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    wchar_t name[256] = {};
    GetClassNameW(child, name, 256);
    if (!search->className || lstrcmpiW(name, Wide(search->className).c_str()) == 0) search->children.push_back(child);
    return TRUE;
}

std::vector<HWND> Children(HWND window, const char* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.children;
}

// The dialog of the process that takes input now: visible and enabled (a modal box disables the
// window it belongs to, so an open question is found rather than the page under it).
BOOL CALLBACK MatchEnabledDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    if (owner != search->processId || !IsWindowVisible(window) || !IsWindowEnabled(window) ||
        lstrcmpW(name, L"#32770") != 0) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

std::string WithoutAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '&') out += c;
    }
    return out;
}

}  // namespace

namespace {

// Starts commandLine (of application, when given) with the overrides set for the start only: the
// child inherits this process's environment. `what` names the program in a failure's message.
bool Start(const wchar_t* application, std::wstring commandLine, const std::vector<std::string>& environment,
           RobotProcess& started, const std::string& what) {
    std::vector<std::pair<std::string, std::string>> saved;
    for (const std::string& assignment : environment) {
        size_t equals = assignment.find('=');
        std::string name = assignment.substr(0, equals);
        wchar_t old[4096];
        DWORD length = GetEnvironmentVariableW(Wide(name).c_str(), old, 4096);
        saved.push_back({name, length > 0 && length < 4096 ? Narrow(std::wstring_view(old, length)) : std::string()});
        SetEnvironmentVariableW(Wide(name).c_str(), Wide(assignment.substr(equals + 1)).c_str());
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    BOOL ok = CreateProcessW(application, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    const DWORD error = ok ? 0 : GetLastError();
    for (const auto& [name, value] : saved) SetEnvironmentVariableW(Wide(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());
    if (!ok) {
        std::fprintf(stderr, "could not start %s: error %lu\n", what.c_str(), error);
        return false;
    }
    CloseHandle(info.hThread);
    started.process = info.hProcess;
    started.id = info.dwProcessId;
    return true;
}

}  // namespace

bool StartProgram(const std::string& exe, const std::vector<std::string>& environment, RobotProcess& started,
                  const std::string& arguments) {
    return Start(Wide(exe).c_str(), Wide("\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments)), environment,
                 started, exe);
}

bool StartCommandLine(const std::string& commandLine, const std::vector<std::string>& environment,
                      RobotProcess& started) {
    return Start(nullptr, Wide(commandLine), environment, started, commandLine);
}

DWORD Patient(DWORD timeoutMs) {
#ifndef _WIN64
    static const DWORD slowdown = [] {
        wchar_t value[16] = {};
        const DWORD length = GetEnvironmentVariableW(L"ZEL_WIN32_SLOWDOWN", value, 16);
        const int factor = length > 0 && length < 16 ? _wtoi(value) : 1;
        return DWORD(factor >= 1 && factor <= 20 ? factor : 1);
    }();
    if (timeoutMs != INFINITE && timeoutMs <= INFINITE / slowdown) return timeoutMs * slowdown;
#endif
    return timeoutMs;
}

bool WaitForExit(RobotProcess& process, DWORD timeoutMs, DWORD& exitCode) {
    if (WaitForSingleObject(process.process, Patient(timeoutMs)) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process.process, &exitCode);
    CloseHandle(process.process);
    process.process = nullptr;
    return true;
}

void Terminate(RobotProcess& process) {
    if (!process.process) return;
    TerminateProcess(process.process, 99);
    WaitForSingleObject(process.process, 5000);
    CloseHandle(process.process);
    process.process = nullptr;
}

void EndProcessesNamed(const char* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, Wide(name).c_str()) != 0) continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
        if (process) {
            TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
}

namespace {

bool CreationTime(HANDLE process, ULARGE_INTEGER& time) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return false;
    time.LowPart = created.dwLowDateTime;
    time.HighPart = created.dwHighDateTime;
    return true;
}

}  // namespace

bool FindChildProcess(const RobotProcess& parent, RobotProcess& child, DWORD timeoutMs) {
    ULARGE_INTEGER parentCreated;
    if (!CreationTime(parent.process, parentCreated)) return false;
    timeoutMs = Patient(timeoutMs);
    const DWORD start = GetTickCount();
    do {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
            if (entry.th32ParentProcessID != parent.id) continue;
            HANDLE process =
                OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
            ULARGE_INTEGER created;
            if (process && CreationTime(process, created) && created.QuadPart >= parentCreated.QuadPart) {
                CloseHandle(snapshot);
                child.process = process;
                child.id = entry.th32ProcessID;
                return true;
            }
            if (process) CloseHandle(process);
        }
        CloseHandle(snapshot);
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

HWND WaitForWindow(const RobotProcess& process, const char* title, const char* className, DWORD timeoutMs) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search{process.id, title, className, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(50);
    }
}

// Read through the wide API: the ANSI one would hand back the program's texts in this test's
// code page, which hides a program that shows the wrong letters.
// WM_GETTEXT itself rather than GetWindowText: across processes the latter gives only the caption
// the system keeps, which an edit box does not set, so a box's text would read as empty.
bool ReadWindowText(HWND window, std::string& text) {
    text.clear();
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, Patient(5000), &length)) return false;
    std::wstring wide(size_t(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(wide.size()), reinterpret_cast<LPARAM>(&wide[0]), SMTO_ABORTIFHUNG,
                             Patient(5000), &copied)) {
        return false;
    }
    wide.resize(std::min(size_t(copied), size_t(length)));
    text = Narrow(wide);
    return true;
}

std::string WindowText(HWND window) {
    std::string text;
    ReadWindowText(window, text);
    return text;
}

std::vector<std::string> ChildTexts(HWND window, const char* className) {
    std::vector<std::string> texts;
    for (HWND child : Children(window, className)) texts.push_back(WindowText(child));
    return texts;
}

std::string MessageBoxText(HWND box) {
    for (const std::string& text : ChildTexts(box, "Static")) {
        if (!text.empty()) return text;
    }
    return std::string();
}

bool ClickButton(HWND window, const std::string& caption) {
    for (HWND button : Children(window, "Button")) {
        if (WithoutAmpersands(WindowText(button)) == caption) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return true;
        }
    }
    return false;
}

void AnswerBox(HWND box, int buttonId) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

bool AnswerBoxesUntilExit(RobotProcess& process, DWORD timeoutMs, std::vector<SeenBox>& boxes, DWORD& exitCode,
                          int buttonId) {
    timeoutMs = Patient(timeoutMs);
    DWORD start = GetTickCount();
    HWND progressPage = nullptr;
    while (GetTickCount() - start < timeoutMs) {
        if (WaitForSingleObject(process.process, 50) == WAIT_OBJECT_0) return WaitForExit(process, 0, exitCode);
        WindowSearch search{process.id, nullptr, nullptr, nullptr};
        EnumWindows(MatchEnabledDialog, reinterpret_cast<LPARAM>(&search));
        HWND box = search.found;
        if (!box) continue;
        Sleep(50);  // let the box finish setting up its texts
        // A window that went away meanwhile (a page as it closes) reads as one without texts or
        // controls: it is not taken for a box.
        SeenBox seen;
        if (!ReadWindowText(box, seen.title)) continue;
        seen.text = MessageBoxText(box);
        const bool progress = !Children(box, "msctls_progress32").empty();
        if (!IsWindow(box)) continue;
        // A progress page ends on its own: it is seen, not answered (its Cancel would ask a
        // question of its own, and the run would wait on it).
        if (progress) {
            if (box != progressPage) boxes.push_back(seen);
            progressPage = box;
            continue;
        }
        boxes.push_back(seen);
        AnswerBox(box, buttonId);
        // Wait for this box to go, so that its handle is not taken for the next one.
        while (IsWindow(box) && GetTickCount() - start < timeoutMs) Sleep(20);
    }
    Terminate(process);
    return false;
}
