// The installer's page loop. Each pass shows the current page (running its step before and
// after), then moves by the page's result: Next +1, Back -1, Cancel abandons the run. Whenever
// the move lands on License, the free space of the install drive is checked first.
#include "setup/wizard.h"

#include <windows.h>
#include <commctrl.h>

#include "config/language_texts.h"
#include "config/paths.h"
#include "driver/cabinet_extractor.h"
#include "driver/commands.h"
#include "driver/damaged_payload.h"
#include "driver/extraction_state.h"
#include "driver/heading_font.h"
#include "driver/installer_state.h"
#include "driver/messages.h"
#include "driver/page_resources.h"
#include "driver/run_log.h"
#include "driver/workspace.h"
#include "install/directx_version.h"
#include "setup/directx_query.h"
#include "setup/run_language.h"
#include "install/install_log.h"
#include "install/install_worker.h"
#include "install/registry.h"
#include "safety/existing_folder_win32.h"
#include "text/wide.h"
#include "ui/pages.h"

const char* const DirectXPage = "https://www.microsoft.com/en-us/download/details.aspx?id=35";

namespace {

constexpr uint64_t DriveInvalid = ~uint64_t(0);

HBITMAP LoadPicture(const std::string& path) {
    return static_cast<HBITMAP>(LoadImageW(nullptr, WidePath(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// Shows the DirectX message and ends the process when the installed DirectX is older than the
// games need. A failed query lets the run go on.
void DirectXGate(DirectXQuery& query) {
    uint32_t version = 0;
    if (FinishDirectXQuery(query, &version) != 0) return;
    if (version >= RequiredDirectXVersion) return;
    std::string text = Defines().Expand("%DX_UPGRADE_TEXT%");
    std::string title = Defines().Expand("%DX_UPGRADE_TITLE%");
    RunLog("DirectX is older than the game needs");
    if (ShowBox(nullptr, text, title, MB_OKCANCEL, IDCANCEL) == IDOK) ShellOpen(DirectXPage);
    // The process ends here, without the end-of-run steps; the Workspace would stay behind in
    // TMP, so it goes first.
    RemoveTree(Installer().Workspace);
    CloseRunLog(ExitDirectXTooOld);
    ExitProcess(ExitDirectXTooOld);
}

// A props.xml into table; false, with its box, when it cannot be read.
bool LoadProperties(InstallerState& installer, PropertyTable& table, const std::string& path) {
    if (table.Load(path)) return true;
    std::string text = SetupText(TextId::PropertiesError, {{"error", table.ErrorText()}});
    if (!SilentRun()) RunLog("Error: " + text);
    ShowBox(nullptr, text, SetupText(TextId::PropertiesErrorTitle), MB_OK | MB_ICONERROR, IDOK);
    installer.Aborted = true;
    installer.NoAbortPage = true;
    return false;
}

// The configuration, loaded between the Prepare page and the Welcome page, in the language
// chosen first. Returns false when a failure sends the loop straight to its transition.
bool LoadConfiguration(InstallerState& installer, DirectXQuery& query) {
    std::string defaultLanguage;
    if (!ChooseRunLanguage(installer, defaultLanguage)) {
        // Nothing of the package has been shown yet, not even its texts: no Abort page.
        installer.Aborted = true;
        installer.NoAbortPage = true;
        return false;
    }
    const LanguageFiles& files = installer.ChosenFiles;
    PageResources& pages = Pages();
    pages.HeadingFont = CreateHeadingFont(installer.Language);
    pages.LogoBitmap = LoadPicture(installer.ExtractDestination + files.logo);
    pages.ProductBitmap = LoadPicture(installer.ExtractDestination + files.product);
    pages.LargeLogoBitmap = LoadPicture(installer.ExtractDestination + files.largeLogo);
    pages.LargeProductBitmap = LoadPicture(installer.ExtractDestination + files.largeProduct);

    PropertyTable& properties = Properties();
    PropertyTable languageProperties;
    const bool ownTexts = installer.Language != defaultLanguage;
    if (!LoadProperties(installer, properties, installer.Workspace + "\\props.xml")) return false;
    if (ownTexts && !LoadProperties(installer, languageProperties, installer.ExtractDestination + files.props)) return false;
    DefineTable& defines = Defines();
    SetLanguageTexts(defines, installer.Language, properties, ownTexts ? &languageProperties : nullptr);

    InstallConfig& config = Config();
    if (!config.Load(installer.ExtractDestination + "install.xml")) {
        FatalMessage(config.ErrorText());
        return false;
    }
    if (!defines.LoadFile(installer.ExtractDestination + "defines.xml")) {
        FatalMessage(defines.ErrorText());
        return false;
    }
    for (const std::string& text : installer.AttachedDefines) {
        if (!defines.LoadText(text)) {
            FatalMessage(SetupText(TextId::AttachedDefinesError, {{"error", defines.ErrorText()}}));
            break;  // the DirectX gate still runs
        }
    }
    // The command line's folder and group are stored as the Options page stores what the player
    // types, so that a silent run with them installs what the wizard would.
    const SetupSwitches& switches = installer.Switches;
    if (switches.hasDir) defines.Set("InstallPath", StripTrailingSeparator(switches.dir));
    if (switches.hasGroup) defines.Set("InstallGroup", StripTrailingSeparator(switches.group));
    defines.Set("MinDXVer", "3.0");
    // The choice, over any value the package gives the name, for its registry values and commands.
    defines.Set(LanguageDefine, installer.Language);
    DirectXGate(query);
    return true;
}

// Starts the worker that unpacks cfg\ into the Workspace; false when it could not start.
bool StartPrepare(InstallerState& installer) {
    installer.ExtractPrefix = "cfg\\";
    installer.ExtractDestination = installer.Workspace + "\\";
    RunLog("Unpacking the setup files");
    return StartPrepareWorker();
}

int PrepareStep(InstallerState& installer, DirectXQuery& query) {
    StartPrepare(installer);
    int result = ShowPreparePage();
    if (Extraction().ExtractFailed && !installer.Aborted && !ReportDamagedPayload()) {
        FatalMessage(SetupText(TextId::SetupFilesFailed));
    }
    if (installer.Aborted) return result;
    LoadConfiguration(installer, query);
    return result;
}

// What the Install page's worker needs; then the worker is started.
void StartInstall(InstallerState& installer) {
    DefineTable& defines = Defines();
    defines.Set("AppFolder", StripTrailingSeparator(defines.Lookup("ProgramGroup") + "\\" + defines.Lookup("InstallGroup")));
    installer.ExtractPrefix = "files\\";
    // Expanded like every other use of the value: InstallPath may name other variables.
    std::string destination = defines.Expand(defines.Lookup("InstallPath"));
    if (!destination.empty() && !IsPathSeparator(destination.back())) destination += '\\';
    installer.ExtractDestination = destination;
    Extraction().ExtractedFiles.clear();
    RunLog("Installing into " + destination);
    StartInstallWorker();
}

// The install's failure box, once the worker is done.
void FinishInstall(InstallerState& installer) {
    if (Extraction().ExtractFailed && !installer.Aborted) FatalMessage(SetupText(TextId::FilesFailed));
}

int InstallStep(InstallerState& installer) {
    StartInstall(installer);
    int result = ShowInstallPage();
    FinishInstall(installer);
    return result;
}

int LaunchStep() {
    const std::string& runExe = Config().RunExe;
    if (runExe.empty()) return 0;
    int result = ShowLaunchPage();
    if (result == PageDoneAndLaunch) {
        std::string program = Defines().Expand(runExe);
        ShellOpen(program, DirectoryPart(program));
    }
    return result;
}

int RunStep(InstallerState& installer, DirectXQuery& query) {
    switch (installer.PageIndex) {
        case PreparePage: return PrepareStep(installer, query);
        case WelcomePage: {
            int result = ShowWelcomePage();
            ++installer.PageIndex;  // Next therefore lands on License, Change Settings on Options
            return result;
        }
        case OptionsPage: return ShowOptionsPage();
        case LicensePage: return ShowLicensePage();
        case InstallPage: return InstallStep(installer);
        default: return LaunchStep();
    }
}

// Checks the install drive whenever the loop moves to License; a failing check sends the user
// back to Options.
void DiskSpaceGate(InstallerState& installer) {
    std::string root = RootPart(Defines().Expand(Defines().Lookup("InstallPath"))) + "\\";
    uint64_t free = DiskFree(root);
    const bool invalid = free == DriveInvalid;
    if (!invalid && static_cast<int64_t>(free) >= Extraction().SpaceNeeded) return;
    ShowBox(nullptr, SetupText(invalid ? TextId::DriveInvalid : TextId::DriveFull),
            SetupText(invalid ? TextId::DriveInvalidTitle : TextId::DriveFullTitle), MB_OK | MB_ICONERROR, IDOK);
    installer.PageIndex = OptionsPage;
    // A silent run has no Options page to go back to.
    if (SilentRun()) {
        NoteFailure(free == DriveInvalid ? ExitDriveInvalid : ExitDiskFull);
        installer.Aborted = true;
    }
}

// An install folder that exists already is used as it is only when it is no link and no one but
// the administrators may change what it holds: else the game an administrator starts could be
// another user's. Such a folder may be taken over; a link never is. A silent run takes over an
// empty one (nothing in it can be another's) and otherwise ends with its own code.
void InstallFolderGate(InstallerState& installer) {
    const std::string folder = StripTrailingSeparator(Defines().Expand(Defines().Lookup("InstallPath")));
    bool empty = false;
    const ExistingFolder judged = JudgeExistingFolder(folder, empty);
    if (judged == ExistingFolder::Missing || judged == ExistingFolder::Safe) return;
    const bool link = judged == ExistingFolder::Link;
    RunLog("The install folder " + folder + (link ? " is a link or is reached through one" : " may be changed by other users"));
    if (SilentRun()) {
        if (!link && empty && TakeOverFolder(folder)) {
            RunLog("The empty install folder was taken over");
            return;
        }
        NoteFailure(ExitFolderUnsafe);
        installer.Aborted = true;
        return;
    }
    const std::string text = SetupText(link ? TextId::FolderIsLink : TextId::FolderTakeOver, {{"folder", folder}});
    const std::string title = SetupText(TextId::FolderUnsafeTitle);
    if (link) {
        ShowBox(nullptr, text, title, MB_OK | MB_ICONERROR, IDOK);
    } else if (ShowBox(nullptr, text, title, MB_YESNO | MB_ICONWARNING, IDNO) == IDYES) {
        if (TakeOverFolder(folder)) {
            RunLog("The install folder was taken over");
            return;
        }
        RunLog("The install folder could not be taken over");
    }
    installer.PageIndex = OptionsPage;
}

void CreatePageResources() {
    InitCommonControls();
    PageResources& pages = Pages();
    pages.PageBrush = CreateSolidBrush(RGB(218, 218, 218));
    // In the start language until the package's is chosen (LoadConfiguration).
    pages.HeadingFont = CreateHeadingFont(Installer().Language);
}

// Waits for the worker of a step that shows no page.
void WaitForWorker() {
    while (!WorkerDone()) Sleep(20);
}

// The end of every run: the install log's last line, the Workspace removed, the Abort page of an
// interactive run that was abandoned. Returns the exit code.
int EndRun(InstallerState& installer) {
    if (InstallLogIsOpen()) {
        WriteLogLine(LogLine::End);
        RecordInstallLogDigest(InstallLogDigest());
    }
    RemoveTree(installer.Workspace);
    if (installer.Aborted) {
        if (!installer.NoAbortPage && !SilentRun()) ShowAbortPage();
        // A run that ended on a damaged data file keeps the payload's exit code; a silent run
        // that failed gives its failure's.
        if (installer.ExitCode == ExitCompleted && SilentRun()) installer.ExitCode = installer.FailureCode;
        if (installer.ExitCode == ExitCompleted) installer.ExitCode = ExitAbandoned;
    }
    ReleasePageResources();
    return installer.ExitCode;
}

// /SILENT and /VERYSILENT: the pages' steps without their questions. The license counts as
// accepted by the one who runs the installer; the game is not started at the end. Only the
// Install page shows, and with /VERYSILENT not even that.
int RunSilently(InstallerState& installer, DirectXQuery& query) {
    const bool showProgress = installer.Switches.mode == SetupMode::Silent;
    RunLog(showProgress ? "Silent install: only the progress shows" : "Very silent install: no window");
    if (StartPrepare(installer)) WaitForWorker();
    if (Extraction().ExtractFailed && !ReportDamagedPayload()) {
        NoteFailure(ExitPayloadUnreadable);
        FatalMessage(SetupText(TextId::SetupFilesFailed));
    } else if (!LoadConfiguration(installer, query) || installer.Aborted) {
        NoteFailure(ExitSetupFailed);
        installer.Aborted = true;
    }
    if (!installer.Aborted) DiskSpaceGate(installer);
    if (!installer.Aborted) InstallFolderGate(installer);
    if (!installer.Aborted) {
        if (showProgress) {
            CreatePageResources();
            InstallStep(installer);
        } else {
            StartInstall(installer);
            WaitForWorker();
            FinishInstall(installer);
        }
    }
    if (!installer.Aborted) RunLog("Installed");
    return EndRun(installer);
}

}  // namespace

uint64_t DiskFree(const std::string& root) {
    // Every Windows with the wide API has the 64-bit call: no fallback to the old one is needed.
    ULARGE_INTEGER available, total, totalFree;
    if (!GetDiskFreeSpaceExW(Wide(root).c_str(), &available, &total, &totalFree)) return DriveInvalid;
    return available.QuadPart;
}

int RunWizard(DirectXQuery& query) {
    InstallerState& installer = Installer();
    if (SilentRun()) return RunSilently(installer, query);
    CreatePageResources();
    for (;;) {
        int result = RunStep(installer, query);
        if (installer.PageIndex == LaunchPage) break;
        if (result == PageNext) ++installer.PageIndex;
        else if (result == PageBack) --installer.PageIndex;
        else if (result == PageCancel) installer.Aborted = true;
        if (installer.PageIndex == LicensePage) {
            if (installer.Aborted) break;
            DiskSpaceGate(installer);
            if (installer.PageIndex == LicensePage) InstallFolderGate(installer);
        }
        if (installer.Aborted) break;
    }
    return EndRun(installer);
}
