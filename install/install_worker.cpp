// The install worker's steps.
#include "install/install_worker.h"

#include <windows.h>

#include "config/package_languages.h"
#include "config/paths.h"
#include "driver/cabinet_extractor.h"
#include "driver/commands.h"
#include "driver/damaged_payload.h"
#include "driver/extraction_state.h"
#include "driver/game_folders.h"
#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/run_log.h"
#include "install/install_log.h"
#include "text/wide.h"
#include "install/registry.h"
#include "install/shortcuts.h"

namespace {

// Log lines 1 to 6: the header the uninstaller reads first.
void WriteLogHeader(const InstallConfig& config) {
    const DefineTable& defines = Defines();
    WriteLogLine(LogLine::Begin);
    WriteLogLine(LogLine::InstallName, defines.Expand(defines.Lookup("InstallName")));
    const std::string& language = defines.Lookup(LanguageDefine);
    if (LogsLanguage(language)) WriteLogLine(LogLine::Language, language);
    for (const std::string& entry : config.UninstallDeltree) WriteLogLine(LogLine::UninstallDeltree, defines.Expand(entry));
    for (const std::string& entry : config.UserDirectory) WriteLogLine(LogLine::UserDirectory, defines.Expand(entry));
    for (const std::string& entry : config.UninstallDelRegKey) WriteLogLine(LogLine::UninstallDelRegKey, defines.Expand(entry));
    for (const std::string& entry : config.UserRegKey) WriteLogLine(LogLine::UserRegKey, defines.Expand(entry));
}

// Removes the files this run's extraction created: after a damaged chunk none of them can be
// trusted to be whole, and a later run or the player would take them for the game's.
void RemoveExtractedFiles(std::vector<std::string>& files) {
    std::vector<std::string> left;
    for (const std::string& file : files) {
        const std::wstring path = WidePath(file);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);  // a read-only entry is removed too
        if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) left.push_back(file);
    }
    files.swap(left);
}

// Extracts files\ into the install folder; after a first failure the user is asked once whether
// to try again (a running copy of the game may hold its files open).
bool ExtractFiles() {
    const InstallerState& installer = Installer();
    ExtractionState& extraction = Extraction();
    extraction.ExtractFailed = false;
    auto extract = [&] { return Extract(installer.Payload, installer.ExtractPrefix, installer.ExtractDestination); };
    bool extracted = extract();
    // A damaged payload file is not asked about: trying again would read the same bytes.
    if (!extracted && extraction.DamagedFile.empty()) {
        std::string text = Defines().Expand("%UNINSTALL_ENSURE_NOT_RUNNING_TEXT%");
        std::string title = Defines().Expand("%UNINSTALL_ENSURE_NOT_RUNNING_TITLE%");
        // A silent run cannot wait for someone to close the game: it does not retry.
        if (ShowBox(nullptr, text, title, MB_OKCANCEL | MB_ICONEXCLAMATION, IDCANCEL) == IDOK) extracted = extract();
    }
    if (!extracted && !extraction.DamagedFile.empty()) {
        // The run ends as one whose payload cannot be read, and takes back the files it wrote;
        // any it could not remove stay listed in the log for the uninstaller.
        RemoveExtractedFiles(extraction.ExtractedFiles);
        ReportDamagedPayload();
    } else if (!extracted) {
        // Not when the player cancelled: that is no failure to write.
        if (!Installer().Aborted) NoteFailure(ExitFileNotWritten);
        extraction.ExtractFailed = true;
    }
    // Also after a failure: the files created before it must be known to the uninstaller.
    for (const std::string& file : extraction.ExtractedFiles) WriteLogLine(LogLine::File, file);
    return extracted;
}

DWORD WINAPI InstallWorkerThread(LPVOID) {
    RunInstallWorker();
    return 0;
}

}  // namespace

void RunInstallWorker() {
    const InstallConfig& config = Config();
    if (!config.PreExec.empty()) RunLog("Running the commands before the install");
    bool ok = RunCommands(config.PreExec);

    std::string logPath = Defines().Expand(config.InstallLog);
    // The log's folder and the folders the players write in, each with the rights of its place.
    const FolderRightsPlan rights = GameFoldersPlan();
    MakeFolders(DirectoryPart(logPath), rights);
    for (const std::string& folder : rights.playerFolders) MakeFolders(folder, rights);
    if (!OpenInstallLog(logPath)) {
        NoteFailure(ExitSetupFailed);
        FatalMessage(SetupText(TextId::InstallLogFailed, {{"path", logPath}}));
        ok = false;
    }
    std::string props = Installer().Workspace + "\\" + Installer().ChosenFiles.props;
    if (!CopyFileW(WidePath(props).c_str(), WidePath(PropsCopyName(logPath)).c_str(), FALSE)) {
        NoteFailure(ExitSetupFailed);
        FatalMessage(SetupText(TextId::PropsCopyFailed));
        ok = false;
    }
    WriteLogHeader(config);

    if (ok) {
        RunLog("Writing the game's files");
        ok = ExtractFiles();
    }
    if (ok) {
        RunLog("Writing the registry values and the Add/Remove Programs entry");
        ok = WriteRegistry(config, Defines(), Extraction().SelectedBytes);
        if (!ok) NoteFailure(ExitSetupFailed);
    }
    if (ok) {
        RunLog("Creating the shortcuts");
        ok = CreateShortcuts(config, Defines(), !Installer().Switches.noIcons);
        if (!ok) NoteFailure(ExitSetupFailed);
    }
    if (ok && !config.PostExec.empty()) {
        RunLog("Running the commands after the install");
        RunCommands(config.PostExec);
    }
    PublishWorkerDone();
}

bool StartInstallWorker() {
    ResetWorkerProgress();
    HANDLE thread = CreateThread(nullptr, 0, InstallWorkerThread, nullptr, 0, nullptr);
    if (!thread) {
        FatalMessage(SetupText(TextId::InstallStartFailed));
        PublishWorkerDone();
        return false;
    }
    CloseHandle(thread);
    return true;
}
