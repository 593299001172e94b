// Times an installer as a player meets it, for `./run bench install`: starts setup.exe (in
// English, so that no language box comes first), and
// measures the time until the Welcome page shows, then goes Welcome → License (Next, I Agree)
// and measures the install phase, from the click on I Agree until the Launch page shows (every
// file unpacked, the registry, shortcuts, commands and the log done). Then it clears the launch
// box, presses Done and waits for the exit.
//
//     install-timer [--welcome] SETUP.EXE
//
// Prints "welcome <s>", "install <s>" and "exit <code>"; returns 0 when the walk went as
// described and the installer exited with 0. With --welcome it only times the start: once the
// Welcome page shows, the installer is ended at once (its Workspace stays in TMP), so a large
// installer's start can be timed again and again without installing it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "res/resource.h"
#include "tests/win32/robot.h"

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// The installer's visible page that has the control `marker`, polled every millisecond or so;
// null when none shows within the timeout or the installer ends.
HWND WaitForPage(RobotProcess& process, int marker, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND page = WaitForWindow(process, nullptr, "#32770", 0);
        if (page && IsWindowVisible(page) && GetDlgItem(page, marker)) return page;
        if (WaitForSingleObject(process.process, 10) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// WaitForPage, or else a message naming the page, the installer ended.
HWND ExpectPage(RobotProcess& process, int marker, DWORD timeoutMs, const char* name) {
    HWND page = WaitForPage(process, marker, timeoutMs);
    if (!page) {
        std::fprintf(stderr, "install-timer: no %s page\n", name);
        Terminate(process);
    }
    return page;
}

void Press(HWND page, int button) { PostMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

}  // namespace

int main(int argc, char** argv) {
    const bool welcomeOnly = argc == 3 && std::string(argv[1]) == "--welcome";
    if (argc != 2 && !welcomeOnly) {
        std::fprintf(stderr, "usage: install-timer [--welcome] SETUP.EXE\n");
        return 2;
    }
    const char* setup = argv[argc - 1];
    RobotProcess process;
    const LARGE_INTEGER started = Now();
    // The run's language named on the command line: a package of several languages would
    // otherwise open with the language box, and the start would time a player choosing.
    if (!StartProgram(setup, {}, process, "/LANG=en")) {
        std::fprintf(stderr, "install-timer: cannot start %s\n", setup);
        return 1;
    }
    HWND welcome = ExpectPage(process, IDC_WELCOME_FOLDER, 120000, "Welcome");
    if (!welcome) return 1;
    std::printf("welcome %.3f\n", Seconds(started, Now()));
    if (welcomeOnly) {
        std::fflush(stdout);
        Terminate(process);
        return 0;
    }
    Press(welcome, IDC_NEXT);
    HWND license = ExpectPage(process, IDC_LICENSE_TEXT, 60000, "License");
    if (!license) return 1;
    const LARGE_INTEGER agreed = Now();
    Press(license, IDC_NEXT);
    HWND launch = ExpectPage(process, IDC_LAUNCH_CHECK, 3600000, "Launch");
    if (!launch) return 1;
    std::printf("install %.3f\n", Seconds(agreed, Now()));
    SendDlgItemMessageA(launch, IDC_LAUNCH_CHECK, BM_SETCHECK, BST_UNCHECKED, 0);
    Press(launch, IDC_DONE);
    DWORD code = 1;
    if (!WaitForExit(process, 60000, code)) {
        std::fprintf(stderr, "install-timer: the installer did not exit\n");
        return 1;
    }
    std::printf("exit %lu\n", code);
    std::fflush(stdout);
    return code == 0 ? 0 : 1;
}
