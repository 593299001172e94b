// What an uninstall will do, worked out from the install log before anything is touched: the
// files, values, keys and folder trees to remove, in the order they go, what stays because the
// player keeps their own data, and every entry of the log the removal rules refuse.
//
// Order: the unpacked files, then the shortcuts; the registry values, then the keys with their
// subkeys (the Add/Remove Programs entry among them); the folder trees; then the player's own
// folders and keys when the player asked for them to go. The folders and keys these removals
// leave empty are removed afterwards, by the Win32 side, under the same rules.
//
// Reach: every file and tree lies in the install's scope (log_trust.h), every key to remove too;
// what lies outside is refused. The removal rules are checked as well, as a second fence.
//
// The player's data: a UserDirectory and a UserRegKey hold the player's saves and settings.
// Unless the player says they may go, nothing at or below them is removed, whether the log names
// it as a file, a value, a key or part of a tree (a tree or key holding one is removed around it).
#pragma once

#include <string>
#include <vector>

#include "uninstall/install_log_reader.h"
#include "uninstall/log_trust.h"
#include "uninstall/removal_safety.h"

struct PlannedValue {
    RegistryPath key;
    std::string name;
};

// An entry of the log that is left alone, and why.
struct RefusedEntry {
    std::string entry;
    std::string reason;
};

struct UndoPlan {
    std::string installName;
    std::vector<std::string> files;        // unpacked files, then shortcuts; each once
    std::vector<PlannedValue> values;
    std::vector<RegistryPath> keys;        // removed with their subkeys
    std::vector<std::string> trees;        // removed with everything in them
    std::vector<SplitPath> keptFolders;    // the player's folders that stay: never entered
    std::vector<RegistryPath> keptKeys;    // the player's keys that stay
    std::vector<RefusedEntry> refused;
    RemovalScope scope;                    // how far removals reach, empty folders and keys too
    bool hasUserData = false;              // the log names a UserDirectory or UserRegKey
    bool removesUserData = false;

    size_t Steps() const { return files.size() + values.size() + keys.size() + trees.size(); }
};

UndoPlan PlanUndo(const InstallLogContents& log, bool removeUserData, const ProtectedFolders& protectedFolders,
                  const RemovalScope& scope);
UndoPlan PlanUndo(const InstallLogContents& log, bool removeUserData, const SplitProtectedFolders& protectedFolders,
                  const RemovalScope& scope);

// Whether path lies in a folder the plan keeps; whether key lies in a key the plan keeps.
bool IsKept(const UndoPlan& plan, const std::string& path);
bool IsKept(const UndoPlan& plan, const SplitPath& path);
bool IsKept(const UndoPlan& plan, const RegistryPath& key);

// Whether a folder that removals left empty may go too: it lies in the plan's scope or holds
// part of it (the folders above the install folder), the removal rules allow it and the plan
// does not keep it. The same for an empty key, which must lie in the scope.
bool MayRemoveEmptyFolder(const UndoPlan& plan, const std::string& folder, const ProtectedFolders& protectedFolders);
bool MayRemoveEmptyKey(const UndoPlan& plan, const RegistryPath& key);
