// Removals on the real system.
//
// Links. A tree the log names may hold junctions and symbolic links, planted there or not. On
// Windows a link is marked as a reparse point and removing it (RemoveDirectory, DeleteFile)
// removes the link alone. Wine shows links to folders as reparse points but links to files as
// plain files, and its removal calls act on what a link points to. So before anything in a tree
// is entered or removed, its real path (GetFinalPathNameByHandle) is compared with the path it
// was reached by: an entry whose real path lies elsewhere is a link and is left alone; a reparse
// point that the system can address itself is removed as the link it is.
#include "uninstall/removal_win32.h"

#include <algorithm>

#include "config/paths.h"
#include "text/wide.h"

namespace {

using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

// GetFinalPathNameByHandleW, looked up at run time: Windows XP has neither it nor symbolic links.
// Looked up once before the program starts (a local static would bring the run-time's thread
// library in for its guard, and with it ANSI calls of its own).
const FinalPathFunction FinalPathByHandle = reinterpret_cast<FinalPathFunction>(
    reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));

// The "\\?\" form the system may give a final path in, taken off so that it compares with the
// paths of the log; the UNC form keeps its two leading separators.
std::string WithoutLongPrefix(const std::string& path) {
    if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\" + path.substr(7);
    if (path.compare(0, 4, "\\\\?\\") == 0) return path.substr(4);
    return path;
}

// The real path of path, the link itself rather than what it points to where the system can open
// a link as such; empty when it cannot be opened or the system cannot tell.
std::string FinalPath(const std::string& path) {
    FinalPathFunction finalPath = FinalPathByHandle;
    if (!finalPath) return std::string();
    HANDLE handle = CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::string();
    std::wstring buffer(32768, L'\0');
    DWORD length = finalPath(handle, &buffer[0], DWORD(buffer.size()), 0);
    CloseHandle(handle);
    if (length == 0 || length >= buffer.size()) return std::string();
    return UpperCase(WithoutLongPrefix(Narrow(buffer.substr(0, length))));
}

enum class EntryKind { Missing, File, Folder, Link, LinkToRemove };

// What path is. Link: its real path lies elsewhere (not to be touched); LinkToRemove: a reparse
// point the system addresses itself, removable as a link.
EntryKind Examine(const std::string& path) {
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Missing;
    std::string parent = DirectoryPart(path);
    std::string real = FinalPath(path);
    std::string parentReal = parent.size() > 2 ? FinalPath(parent) : FinalPath(parent + "\\");
    bool sameRealPath = real.empty() || parentReal.empty() ||
                        real == StripTrailingSeparator(parentReal) + "\\" + UpperCase(FileNamePart(path));
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return sameRealPath && !real.empty() ? EntryKind::LinkToRemove : EntryKind::Link;
    if (!sameRealPath) return EntryKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
}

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
    PathVerdict verdict = CheckRemovablePath(WithoutLongPrefix(Narrow(buffer.substr(0, length))), *context.protectedFolders);
    if (verdict == PathVerdict::Allowed) return true;
    context.outcome.leftOver.push_back(path + " (" + PathVerdictText(verdict) + ")");
    return false;
}

void LeaveLinkAlone(RemovalContext& context, const std::string& path) {
    context.outcome.leftOver.push_back(path + " (a link; what it points to was not touched)");
}

void RemoveLink(RemovalContext& context, const std::string& path) {
    const std::wstring widePath = WidePath(path);
    DWORD attributes = GetFileAttributesW(widePath.c_str());
    bool removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(widePath.c_str()) : DeleteFileW(widePath.c_str());
    if (!removed) context.outcome.leftOver.push_back(path);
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

// Deletes a file known to be a plain file.
void DeleteFileAskingWhenInUse(RemovalContext& context, const std::string& path) {
    if (AlreadyLeft(context, path)) return;
    const std::wstring widePath = WidePath(path);
    DWORD attributes = GetFileAttributesW(widePath.c_str());
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(widePath.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    for (int silentTries = 0;; ++silentTries) {
        if (DeleteFileW(widePath.c_str())) return;
        DWORD error = GetLastError();
        if (IsGone(error)) return;
        if (!IsInUse(error)) {
            context.outcome.leftOver.push_back(path);
            return;
        }
        if (context.askRetry ? context.askRetry(path) : silentTries < 2) {
            if (!context.askRetry) Sleep(250);  // a program that is just ending lets go of it
            continue;
        }
        MarkForRestart(context, path);
        return;
    }
}

// Whether something below folder goes at the restart.
bool HoldsMarkedForRestart(const RemovalContext& context, const std::string& folder) {
    return std::any_of(context.outcome.atRestart.begin(), context.outcome.atRestart.end(),
                       [&](const std::string& marked) { return IsAtOrBelow(marked, folder) && !SamePath(marked, folder); });
}

// Removes what is in folder, then folder. True when folder is gone.
bool RemoveFolderContents(RemovalContext& context, const std::string& folder) {
    if (IsKept(*context.plan, folder)) return false;
    bool holdsKeptOrDeferred = false;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        std::vector<std::string> names;
        do {
            std::string name = Narrow(entry.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        for (const std::string& name : names) {
            std::string path = folder + "\\" + name;
            if (path.size() > MaxRemovablePath) {
                context.outcome.leftOver.push_back(path + " (" + PathVerdictText(PathVerdict::TooLong) + ")");
                continue;
            }
            if (IsKept(*context.plan, path) || IsDeferred(context, path)) {
                holdsKeptOrDeferred = true;
                continue;
            }
            switch (Examine(path)) {
            case EntryKind::Missing: break;
            case EntryKind::Link: LeaveLinkAlone(context, path); break;
            case EntryKind::LinkToRemove: RemoveLink(context, path); break;
            case EntryKind::Folder: RemoveFolderContents(context, path); break;
            case EntryKind::File:
                if (context.progress) context.progress(path);
                DeleteFileAskingWhenInUse(context, path);
                break;
            }
        }
    }
    if (RemoveDirectoryW(WidePath(folder).c_str()) || IsGone(GetLastError())) return true;
    if (holdsKeptOrDeferred) return false;
    // A folder whose files go at the restart goes after them (the marks are kept in order).
    if (HoldsMarkedForRestart(context, folder)) {
        MarkForRestart(context, folder);
    } else {
        context.outcome.leftOver.push_back(folder);
    }
    return false;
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
    switch (Examine(path)) {
    case EntryKind::Missing: break;
    case EntryKind::Link: LeaveLinkAlone(context, path); break;
    case EntryKind::LinkToRemove: RemoveLink(context, path); break;
    case EntryKind::Folder: context.outcome.leftOver.push_back(path + " (a folder, not the file installed)"); break;
    case EntryKind::File: DeleteFileAskingWhenInUse(context, path); break;
    }
}

void RemoveFolderTree(RemovalContext& context, const std::string& root) {
    if (!LongFormAllowed(context, root)) return;
    if (context.progress) context.progress(root);
    NoteEmptied(context, root);
    switch (Examine(root)) {
    case EntryKind::Missing: break;
    case EntryKind::Link: LeaveLinkAlone(context, root); break;
    case EntryKind::LinkToRemove: RemoveLink(context, root); break;
    case EntryKind::File: DeleteFileAskingWhenInUse(context, root); break;
    case EntryKind::Folder: RemoveFolderContents(context, root); break;
    }
}

void RemoveEmptiedFolders(RemovalContext& context) {
    // Deepest first, so that a parent is tried after all of its children.
    std::vector<std::string> folders = context.emptiedFolders;
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (std::string folder : folders) {
        while (!folder.empty() && MayRemoveEmptyFolder(*context.plan, folder, *context.protectedFolders)) {
            // A folder already gone was removed with a tree, whose parent is in the list too.
            if (Examine(folder) != EntryKind::Folder) break;
            if (!RemoveDirectoryW(WidePath(folder).c_str())) {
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
