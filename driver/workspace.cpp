// Making and removing the Workspace.
#include "driver/workspace.h"

#include <windows.h>

#include "config/paths.h"
#include "driver/run_log.h"
#include "safety/folder_rights.h"
#include "safety/folder_security_win32.h"
#include "safety/fresh_folder_win32.h"
#include "text/wide.h"

namespace {

// Longest Workspace name: Workspace + "\files.cab", the name the messages give, must still fit
// the 255-byte path buffers (the Workspace once held a copy of the cabinet under that name).
constexpr size_t MaxWorkspaceLength = 255 - 10;
// The prefix handed to CreateFreshFolder; the random part of each name follows it.
constexpr char WorkspacePrefix[] = "zelcfg";
// sizeof counts the prefix's terminating zero, hence the minus one: the six letters plus
// FreshNameDigits, so 38 when that is 32.
constexpr size_t WorkspaceNameLength = sizeof WorkspacePrefix - 1 + FreshNameDigits;

// False as well when the attributes cannot be read, for instance when nothing has that name.
bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Tries TMP as written, then TMP with its double quotes removed, then the system's temporary path,
// and returns the first that is a folder, or an empty string.
std::string TemporaryDirectory() {
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(L"TMP", value, 1024);
    // GetEnvironmentVariableW returns the size it needs when the value does not fit, so a length
    // of 1024 or more means the value was cut and is skipped.
    if (length > 0 && length < 1024) {
        std::string tmp = Narrow(std::wstring_view(value, length));
        if (IsDirectory(tmp)) return tmp;
        std::string unquoted;
        for (char c : tmp) {
            if (c != '"') unquoted += c;
        }
        if (IsDirectory(unquoted)) return unquoted;
    }
    // Never the drive's root or the current folder: both are open to other users' writes.
    length = GetTempPathW(1024, value);
    if (length > 0 && length < 1024) {
        std::string system = Narrow(std::wstring_view(value, length));
        if (IsDirectory(system)) return system;
    }
    return std::string();
}

}  // namespace

// Adding the separator first makes parent plus a Workspace name a full path. For example,
// "C:\Temp" becomes "C:\Temp\", 8 bytes; 8 + 38 = 46 fits the limit of 245.
bool WorkspaceParent(std::string& parent) {
    parent = TemporaryDirectory();
    if (parent.empty()) return false;
    if (!IsPathSeparator(parent.back())) parent += '\\';
    return parent.size() + WorkspaceNameLength <= MaxWorkspaceLength;
}

bool MakeWorkspace(const std::string& parent, std::string& workspace, std::string& lastTried) {
    if (!CreateFreshFolder(parent, WorkspacePrefix, AdministratorsOnlyRights, workspace, lastTried)) return false;
    RunLog("Workspace " + workspace + " made with the rights " + AdministratorsOnlyRights + "; the system holds " +
           ReadAccessListText(workspace));
    return true;
}

bool RemoveTree(const std::string& folder) {
    // Refuses an empty path and one-character paths such as "\".
    if (folder.size() < 2) return false;
    DWORD rootAttributes = GetFileAttributesW(WidePath(folder).c_str());
    if (rootAttributes == INVALID_FILE_ATTRIBUTES) return false;
    // A link in the folder's place goes as a link; its target stays.
    if (rootAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return RemoveDirectoryW(WidePath(folder).c_str()) != 0;
    std::string prefix = folder;
    if (!IsPathSeparator(prefix.back())) prefix += '\\';
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(WidePath(prefix + "*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool everyEntryWent = true;
    do {
        std::string name = Narrow(entry.cFileName);
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // Skipping the "." and ".." entries keeps the recursion from going back into this folder
        // or its parent.
        if (isFolder && (name == "." || name == "..")) continue;
        bool went;
        if (isFolder && isLink) {
            went = RemoveDirectoryW(WidePath(prefix + name).c_str()) != 0;
        } else if (isFolder) {
            went = RemoveTree(prefix + name);
        } else {
            went = DeleteFileW(WidePath(prefix + name).c_str()) != 0;
        }
        // Goes on after a failure, so that every entry that can be removed is removed.
        everyEntryWent = everyEntryWent && went;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    if (!everyEntryWent) return false;
    // Reached only when every entry went, so the folder is empty by then.
    return RemoveDirectoryW(WidePath(folder).c_str()) != 0;
}
