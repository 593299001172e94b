// Process entry of the uninstaller: uninstall.exe [/S] [LOG]. The exit codes are in exit_codes.h.
#include <windows.h>

#include "config/paths.h"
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

std::string FullPath(const std::string& path) {
    std::wstring full(PathBufferUnits, L'\0');
    DWORD length = GetFullPathNameW(Wide(path).c_str(), PathBufferUnits, &full[0], nullptr);
    return length > 0 && length < PathBufferUnits ? Narrow(full.substr(0, length)) : path;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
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
    if (arguments.handedOff) {
        int code = RunUninstall(arguments, arguments.firstProgram, false);
        LeaveCopyFolder(arguments);
        return code;
    }
    if (arguments.logPath.empty()) arguments.logPath = DirectoryPart(program) + "\\install.log";
    arguments.logPath = FullPath(arguments.logPath);
    int exitCode = 0;
    if (HandOffToCopy(arguments, program, exitCode)) return exitCode;
    // No copy in TMP: the work is done here, and this program's file goes at the restart.
    return RunUninstall(arguments, program, true);
}
