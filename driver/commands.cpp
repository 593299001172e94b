// External commands and shell opens.
#include "driver/commands.h"

#include <windows.h>
#include <shellapi.h>

#include "config/external_command.h"
#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/signed_in_user_start.h"
#include "safety/library_loading_win32.h"
#include "text/wide.h"

namespace {

// How often a running command is checked, and Aborted with it.
constexpr DWORD CommandPollMs = 20;

// Waits for the started process; false when Aborted was raised first (the handle stays open,
// since the process goes on running).
bool WaitForCommand(HANDLE process) {
    for (;;) {
        DWORD code = 0;
        if (!GetExitCodeProcess(process, &code)) return true;
        if (code != STILL_ACTIVE) {
            CloseHandle(process);
            return true;
        }
        if (Installer().Aborted) return false;
        Sleep(CommandPollMs);
    }
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program to start: a bare name is looked for in the system folder, the Windows folder
// (regedit.exe and, on older systems, notepad.exe live there alone; only administrators can
// change either) and the game folder, never in the current folder or along PATH, which a
// standard user may control; empty when it is in none of them. Any other name is taken as
// written (a full path, or a document or address the shell opens).
std::string ProgramToStart(const std::string& program) {
    if (!IsBareProgramName(program)) return program;
    const std::vector<std::string> folders = {Narrow(SystemFolder()), Narrow(WindowsFolder()),
                                              Defines().Expand(Defines().Lookup("InstallPath"))};
    for (const std::string& candidate : BareProgramCandidates(program, folders)) {
        if (IsFile(candidate)) return candidate;
    }
    return std::string();
}

}  // namespace

bool RunCommands(const std::vector<ExecItem>& items) {
    for (const ExecItem& item : items) {
        const std::string file = Defines().Expand(item.Exe);
        const std::string program = ProgramToStart(file);
        const std::string params = CommandParameters(item.Params, Defines());
        const std::string folder = Defines().Expand(item.Directory);
        const std::wstring wideFile = Wide(program), wideParams = Wide(params), wideFolder = Wide(folder);
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof info;  // 60 bytes on 32-bit Windows
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = wideFile.c_str();
        info.lpParameters = wideParams.c_str();
        info.lpDirectory = wideFolder.c_str();
        info.nShow = SW_SHOW;
        if (!program.empty() && ShellExecuteExW(&info)) {
            // A document opened through an association may come without a process handle.
            if (info.hProcess && !WaitForCommand(info.hProcess)) return false;
            continue;
        }
        if (!item.SilentFail) {
            NoteFailure(ExitCommandFailed);
            FatalMessage(SetupText(TextId::CommandFailed, {{"file", file}}));
            return false;
        }
    }
    return true;
}

void ShellOpen(const std::string& file, const std::string& folder) {
    // Where the desktop's shell cannot be asked, or this process is not elevated, the shell of
    // this process opens it, as the user this process runs as.
    if (OpenAsSignedInUser(file, folder)) return;
    const std::wstring wideFolder = Wide(folder);
    ShellExecuteW(nullptr, L"open", Wide(file).c_str(), nullptr, folder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
}
