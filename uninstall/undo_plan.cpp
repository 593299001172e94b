// Planning an uninstall from its log.
#include "uninstall/undo_plan.h"

#include <set>
#include <utility>

#include "config/paths.h"

namespace {

// Each reason is stored as text in a RefusedEntry; the run prints it after the refused entry in
// the report, as "entry (reason)".
constexpr char OutsideFolders[] = "outside the folders of the install";
constexpr char NotCreatedKey[] = "not a key the install created";

// The entry is recorded as the log wrote it, not in its normalized form, so the report shows the
// player what the log said.
void Refuse(UndoPlan& plan, const std::string& entry, const char* reason) { plan.refused.push_back({entry, reason}); }

// Adds path to list unless it was there already (case-insensitively: the same file on Windows)
// or the rules refuse it.
void AddPath(UndoPlan& plan, std::vector<std::string>& list, std::set<std::string>& seen, const std::string& path,
             const SplitProtectedFolders& protectedFolders) {
    SplitPath split;
    // CheckRemovablePath both judges the path and fills split, which every later check here uses;
    // a refused path never reaches the scope check.
    PathVerdict verdict = CheckRemovablePath(path, protectedFolders, split);
    if (verdict != PathVerdict::Allowed) {
        Refuse(plan, path, PathVerdictText(verdict));
        return;
    }
    if (!InScope(plan.scope, split)) {
        Refuse(plan, path, OutsideFolders);
        return;
    }
    // The normalized form goes into the list, and its upper-case form is the duplicate key:
    // "C:\Game\a.txt" and "c:\game\A.TXT" give one entry.
    std::string normal = JoinPath(split);
    // A kept path is skipped without being refused, so it is not in the report; it still enters
    // seen, so a second spelling of it is skipped too.
    if (!seen.insert(UpperCase(normal)).second || IsKept(plan, split)) return;
    list.push_back(std::move(normal));
}

// A key to remove whole must also be one the install created; a value only passes the rules.
bool AddKey(UndoPlan& plan, const std::string& keyText, RegistryPath& key, bool wholeKey) {
    // A refused duplicate is checked again and refused again, because the rules run before any
    // duplicate check in the callers.
    KeyVerdict verdict = CheckRemovableKey(keyText, plan.installName, key);
    if (verdict != KeyVerdict::Allowed) {
        Refuse(plan, keyText, KeyVerdictText(verdict));
        return false;
    }
    if (wholeKey && !InScope(plan.scope, key)) {
        Refuse(plan, keyText, NotCreatedKey);
        return false;
    }
    // False for a kept key is a silent skip, like a kept path: the caller neither plans nor
    // refuses it.
    return !IsKept(plan, key);
}

}  // namespace

UndoPlan PlanUndo(const InstallLogContents& log, bool removeUserData, const ProtectedFolders& protectedFolders,
                  const RemovalScope& scope) {
    // Splits the protected folders once and plans with the split form.
    return PlanUndo(log, removeUserData, SplitFolders(protectedFolders), scope);
}

UndoPlan PlanUndo(const InstallLogContents& log, bool removeUserData, const SplitProtectedFolders& protectedFolders,
                  const RemovalScope& scope) {
    UndoPlan plan;
    plan.scope = scope;
    plan.installName = log.installName;
    // Set from the log whatever the player chose, unlike keptFolders and keptKeys, which are
    // filled only when the data stays.
    plan.hasUserData = !log.userDirectories.empty() || !log.userRegKeys.empty();
    plan.removesUserData = removeUserData;
    if (!removeUserData) {
        // Kept folders and keys are only ever left alone, so even a refused one may stand here.
        for (const std::string& folder : log.userDirectories) {
            SplitPath split;
            PathVerdict verdict;
            // A folder that cannot be split is dropped; the verdict is not used.
            if (SplitFullPath(folder, split, verdict)) plan.keptFolders.push_back(std::move(split));
        }
        for (const std::string& keyText : log.userRegKeys) {
            RegistryPath key;
            if (SplitRegistryPath(keyText, key)) plan.keptKeys.push_back(key);
        }
    }

    // Files and shortcuts share seenFiles, so a shortcut the log also names as a file is planned
    // once; trees have their own set.
    std::set<std::string> seenFiles, seenTrees;
    for (const std::vector<std::string>* list : {&log.files, &log.shortcuts}) {
        for (const std::string& path : *list) AddPath(plan, plan.files, seenFiles, path, protectedFolders);
    }
    std::set<std::string> seenValues;
    for (const LoggedRegValue& value : log.regValues) {
        RegistryPath key;
        if (!AddKey(plan, value.key, key, false)) continue;
        // The duplicate key joins key text and value name with a newline and compares both
        // case-insensitively.
        if (seenValues.insert(UpperCase(KeyText(key) + "\n" + value.name)).second) plan.values.push_back({key, value.name});
    }
    std::set<std::string> seenKeys;
    std::vector<std::string> keyTexts = log.uninstallDelRegKeys;
    // The player's keys are appended after the logged keys, so they come last; keptKeys is empty
    // in this case, so none of them is skipped as kept.
    if (removeUserData) keyTexts.insert(keyTexts.end(), log.userRegKeys.begin(), log.userRegKeys.end());
    for (const std::string& keyText : keyTexts) {
        RegistryPath key;
        if (AddKey(plan, keyText, key, true) && seenKeys.insert(UpperCase(KeyText(key))).second) plan.keys.push_back(key);
    }
    std::vector<std::string> trees = log.uninstallDeltrees;
    // The player's folders come after the logged trees for the same reason.
    if (removeUserData) trees.insert(trees.end(), log.userDirectories.begin(), log.userDirectories.end());
    for (const std::string& tree : trees) AddPath(plan, plan.trees, seenTrees, tree, protectedFolders);
    return plan;
}

bool IsKept(const UndoPlan& plan, const std::string& path) {
    SplitPath split;
    PathVerdict ignored;
    // A path that cannot be split counts as not kept.
    return SplitFullPath(path, split, ignored) && IsKept(plan, split);
}

bool IsKept(const UndoPlan& plan, const SplitPath& path) {
    for (const SplitPath& folder : plan.keptFolders) {
        // IsAtOrBelow counts the kept folder itself, not only what lies under it.
        if (IsAtOrBelow(path, folder)) return true;
    }
    return false;
}

bool IsKept(const UndoPlan& plan, const RegistryPath& key) {
    for (const RegistryPath& kept : plan.keptKeys) {
        if (IsAtOrBelow(key, kept)) return true;
    }
    return false;
}

bool MayRemoveEmptyFolder(const UndoPlan& plan, const std::string& folder, const ProtectedFolders& protectedFolders) {
    SplitPath split;
    // SplitFolders runs on every call, once for each emptied folder tried.
    return CheckRemovablePath(folder, SplitFolders(protectedFolders), split) == PathVerdict::Allowed &&
           (InScope(plan.scope, split) || HoldsReach(plan.scope, split)) && !IsKept(plan, split);
}

bool MayRemoveEmptyKey(const UndoPlan& plan, const RegistryPath& key) {
    // Keys have no HoldsReach test, so an empty key above the scope stays.
    return CheckRemovableKey(key, plan.installName) == KeyVerdict::Allowed && InScope(plan.scope, key) &&
           !IsKept(plan, key);
}
