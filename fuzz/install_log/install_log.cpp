// Fuzz target: the uninstaller's log reader and planner on any text, as a log any program could
// have written. Properties: no crash, no read outside the input; whatever the log says, the plan
// removes only paths and keys the removal rules allow and the install's reach holds, each once, and with the player's data
// kept nothing at or below a UserDirectory or UserRegKey.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "config/paths.h"
#include "uninstall/install_log_reader.h"
#include "uninstall/undo_plan.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool Removable(const std::string& path, const SplitProtectedFolders& folders) {
    SplitPath split;
    return CheckRemovablePath(path, folders, split) == PathVerdict::Allowed;
}

bool Reached(const UndoPlan& plan, const std::string& path) {
    SplitPath split;
    PathVerdict ignored;
    return SplitFullPath(path, split, ignored) && InScope(plan.scope, split);
}

void CheckPlan(const UndoPlan& plan, const SplitProtectedFolders& folders) {
    std::set<std::string> files;
    for (const std::string& file : plan.files) {
        Check(Removable(file, folders));
        Check(Reached(plan, file));
        Check(files.insert(UpperCase(file)).second);
        Check(!IsKept(plan, file));
    }
    for (const std::string& tree : plan.trees) {
        Check(Removable(tree, folders));
        Check(Reached(plan, tree));
        Check(!IsKept(plan, tree));
    }
    for (const RegistryPath& key : plan.keys) {
        Check(CheckRemovableKey(key, plan.installName) == KeyVerdict::Allowed);
        Check(InScope(plan.scope, key));
        Check(!IsKept(plan, key));
    }
    for (const PlannedValue& value : plan.values) Check(CheckRemovableKey(value.key, plan.installName) == KeyVerdict::Allowed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    InstallLogContents log;
    ReadInstallLog(text, log);
    static const ProtectedFolders folders = {
        {"C:\\Windows"}, {"C:\\Program Files", "C:\\Users\\player", "C:\\Users\\player\\Desktop"}};
    static const SplitProtectedFolders splitFolders = SplitFolders(folders);
    // The reach of a verified log: its shortcuts and created keys count, whatever they name.
    InstallRecord record;
    record.found = true;
    record.installFolder = "C:\\Games\\Zel";
    record.startMenuGroup = "C:\\Menu\\Zel";
    for (LogTrust trust : {LogTrust::Verified, LogTrust::Unrecorded}) {
        RemovalScope scope = ScopeOfInstall(log, record, trust, "C:\\Games\\Zel\\install.log", splitFolders);
        for (bool removeUserData : {false, true}) CheckPlan(PlanUndo(log, removeUserData, splitFolders, scope), splitFolders);
    }
    return 0;
}
