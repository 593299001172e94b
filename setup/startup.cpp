// Start-up: find the payload behind our own image and name and make the Workspace. The cabinet
// stays where it lies, in our own file: the extraction reads it there, so nothing the size of the
// payload is written before the first page. Failures here end the process at once, before any
// page is shown.
#include "setup/startup.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/installer_state.h"
#include "driver/messages.h"
#include "config/command_words.h"
#include "config/paths.h"
#include "payload/payload_location.h"
#include "safety/library_loading_win32.h"
#include "driver/run_log.h"
#include "driver/workspace.h"
#include "filerange/file_names.h"
#include "install/shell_folders.h"
#include "lang/builtin_texts.h"
#include "lang/language_choice.h"
#include "setup/directx_query.h"
#include "setup/wizard.h"
#include "text/wide.h"
#include "text/window_text.h"

namespace {

// The longest path of the file API, in UTF-16 units, and its terminator.
constexpr DWORD ExePathBufferSize = 32768;

// The module's own file name; false when it does not fit the buffer (a cut path would name
// another file).
bool ReadExePath(std::string& path) {
    std::wstring buffer(ExePathBufferSize, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &buffer[0], ExePathBufferSize);
    buffer.resize(length < ExePathBufferSize ? length : ExePathBufferSize - 1);
    path = Narrow(buffer);
    return length > 0 && length < ExePathBufferSize;
}

// Why a slice cannot be read where it is expected, or empty when it is there whole.
std::string SliceProblem(const std::string& folder, const Slice& slice) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    const std::string path = folder + slice.name;
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return SetupText(TextId::SliceMissing, {{"file", slice.name}, {"folder", folder}});
    }
    const uint64_t size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    if (size != slice.size) {
        return SetupText(TextId::SliceWrongSize, {{"file", slice.name},
                                                  {"folder", folder},
                                                  {"size", std::to_string(size)},
                                                  {"expected", std::to_string(slice.size)}});
    }
    return std::string();
}

// Every data file of the payload must lie beside the installer at its size before anything is
// unpacked: the player is asked to copy a missing one there and try again. False when the
// player gives up.
bool FindSlices(const InstallerState& state) {
    const std::string folder = DirectoryPart(state.ExePath) + "\\";
    for (const Slice& slice : state.Slices) {
        std::string problem;
        while (!(problem = SliceProblem(folder, slice)).empty()) {
            const std::string text = problem + "\n\n" + SetupText(TextId::SliceRetry);
            const std::string title = Defines().Expand("%FATAL_POPUP_TITLE%");
            if (ShowBox(nullptr, text, title, MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDCANCEL) != IDRETRY) return false;
        }
    }
    return true;
}

// Steps that read the payload; returns an exit code, or -1 to go on with the pages.
int ReadPayload(InstallerState& state) {
    bool pathFits = ReadExePath(state.ExePath);
    std::FILE* exe = pathFits ? OpenFile(state.ExePath, "rb") : nullptr;
    if (!exe) {
        FatalMessage(SetupText(TextId::ExeUnreadable, {{"path", state.ExePath}}));
        return ExitExeUnreadable;
    }
    PayloadChainResult payload;
    const bool read = ReadPayloadChain(exe, payload);
    std::fclose(exe);
    state.AttachedDefines = payload.attachedDefines;
    if (!read) {
        FatalMessage(SetupText(TextId::PayloadUnreadable));
        return ExitPayloadUnreadable;
    }
    state.CabinetFile = state.ExePath;
    state.CabinetRange = payload.cabinet;
    state.Slices = payload.slices;
    if (!FindSlices(state)) return ExitPayloadUnreadable;
    if (!payload.hasCabinet) state.CabinetRange.length = 0;  // cfg\ then fails to unpack
    // The Workspace holds what is unpacked of cfg\. It used to hold a copy of the cabinet too,
    // and the messages for a Workspace that cannot be made still name that copy.
    std::string message, parent, tried;
    if (!WorkspaceParent(parent)) {
        message = SetupText(TextId::WorkspaceUnnamed);
    } else if (!MakeWorkspace(parent, state.Workspace, tried)) {
        message = SetupText(TextId::WorkspaceFailed, {{"path", tried + "\\files.cab"}});
    }
    if (!message.empty()) {
        // What has the name tried is not ours: it stays.
        FatalMessage(message);
        FatalMessage(SetupText(TextId::PayloadUnreadable));
        return ExitPayloadUnreadable;
    }
    return -1;
}

// Relative paths of the command line name places below the folder the installer was started in,
// which stops being the current one. A folder that starts with a variable is full once expanded.
void MakeSwitchPathsFull(SetupSwitches& switches) {
    if (!switches.logPath.empty()) switches.logPath = FullPath(switches.logPath);
    if (switches.hasDir && switches.dir.rfind('%', 0) != 0) switches.dir = FullPath(switches.dir);
}

}  // namespace

int RunInstaller() {
    InstallerState& state = Installer();
    const std::string commandLine = Narrow(GetCommandLineW());
    std::vector<std::string> words = SplitCommandLine(commandLine);
    words.erase(words.begin());
    SwitchError error;
    const bool understood = ParseSetupSwitches(words, state.Switches, error);
    MakeSwitchPathsFull(state.Switches);
    LeaveStartFolder();
    if (!state.Switches.logPath.empty()) OpenRunLog(state.Switches.logPath);
    RunLog("Setup started: " + commandLine);
    state.Language = StartLanguage(state.Switches.language, GetUserDefaultUILanguage());
    if (!understood || state.Switches.help) {
        // The usage is what /HELP asks for, and the answer to a command line not understood;
        // a very silent run shows nothing, its log says why it stopped (in English, as the rest
        // of the log).
        if (!understood) RunLog("Error: " + SwitchErrorText(error, "en"));
        const std::string& language = state.Language;
        const std::string usage = SetupUsageText(language);
        const std::string text = understood ? usage : SwitchErrorText(error, language) + "\n\n" + usage;
        if (state.Switches.mode != SetupMode::VerySilent || state.Switches.help) {
            MessageBoxUtf8(nullptr, text, BuiltInText(language, TextId::SetupUsageTitle),
                           MB_OK | (understood ? MB_ICONINFORMATION : MB_ICONERROR));
        }
        const int exitCode = understood ? ExitCompleted : ExitBadCommandLine;
        CloseRunLog(exitCode);
        return exitCode;
    }

    DirectXQuery directX;
    StartDirectXQuery(directX);
    LoadShellFolders(Defines());
    int exitCode = ReadPayload(state);
    if (exitCode < 0) exitCode = RunWizard(directX);
    CloseRunLog(exitCode);
    return exitCode;
}
