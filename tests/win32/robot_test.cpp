// The robot's searches. By caption, against windows of its own process, each on a thread of its
// own as a program's window would be: a window that closes while the robot reads its caption must
// not pass for one without a caption (an installer's fatal box before its texts are loaded has
// none, and the page closing as that box comes up would be answered in its place). For a
// process's child, against the processes the system runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <set>

#include "tests/common/test_bin_folder.h"
#include "tests/win32/robot.h"
#include "text/wide.h"

namespace {

struct TestWindow {
    const wchar_t* caption;
    bool closesWhenRead;  // destroyed as soon as the robot asks for its caption's length
    HANDLE made = nullptr;
    HWND window = nullptr;
    WNDPROC dialogProcedure = nullptr;
};

LRESULT CALLBACK ClosingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* test = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_GETTEXTLENGTH && test->closesWhenRead) {
        DestroyWindow(window);
        return 0;
    }
    return CallWindowProcW(test->dialogProcedure, window, message, wParam, lParam);
}

// Makes the window (of the dialog class, as the installer's pages and boxes are) and answers its
// messages until it is destroyed, or until the test posts WM_QUIT.
DWORD WINAPI WindowThread(LPVOID context) {
    auto& test = *static_cast<TestWindow*>(context);
    test.window = CreateWindowExW(0, L"#32770", test.caption, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    if (test.window) {
        SetWindowLongPtrW(test.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&test));
        test.dialogProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(test.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClosingProcedure)));
    }
    SetEvent(test.made);
    MSG message;
    while (IsWindow(test.window) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    if (IsWindow(test.window)) DestroyWindow(test.window);
    return 0;
}

TEST(Robot, CaptionSearchTakesOnlyWindowsWhoseCaptionItRead) {
    const struct {
        const char* what;
        const wchar_t* caption;
        bool closesWhenRead;
        const char* sought;
        bool found;
    } cases[] = {
        {"a window without a caption", L"", false, "", true},
        {"a window with this caption", L"Page", false, "Page", true},
        {"a window with another caption", L"Page", false, "", false},
        {"a window that closes as its caption is read", L"Page", true, "", false},
    };
    RobotProcess self;
    self.id = GetCurrentProcessId();
    for (const auto& c : cases) {
        TestWindow test{c.caption, c.closesWhenRead};
        test.made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD threadId = 0;
        HANDLE thread = CreateThread(nullptr, 0, WindowThread, &test, 0, &threadId);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(test.made, INFINITE);
        ASSERT_NE(test.window, nullptr) << c.what;
        const HWND found = WaitForWindow(self, c.sought, "#32770", 300);
        EXPECT_EQ(found, c.found ? test.window : nullptr) << c.what;
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        EXPECT_EQ(WaitForSingleObject(thread, Patient(10000)), WAIT_OBJECT_0) << c.what;
        CloseHandle(thread);
        CloseHandle(test.made);
    }
}

// The system gives the ids of ended processes out again (Wine after about 230 new processes). A
// process started by an earlier holder of an id, such as Wine's services.exe, whose parent ended
// at start-up, is no child of a new process with that id: taken for the uninstaller's copy, it
// was waited for in vain and then ended, and the tests after it lost the prefix's services.
TEST(Robot, ChildSearchTakesNoProcessOfAnEarlierHolderOfTheId) {
    std::set<DWORD> live, endedParents;
    std::vector<PROCESSENTRY32W> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        live.insert(entry.th32ProcessID);
        processes.push_back(entry);
    }
    CloseHandle(snapshot);
    for (const PROCESSENTRY32W& process : processes) {
        if (process.th32ParentProcessID != 0 && !live.count(process.th32ParentProcessID)) {
            endedParents.insert(process.th32ParentProcessID);
        }
    }
    if (endedParents.empty()) GTEST_SKIP() << "no process here outlived its parent";

    // New processes, each held before its first instruction while it is looked at, then let go
    // to its end, until one gets such an id. Under an emulator a process takes ten or twenty
    // times as long to start: a minute may not be enough there.
    // Wine 8 fails a start now and then (ERROR_INTERNAL_ERROR, about once in a few thousand
    // starts while other tests run beside this one): that one is not counted.
    const std::wstring sleeper = Wide(TestBinFolder() + "sleeper.exe");
    const DWORD start = GetTickCount();
    int failedStarts = 0;
    for (int started = 0; started < 2000 && GetTickCount() - start < 60000; ++started) {
        std::wstring commandLine = L"\"" + sleeper + L"\" 0";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(sleeper.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                            nullptr, &startup, &info)) {
            ASSERT_LT(++failedStarts, 10) << "process " << started << ", error " << GetLastError();
            continue;
        }
        RobotProcess held{info.hProcess, info.dwProcessId};
        const bool reused = endedParents.count(info.dwProcessId) > 0;
        RobotProcess child;
        const bool found = reused && FindChildProcess(held, child, 0);
        ResumeThread(info.hThread);
        CloseHandle(info.hThread);
        DWORD exitCode = 0;
        ASSERT_TRUE(WaitForExit(held, 10000, exitCode)) << "process " << started;
        if (!reused) continue;
        EXPECT_FALSE(found) << "took process " << child.id << " for a child of the new process " << info.dwProcessId;
        if (child.process) CloseHandle(child.process);
        return;
    }
    GTEST_SKIP() << "no id of an ended parent came round again in 2000 new processes or a minute";
}

}  // namespace
