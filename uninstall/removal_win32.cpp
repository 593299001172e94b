// Removals on the real system.
//
// Links. A tree the log names may hold junctions and symbolic links, planted there or not, and
// a link may stand above a path the log names. Every file and folder is reached by the link-safe
// walk (safety/link_safe_walk.h): each folder on the way is opened as itself, held, and judged
// by its kind and its whole final path; each entry is opened as itself and deleted through that
// handle. A link inside a tree is never entered: it stays, with what it points to, and is
// listed; a link where the log names a file the install made goes as the link itself.
#include "uninstall/removal_win32.h"

#include <algorithm>

#include "config/paths.h"
#include "safety/file_layer_win32.h"
#include "safety/link_safe_walk.h"
#include "text/wide.h"

namespace {

bool SamePath(const std::string& a, const std::string& b) { return IsAtOrBelow(a, b) && IsAtOrBelow(b, a); }

bool IsDeferred(const RemovalContext& context, const std::string& path) {
    return std::any_of(context.deferred.begin(), context.deferred.end(),
                       [&](const std::string& deferred) { return SamePath(path, deferred); });
}

bool IsInUse(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

void MarkForRestart(RemovalContext& context, const std::string& path) {
    if (MoveFileExW(WidePath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        context.outcome.atRestart.push_back(path);
    } else {
        context.outcome.leftOver.push_back(path);
    }
}

void NoteEmptied(RemovalContext& context, const std::string& path) {
    std::string parent = DirectoryPart(path);
    if (!parent.empty()) context.emptiedFolders.push_back(parent);
}

// The long form of a path (8.3 names such as PROGRA~1 written out), checked again by the removal
// rules, which compare names. False when the long form is refused.
bool LongFormAllowed(RemovalContext& context, const std::string& path) {
    std::wstring buffer(32768, L'\0');
    DWORD length = GetLongPathNameW(WidePath(path).c_str(), &buffer[0], DWORD(buffer.size()));
    if (length == 0 || length >= buffer.size()) return true;  // missing: nothing to harm
    PathVerdict verdict = CheckRemovablePath(WithoutLongPathPrefix(Narrow(buffer.substr(0, length))), *context.protectedFolders);
    if (verdict == PathVerdict::Allowed) return true;
    context.outcome.leftOver.push_back(path + " (" + PathVerdictText(verdict) + ")");
    return false;
}

void Leave(RemovalContext& context, const std::string& path, WalkResult why) {
    context.outcome.leftOver.push_back(path + " (" + WalkResultText(why) + ")");
}

// Whether the file was dealt with already (a tree holding a file the log also names): it is
// neither asked about nor marked twice.
bool AlreadyLeft(const RemovalContext& context, const std::string& path) {
    for (const std::vector<std::string>* list : {&context.outcome.atRestart, &context.outcome.leftOver}) {
        if (std::any_of(list->begin(), list->end(), [&](const std::string& left) { return SamePath(path, left); })) {
            return true;
        }
    }
    return false;
}

// Deletes a plain file through file, a handle the walk opened to remove it (NoFileHandle: it
// could not be opened, and is opened again). A file in use is offered for retry; a file still in
// use is marked for removal at the restart. True when it is gone.
bool DeleteFileAskingWhenInUse(RemovalContext& context, FolderChain& folders, const std::string& path, FileHandle file) {
    FileLayer& layer = folders.layer;
    if (AlreadyLeft(context, path)) {
        if (file != NoFileHandle) layer.Close(file);
        return false;
    }
    for (int silentTries = 0;; ++silentTries) {
        DWORD error = ERROR_SUCCESS;
        if (file == NoFileHandle) {
            EntryFacts facts;
            WalkResult opened = OpenToRemove(folders, path, file, facts);
            if (opened == WalkResult::Missing) return true;
            if (opened == WalkResult::Refused) error = GetLastError();
            if (opened == WalkResult::Reached && facts.kind != EntryKind::File) {
                layer.Close(file);  // something else took its place meanwhile
                opened = facts.kind == EntryKind::Link ? WalkResult::Link : WalkResult::NotAFile;
            }
            if (opened != WalkResult::Reached && opened != WalkResult::Refused) {
                Leave(context, path, opened);
                return false;
            }
        }
        if (file != NoFileHandle) {
            bool deleted = layer.Delete(file);
            error = deleted ? ERROR_SUCCESS : GetLastError();
            layer.Close(file);
            file = NoFileHandle;
            if (deleted) return true;
        }
        if (IsGone(error)) return true;
        if (!IsInUse(error)) {
            context.outcome.leftOver.push_back(path);
            return false;
        }
        if (context.askRetry ? context.askRetry(path) : silentTries < 2) {
            if (!context.askRetry) Sleep(250);  // a program that is just ending lets go of it
            continue;
        }
        MarkForRestart(context, path);
        return false;
    }
}

// Whether something below folder goes at the restart.
bool HoldsMarkedForRestart(const RemovalContext& context, const std::string& folder) {
    return std::any_of(context.outcome.atRestart.begin(), context.outcome.atRestart.end(),
                       [&](const std::string& marked) { return IsAtOrBelow(marked, folder) && !SamePath(marked, folder); });
}

// Removes the tree at root (not kept by the plan), as far as the plan and the files in use let.
void RemoveTreeKeepingToThePlan(RemovalContext& context, FolderChain& folders, const std::string& root) {
    if (IsKept(*context.plan, root)) return;
    TreeRemoval removal;
    removal.visit = [&](const std::string& path) {
        if (path.size() > MaxRemovablePath) {
            context.outcome.leftOver.push_back(path + " (" + PathVerdictText(PathVerdict::TooLong) + ")");
            return TreeVisit::Skip;
        }
        return IsKept(*context.plan, path) || IsDeferred(context, path) ? TreeVisit::Keep : TreeVisit::Enter;
    };
    removal.removeFile = [&](const std::string& path, FileHandle file) {
        if (context.progress) context.progress(path);
        return DeleteFileAskingWhenInUse(context, folders, path, file);
    };
    removal.leave = [&](const std::string& path, WalkResult why) { Leave(context, path, why); };
    removal.folderStays = [&](const std::string& folder, bool holdsKept) {
        if (holdsKept) return;
        // A folder whose files go at the restart goes after them (the marks are kept in order).
        if (HoldsMarkedForRestart(context, folder)) {
            MarkForRestart(context, folder);
        } else {
            context.outcome.leftOver.push_back(folder);
        }
    };
    RemoveTree(folders, root, removal);
}

HKEY RootKey(const RegistryPath& key) {
    return key.root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

RegistryPath ParentKey(RegistryPath key) {
    if (!key.names.empty()) key.names.pop_back();
    return key;
}

// Deletes the subkey name of parent (whose path is path) with its subkeys, keeping what the plan
// keeps. True when the key is gone.
bool DeleteKeyTree(RemovalContext& context, HKEY parent, const std::string& name, const RegistryPath& path) {
    if (IsKept(*context.plan, path)) return false;
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(parent, Wide(name).c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return true;
    if (opened != ERROR_SUCCESS) {
        context.outcome.leftOver.push_back(KeyText(path));
        return false;
    }
    std::vector<std::string> subkeys;
    wchar_t subkey[256];  // a key name has at most 255 UTF-16 units
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.push_back(Narrow(std::wstring_view(subkey, length)));
    }
    bool allGone = true;
    for (const std::string& child : subkeys) {
        RegistryPath childPath = path;
        childPath.names.push_back(child);
        allGone = DeleteKeyTree(context, key, child, childPath) && allGone;
    }
    RegCloseKey(key);
    if (!allGone) return false;  // holds a kept key, or a key that could not go (listed)
    LONG deleted = RegDeleteKeyW(parent, Wide(name).c_str());
    if (deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) return true;
    context.outcome.leftOver.push_back(KeyText(path));
    return false;
}

}  // namespace

void RemoveOneFile(RemovalContext& context, const std::string& path) {
    if (IsDeferred(context, path) || !LongFormAllowed(context, path)) return;
    if (context.progress) context.progress(path);
    NoteEmptied(context, path);
    FolderChain folders(SystemFileLayer());
    FileHandle file = NoFileHandle;
    EntryFacts facts;
    WalkResult opened = OpenToRemove(folders, path, file, facts);
    if (opened == WalkResult::Missing) return;
    if (opened == WalkResult::Refused) {
        DeleteFileAskingWhenInUse(context, folders, path, NoFileHandle);
    } else if (opened != WalkResult::Reached) {
        Leave(context, path, opened);
    } else if (facts.kind == EntryKind::File) {
        DeleteFileAskingWhenInUse(context, folders, path, file);
    } else if (facts.kind == EntryKind::Link) {
        // The log names it as a file the install made: the link goes, what it points to stays.
        if (!folders.layer.Delete(file)) context.outcome.leftOver.push_back(path);
        folders.layer.Close(file);
    } else {
        folders.layer.Close(file);
        context.outcome.leftOver.push_back(path + " (a folder, not the file installed)");
    }
}

void RemoveFolderTree(RemovalContext& context, const std::string& root) {
    if (!LongFormAllowed(context, root)) return;
    if (context.progress) context.progress(root);
    NoteEmptied(context, root);
    FolderChain folders(SystemFileLayer());
    RemoveTreeKeepingToThePlan(context, folders, root);
}

void RemoveEmptiedFolders(RemovalContext& context) {
    // Deepest first, so that a parent is tried after all of its children.
    std::vector<std::string> folders = context.emptiedFolders;
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    FolderChain chain(SystemFileLayer());
    for (std::string folder : folders) {
        while (!folder.empty() && MayRemoveEmptyFolder(*context.plan, folder, *context.protectedFolders)) {
            // A folder already gone was removed with a tree, whose parent is in the list too.
            FileHandle handle = NoFileHandle;
            EntryFacts facts;
            if (OpenToRemove(chain, folder, handle, facts) != WalkResult::Reached) break;
            bool isFolder = facts.kind == EntryKind::Folder;
            bool removed = isFolder && chain.layer.Delete(handle);
            chain.layer.Close(handle);
            if (!isFolder) break;
            if (!removed) {
                // Not empty: it goes at the restart after what it holds, or it stays.
                if (!HoldsMarkedForRestart(context, folder) || AlreadyLeft(context, folder)) break;
                MarkForRestart(context, folder);
            }
            folder = DirectoryPart(folder);
        }
    }
}

void RemoveRegistryValue(RemovalContext& context, const PlannedValue& value) {
    if (context.progress) context.progress(KeyText(value.key) + "\\" + value.name);
    context.emptiedKeys.push_back(value.key);
    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(RootKey(value.key), Wide(JoinKeyPath(value.key)).c_str(), 0, KEY_SET_VALUE, &key);
    if (opened == ERROR_FILE_NOT_FOUND) return;
    LONG deleted = opened == ERROR_SUCCESS ? RegDeleteValueW(key, Wide(value.name).c_str()) : opened;
    if (key) RegCloseKey(key);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) {
        context.outcome.leftOver.push_back(KeyText(value.key) + " : " + value.name);
    }
}

void RemoveRegistryKey(RemovalContext& context, const RegistryPath& key) {
    if (key.names.empty()) return;
    if (context.progress) context.progress(KeyText(key));
    RegistryPath parent = ParentKey(key);
    context.emptiedKeys.push_back(parent);
    HKEY parentKey = nullptr;
    LONG opened = parent.names.empty()
                      ? RegOpenKeyExW(RootKey(key), nullptr, 0, KEY_ENUMERATE_SUB_KEYS, &parentKey)
                      : RegOpenKeyExW(RootKey(key), Wide(JoinKeyPath(parent)).c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &parentKey);
    if (opened == ERROR_FILE_NOT_FOUND) return;
    if (opened != ERROR_SUCCESS) {
        context.outcome.leftOver.push_back(KeyText(key));
        return;
    }
    DeleteKeyTree(context, parentKey, key.names.back(), key);
    RegCloseKey(parentKey);
}

void RemoveEmptiedKeys(RemovalContext& context) {
    std::vector<RegistryPath> keys = context.emptiedKeys;
    std::sort(keys.begin(), keys.end(),
              [](const RegistryPath& a, const RegistryPath& b) { return a.names.size() > b.names.size(); });
    for (RegistryPath key : keys) {
        while (!key.names.empty() && MayRemoveEmptyKey(*context.plan, key)) {
            HKEY open = nullptr;
            // A key already gone was removed with its tree, whose parent is in the list too.
            if (RegOpenKeyExW(RootKey(key), Wide(JoinKeyPath(key)).c_str(), 0, KEY_QUERY_VALUE, &open) != ERROR_SUCCESS) break;
            DWORD subkeys = 0, values = 0;
            LONG queried = RegQueryInfoKeyW(open, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr);
            RegCloseKey(open);
            if (queried != ERROR_SUCCESS || subkeys != 0 || values != 0) break;
            if (RegDeleteKeyW(RootKey(key), Wide(JoinKeyPath(key)).c_str()) != ERROR_SUCCESS) break;
            key = ParentKey(key);
        }
    }
}
