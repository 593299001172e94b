// Process entry of the uninstaller: uninstall.exe [/S] [LOG]. The exit codes are in exit_codes.h.
#include <windows.h>

#include "config/paths.h"
#include "uninstall/command_line.h"
#include "uninstall/exit_codes.h"
#include "uninstall/handoff_win32.h"
#include "uninstall/uninstall_run_win32.h"

namespace {

std::string ProgramPath() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::vector<std::string> words = SplitCommandLine(GetCommandLineA());
    UninstallArguments arguments;
    std::string error;
    if (!ParseUninstallArguments(std::vector<std::string>(words.begin() + 1, words.end()), arguments, error)) {
        bool silent = false;
        for (const std::string& word : words) silent = silent || UpperCase(word) == "/S";
        if (!silent) MessageBoxA(nullptr, error.c_str(), "Uninstall", MB_OK | MB_ICONERROR);
        return ExitUsage;
    }
    std::string program = ProgramPath();
    if (arguments.handedOff) return RunUninstall(arguments, arguments.firstProgram, false);
    if (arguments.logPath.empty()) arguments.logPath = DirectoryPart(program) + "\\install.log";
    arguments.logPath = FullPath(arguments.logPath);
    int exitCode = 0;
    if (HandOffToCopy(arguments, program, exitCode)) return exitCode;
    // No copy in TMP: the work is done here, and this program's file goes at the restart.
    return RunUninstall(arguments, program, true);
}
