// Removing one file, one folder tree, one registry value or key tree, and the folders and keys
// that removals leave empty: the Win32 side of an uninstall. Which paths and keys may go was
// decided by the plan (undo_plan.h); these functions keep to it while they walk (never entering
// what the plan keeps, never following a link out of a tree).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "uninstall/undo_plan.h"

// What happened to the things a removal could not finish.
struct RemovalOutcome {
    std::vector<std::string> atRestart;  // marked for removal when Windows restarts
    std::vector<std::string> leftOver;   // neither removed nor marked
};

// Asked when a file is in use: true to try again, false to skip it (it is then marked for
// removal at the restart).
using InUseQuestion = std::function<bool(const std::string& path)>;
// Told the path of each file or folder before it is removed, for the progress page.
using RemovalProgress = std::function<void(const std::string& path)>;

struct RemovalContext {
    const UndoPlan* plan = nullptr;
    const ProtectedFolders* protectedFolders = nullptr;
    InUseQuestion askRetry;      // null: skip at once (/S)
    RemovalProgress progress;    // may be null
    std::vector<std::string> deferred;  // files removed later by the caller (the running program)
    RemovalOutcome outcome;
    std::vector<std::string> emptiedFolders;  // folders that held something removed
    std::vector<RegistryPath> emptiedKeys;    // keys that held something removed
};

// Removes a file (a read-only one too). A missing file counts as removed. A file in use is
// offered for retry; a file still in use is marked for removal at the restart.
void RemoveOneFile(RemovalContext& context, const std::string& path);

// Removes the folder tree at root, except what the plan keeps and the deferred files. Links
// (junctions and symbolic links) inside are removed as links; what they point to is not touched.
void RemoveFolderTree(RemovalContext& context, const std::string& root);

// Removes the folders in emptiedFolders that are empty, and then each parent they leave empty,
// as far as the plan and the removal rules allow.
void RemoveEmptiedFolders(RemovalContext& context);

// Deletes a value; a missing value or key counts as removed.
void RemoveRegistryValue(RemovalContext& context, const PlannedValue& value);
// Deletes a key with its subkeys, except the subkeys the plan keeps.
void RemoveRegistryKey(RemovalContext& context, const RegistryPath& key);
// Deletes the keys in emptiedKeys that hold no value and no subkey, and each parent they leave
// so, as far as the plan and the removal rules allow.
void RemoveEmptiedKeys(RemovalContext& context);
