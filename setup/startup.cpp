// Start-up: open our own file and the slices beside it, find the payload behind our image, and
// name and make the Workspace. The cabinet stays where it lies, in our own file: the extraction
// reads it there through the handle opened here, so nothing the size of the payload is written
// before the first page. Failures here end the process at once, before any
// page is shown.
#include "setup/startup.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/payload_sources.h"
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

// Walks our own payload chain through a copy of the held handle: the C run-time's file closes
// the copy, the held handle stays open.
bool ReadOwnChain(void* exe, PayloadChainResult& payload) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), exe, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) return false;
    const int descriptor = _open_osfhandle(intptr_t(copy), _O_RDONLY | _O_BINARY);
    if (descriptor == -1) {
        CloseHandle(copy);
        return false;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file) {
        _close(descriptor);
        return false;
    }
    const bool read = ReadPayloadChain(file, payload);
    std::fclose(file);
    return read;
}

// Opens a slice to hold it for the run; empty, with the handle, when it is there whole, else why
// it cannot be read where it is expected.
std::string OpenSlice(const std::string& folder, const Slice& slice, void*& handle) {
    handle = OpenHeldFile(folder + slice.name);
    uint64_t size = 0;
    if (!handle || !HeldFileSize(handle, size)) {
        if (handle) CloseHandle(handle);
        handle = nullptr;
        return SetupText(TextId::SliceMissing, {{"file", slice.name}, {"folder", folder}});
    }
    if (size != slice.size) {
        CloseHandle(handle);
        handle = nullptr;
        return SetupText(TextId::SliceWrongSize, {{"file", slice.name},
                                                  {"folder", folder},
                                                  {"size", std::to_string(size)},
                                                  {"expected", std::to_string(slice.size)}});
    }
    return std::string();
}

// Every data file of the payload must lie beside the installer at its size before anything is
// unpacked: the player is asked to copy a missing one there and try again. Each is then held
// open for the run, as the installer itself is. False when the player gives up.
bool FindSlices(InstallerState& state, const PayloadChainResult& payload) {
    const std::string folder = DirectoryPart(state.ExePath) + "\\";
    for (size_t i = 0; i < payload.slices.size(); ++i) {
        const Slice& slice = payload.slices[i];
        PayloadSource& source = state.Payload.files[i + 1];
        std::string problem;
        while (!(problem = OpenSlice(folder, slice, source.handle)).empty()) {
            const std::string text = problem + "\n\n" + SetupText(TextId::SliceRetry);
            const std::string title = Defines().Expand("%FATAL_POPUP_TITLE%");
            if (ShowBox(nullptr, text, title, MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDCANCEL) != IDRETRY) return false;
        }
        source.path = folder + slice.name;
        source.chunks = payload.chunks.files[i + 1];
    }
    return true;
}

// Steps that read the payload; returns an exit code, or -1 to go on with the pages. Our own file
// is opened once and held: every later read of the payload goes through that handle.
int ReadPayload(InstallerState& state) {
    bool pathFits = ReadExePath(state.ExePath);
    void* exe = pathFits ? OpenHeldFile(state.ExePath) : nullptr;
    if (exe && !IsOwnImage(exe)) {
        CloseHandle(exe);
        exe = nullptr;
    }
    if (!exe) {
        FatalMessage(SetupText(TextId::ExeUnreadable, {{"path", state.ExePath}}));
        return ExitExeUnreadable;
    }
    state.Payload.files.resize(1);
    state.Payload.files[0].handle = exe;
    state.Payload.files[0].path = state.ExePath;
    PayloadChainResult payload;
    const bool read = ReadOwnChain(exe, payload);
    state.AttachedDefines = payload.attachedDefines;
    // Without digests for every byte of the cabinet set there is nothing to check reads against:
    // mksetup always writes them, so a payload without them is not one it wrote for this stub.
    if (!read || !ChunkTableCoversPayload(payload)) {
        FatalMessage(SetupText(TextId::PayloadUnreadable));
        return ExitPayloadUnreadable;
    }
    state.Payload.chunkBytes = payload.chunks.chunkBytes;
    state.Payload.files[0].offset = payload.cabinet.offset;
    state.Payload.files[0].chunks = payload.chunks.files[0];
    state.Payload.files.resize(payload.slices.size() + 1);
    if (!FindSlices(state, payload)) return ExitPayloadUnreadable;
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
