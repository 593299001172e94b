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
// was waited for in vain and then ended, and the tests after it lost the prefix's services. This
// process stands in for the new holder of such an id, as the search sees one: the id, and a
// process made after the old one's child.
TEST(Robot, ChildSearchTakesOnlyProcessesTheParentStarted) {
    std::set<DWORD> live;
    std::vector<PROCESSENTRY32W> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        live.insert(entry.th32ProcessID);
        processes.push_back(entry);
    }
    CloseHandle(snapshot);
    DWORD endedParent = 0;
    for (const PROCESSENTRY32W& process : processes) {
        if (process.th32ParentProcessID != 0 && !live.count(process.th32ParentProcessID)) {
            endedParent = process.th32ParentProcessID;
        }
    }

    // A child of this process's own, beside it.
    RobotProcess started;
    ASSERT_TRUE(StartProgram(TestBinFolder() + "sleeper.exe", {}, started, "30000"));

    // The child this process started is found; for the id of an ended parent, nothing is.
    RobotProcess self{GetCurrentProcess(), GetCurrentProcessId()};
    RobotProcess child;
    EXPECT_TRUE(FindChildProcess(self, child, 10000));
    EXPECT_EQ(child.id, started.id);
    if (child.process) CloseHandle(child.process);
    Terminate(started);
    if (endedParent == 0) GTEST_SKIP() << "no process here outlived its parent";
    RobotProcess newHolder{GetCurrentProcess(), endedParent};
    RobotProcess older;
    EXPECT_FALSE(FindChildProcess(newHolder, older, 0)) << "took process " << older.id << ", whose parent " << endedParent
                                                        << " ended before this process started";
    if (older.process) CloseHandle(older.process);
}

}  // namespace
