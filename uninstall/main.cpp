// Process entry of the uninstaller: uninstall.exe [/S] [LOG]. The exit codes are in exit_codes.h.
#include <windows.h>

#include "config/paths.h"
#include "safety/library_loading_win32.h"
#include "uninstall/command_line.h"
#include "uninstall/exit_codes.h"
#include "uninstall/handoff_win32.h"
#include "text/wide.h"
#include "text/window_text.h"
#include "uninstall/uninstall_run_win32.h"

namespace {

// The file API's longest path in UTF-16 units, with its terminator.
constexpr DWORD PathBufferUnits = 32768;

std::string ProgramPath() {
    std::wstring path(PathBufferUnits, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &path[0], PathBufferUnits);
    return length > 0 && length < PathBufferUnits ? Narrow(path.substr(0, length)) : std::string();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Runs elevated from the game folder: before any window loads a DLL.
    RestrictLibrarySearch();
    std::vector<std::string> words = SplitCommandLine(Narrow(GetCommandLineW()));
    UninstallArguments arguments;
    std::string error;
    if (!ParseUninstallArguments(std::vector<std::string>(words.begin() + 1, words.end()), arguments, error)) {
        bool silent = false;
        for (const std::string& word : words) silent = silent || UpperCase(word) == "/S";
        if (!silent) MessageBoxUtf8(nullptr, error, "Uninstall", MB_OK | MB_ICONERROR);
        return ExitUsage;
    }
    std::string program = ProgramPath();
    if (!arguments.handedOff) {
        if (arguments.logPath.empty()) arguments.logPath = DirectoryPart(program) + "\\install.log";
        arguments.logPath = FullPath(arguments.logPath);
    }
    LeaveStartFolder();  // a relative LOG named a file below the starting folder: full by now
    if (arguments.handedOff) {
        int code = RunUninstall(arguments, arguments.firstProgram, false);
        LeaveCopyFolder(arguments);
        return code;
    }
    int exitCode = 0;
    if (HandOffToCopy(arguments, program, exitCode)) return exitCode;
    // No copy in TMP: the work is done here, and this program's file goes at the restart.
    return RunUninstall(arguments, program, true);
}
