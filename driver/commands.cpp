// External commands and shell opens.
#include "driver/commands.h"

#include <windows.h>
#include <shellapi.h>

#include "driver/installer_state.h"
#include "driver/messages.h"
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

}  // namespace

bool RunCommands(const std::vector<ExecItem>& items) {
    for (const ExecItem& item : items) {
        std::string file = Defines().Expand(item.Exe);
        std::string params = Defines().Expand(item.Params);
        std::string folder = Defines().Expand(item.Directory);
        const std::wstring wideFile = Wide(file), wideParams = Wide(params), wideFolder = Wide(folder);
        SHELLEXECUTEINFOW info = {};
        info.cbSize = sizeof info;  // 60 bytes on 32-bit Windows
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = wideFile.c_str();
        info.lpParameters = wideParams.c_str();
        info.lpDirectory = wideFolder.c_str();
        info.nShow = SW_SHOW;
        if (ShellExecuteExW(&info)) {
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
    const std::wstring wideFolder = Wide(folder);
    ShellExecuteW(nullptr, L"open", Wide(file).c_str(), nullptr, folder.empty() ? nullptr : wideFolder.c_str(), SW_SHOWNORMAL);
}
