// Naming and removing the Workspace.
#include "driver/workspace.h"

#include <windows.h>

#include <cstdlib>

#include "config/paths.h"
#include "text/wide.h"

namespace {

// Longest Workspace name: Workspace + "\files.cab", the name the messages give, must still fit
// the 255-byte path buffers (the Workspace once held a copy of the cabinet under that name).
constexpr size_t MaxWorkspaceLength = 255 - 10;
constexpr unsigned MaxWorkspaceNumber = 1000000;

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TemporaryDirectory() {
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(L"TMP", value, 1024);
    if (length > 0 && length < 1024) {
        std::string tmp = Narrow(std::wstring_view(value, length));
        if (IsDirectory(tmp)) return tmp;
        std::string unquoted;
        for (char c : tmp) {
            if (c != '"') unquoted += c;
        }
        if (IsDirectory(unquoted)) return unquoted;
    }
    if (IsDirectory("\\")) return "\\";
    return ".";
}

}  // namespace

bool MakeWorkspaceName(std::string& workspace) {
    std::string base = TemporaryDirectory();
    if (!IsPathSeparator(base.back())) base += '\\';
    base += "zelcfg";
    for (unsigned number = 0; number < MaxWorkspaceNumber; ++number) {
        std::string name = base + std::to_string(number);
        if (name.size() > MaxWorkspaceLength) return false;
        if (!Exists(name)) {
            workspace = name;
            return true;
        }
    }
    return false;
}

bool MakeWorkspace(const std::string& workspace) {
    MakeDirectories(workspace + "\\");
    return IsDirectory(workspace);
}

bool RemoveTree(const std::string& folder) {
    if (folder.size() < 2) return false;
    std::string prefix = folder;
    if (!IsPathSeparator(prefix.back())) prefix += '\\';
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(WidePath(prefix + "*.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool everyEntryWent = true;
    do {
        std::string name = Narrow(entry.cFileName);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name == "." || name == "..") continue;
            if (!RemoveTree(prefix + name)) everyEntryWent = false;
        } else if (!DeleteFileW(WidePath(prefix + name).c_str())) {
            everyEntryWent = false;
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    if (!everyEntryWent) return false;
    return RemoveDirectoryW(WidePath(folder).c_str()) != 0;
}
