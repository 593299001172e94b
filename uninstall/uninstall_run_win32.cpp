// The uninstall run.
#include "uninstall/uninstall_run_win32.h"

#include <windows.h>

#include "config/paths.h"
#include "install/install_log.h"
#include "text/wide.h"
#include "text/window_text.h"
#include "uninstall/exit_codes.h"
#include "uninstall/handoff_win32.h"
#include "uninstall/install_log_reader.h"
#include "uninstall/install_record_win32.h"
#include "uninstall/log_trust.h"
#include "uninstall/protected_folders_win32.h"
#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_page_win32.h"
#include "uninstall/undo_plan.h"

namespace {

// How long the copy waits for the first process to end before it leaves the program's file to
// the restart.
constexpr DWORD FirstProcessEndMs = 60000;

bool Ask(const UninstallTexts& texts, const std::string& question) {
    // MB_DEFBUTTON2 makes No the default, so Enter alone does not confirm; anything but Yes counts
    // as no.
    return MessageBoxUtf8(nullptr, question, texts.title,
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SETFOREGROUND) == IDYES;
}

std::string ReportList(const std::string& heading, const std::vector<std::string>& items) {
    // An empty group gives no text at all, heading included.
    if (items.empty()) return std::string();
    // CRLF line ends, an indent of four spaces per item and a blank line after each group.
    std::string text = heading + "\r\n";
    for (const std::string& item : items) text += "    " + item + "\r\n";
    return text + "\r\n";
}

std::string Report(const UninstallTexts& texts, const RemovalOutcome& outcome, const UndoPlan& plan) {
    std::vector<std::string> refused;
    for (const RefusedEntry& entry : plan.refused) refused.push_back(entry.entry + " (" + entry.reason + ")");
    // What stays comes first, then what goes at the restart, then what was refused; an empty
    // result hides the report on the page.
    return ReportList(texts.leftOver, outcome.leftOver) + ReportList(texts.atRestart, outcome.atRestart) +
           ReportList(texts.refused, refused);
}

// Carries out the plan, step by step, on the page when there is one.
void CarryOut(const UndoPlan& plan, RemovalContext& context, UninstallPage& page) {
    // Each planned item advances the bar once after its removal, so the advances match
    // plan.Steps(): a whole tree counts as one step however much it holds.
    auto step = [&](auto&& remove) {
        remove();
        AdvanceStep(page);
    };
    for (const std::string& file : plan.files) step([&] { RemoveOneFile(context, file); });
    for (const PlannedValue& value : plan.values) step([&] { RemoveRegistryValue(context, value); });
    for (const RegistryPath& key : plan.keys) step([&] { RemoveRegistryKey(context, key); });
    for (const std::string& tree : plan.trees) step([&] { RemoveFolderTree(context, tree); });
}

}  // namespace

int RunUninstall(const UninstallArguments& arguments, const std::string& deferredProgram, bool removeOwnFileAtRestart) {
    const bool silent = arguments.silent;
    auto finish = [&](int code) {
        // The zero makes the handed-off copy report without waiting for the first process to end,
        // unlike the report at the end.
        if (arguments.handedOff) ReportToFirstProcess(arguments, code, 0);
        return code;
    };
    InstallLogContents log;
    std::string error;
    LogFileStatus status = ReadInstallLogFile(arguments.logPath, log, error);
    // Loaded before the status is checked so that the log error box already uses the props copy
    // and whatever name and language the read left.
    UninstallTexts texts = LoadUninstallTexts(PropsCopyName(arguments.logPath), log.installName, log.language);
    if (status != LogFileStatus::Read) {
        if (!silent) MessageBoxUtf8(nullptr, texts.logError + "\n\n" + error, texts.title, MB_OK | MB_ICONERROR);
        // A file that is not a log and a log that cannot be read give different exit codes.
        return finish(status == LogFileStatus::NotALog ? ExitNotALog : ExitLogUnreadable);
    }
    // Every uninstall is checked, elevated or not: the entry is written only by the elevated
    // installer, and a run that cannot tell a changed log from a good one must not go on.
    InstallRecord record = ReadInstallRecord(log.installName, arguments.logPath);
    LogTrust trust = CheckLogTrust(record, arguments.logPath, log);
    if (!MayUninstall(trust)) {
        if (!silent) MessageBoxUtf8(nullptr, texts.logError + "\n\n" + LogTrustText(trust), texts.title, MB_OK | MB_ICONERROR);
        return finish(ExitLogNotTrusted);
    }
    // With /S there is no confirmation and removeUserData stays false, so a silent run always
    // keeps the player's data.
    if (!silent && !Ask(texts, texts.confirm)) return finish(ExitDeclined);
    bool removeUserData = false;
    // The question is asked only when the log names a UserDirectory or UserRegKey.
    if (!silent && (!log.userDirectories.empty() || !log.userRegKeys.empty())) removeUserData = Ask(texts, texts.userData);

    ProtectedFolders protectedFolders = FindProtectedFolders();
    SplitProtectedFolders splitFolders = SplitFolders(protectedFolders);
    UndoPlan plan = PlanUndo(log, removeUserData, splitFolders,
                             ScopeOfInstall(log, record, trust, arguments.logPath, splitFolders));
    UninstallPage page;
    // A silent run leaves page.window null; a failed open does the same, since its result is not
    // checked.
    if (!silent) OpenUninstallPage(page, texts, plan.Steps());
    RemovalContext context;
    context.plan = &plan;
    context.protectedFolders = &protectedFolders;
    // The uninstaller's own file is in use, so the tree walks must pass it over.
    context.deferred.push_back(deferredProgram);
    // Set even when silent: without a window ShowCurrentItem returns at once.
    context.progress = [&](const std::string& item) { ShowCurrentItem(page, item); };
    if (!silent) {
        context.askRetry = [&](const std::string& path) {
            // The retry box is owned by the page window, which is null when there is no page.
            return MessageBoxUtf8(page.window, path + "\n\n" + texts.fileInUse, texts.title,
                                  MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
        };
    }
    CarryOut(plan, context, page);
    // The log and the texts beside it were for this run only.
    RemoveOneFile(context, arguments.logPath);
    RemoveOneFile(context, PropsCopyName(arguments.logPath));
    // Recorded in atRestart only when the mark succeeded, so it shows in the report and counts in
    // the exit code.
    if (removeOwnFileAtRestart && MoveFileExW(WidePath(deferredProgram).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        context.outcome.atRestart.push_back(deferredProgram);
    }
    // Runs after every removal, the log and the props copy included, so that folders emptied by
    // any of them are tried.
    RemoveEmptiedFolders(context);
    RemoveEmptiedKeys(context);

    // The code comes from the counts alone and is fixed before the page closes; the removals after
    // the handoff do not change it.
    int code = FinishedExitCode(context.outcome.atRestart.size(), plan.refused.size(), context.outcome.leftOver.size());
    ShowReportUntilClosed(page, texts.done, Report(texts, context.outcome, plan));
    if (!arguments.handedOff) return code;
    // The first process ends with the result; then its file can go, and the folders it held.
    bool firstEnded = ReportToFirstProcess(arguments, code, FirstProcessEndMs);
    // The program file is no longer passed over, no box may appear after the page has gone, and
    // there is no page left to name items on.
    context.deferred.clear();
    context.askRetry = nullptr;
    context.progress = nullptr;
    if (firstEnded) {
        // Without askRetry a file still in use is marked for the restart by RemoveOneFile itself.
        RemoveOneFile(context, deferredProgram);
    } else if (MoveFileExW(WidePath(deferredProgram).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        context.outcome.atRestart.push_back(deferredProgram);
    }
    // A second pass, now that the program file may be gone, so that the folders it held can go.
    RemoveEmptiedFolders(context);
    return code;
}
