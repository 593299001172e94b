// Asking the system where its folders are.
#include "uninstall/protected_folders_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "config/paths.h"
#include "text/wide.h"

namespace {

// The shell folders a game's files may lie in or near: each is protected itself, so that a log
// naming one removes nothing of the player's or the system's, though the game's own folder or
// shortcut group below one goes.
constexpr int ShellFolderIds[] = {
    CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86,
    CSIDL_PROFILE, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS,
    CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU,
    CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_STARTUP, CSIDL_COMMON_STARTUP, CSIDL_MYMUSIC, CSIDL_MYPICTURES,
    CSIDL_MYVIDEO, CSIDL_FAVORITES, CSIDL_COMMON_FAVORITES, CSIDL_SENDTO, CSIDL_TEMPLATES, CSIDL_COMMON_TEMPLATES,
    CSIDL_FONTS, CSIDL_INTERNET_CACHE, CSIDL_COOKIES, CSIDL_HISTORY, CSIDL_NETHOOD, CSIDL_PRINTHOOD,
    CSIDL_RECENT, CSIDL_ADMINTOOLS, CSIDL_COMMON_ADMINTOOLS, CSIDL_COMMON_MUSIC, CSIDL_COMMON_PICTURES,
    CSIDL_COMMON_VIDEO,
};

void AddFolder(std::vector<std::string>& folders, const std::string& folder) {
    if (!folder.empty()) folders.push_back(StripTrailingSeparator(folder));
}

std::string Environment(const char* name) {
    wchar_t value[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(Wide(name).c_str(), value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? Narrow(std::wstring_view(value, length)) : std::string();
}

}  // namespace

ProtectedFolders FindProtectedFolders() {
    ProtectedFolders found;
    wchar_t path[MAX_PATH + 1];
    if (GetWindowsDirectoryW(path, MAX_PATH)) AddFolder(found.system, Narrow(path));
    if (GetSystemDirectoryW(path, MAX_PATH)) AddFolder(found.system, Narrow(path));
    for (int id : ShellFolderIds) {
        if (SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) AddFolder(found.folders, Narrow(path));
    }
    // The folder of every profile, and the temporary folder the uninstaller itself runs from.
    std::string profile = Environment("USERPROFILE");
    if (!profile.empty()) AddFolder(found.folders, DirectoryPart(StripTrailingSeparator(profile)) + "\\");
    for (const char* name : {"ALLUSERSPROFILE", "PUBLIC", "ProgramData", "TEMP", "TMP"}) {
        AddFolder(found.folders, Environment(name));
    }
    // A 32-bit program on 64-bit Windows is shown the x86 folders under both names above; the
    // 64-bit ones it learns only from these.
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "CommonProgramFiles",
                             "CommonProgramFiles(x86)", "CommonProgramW6432"}) {
        AddFolder(found.folders, Environment(name));
    }
    // The system's own folders at the drive's top: Windows Installer's rollback scripts
    // (Config.msi, which it runs as SYSTEM), the recycle bins, restore points and recovery.
    std::string drive = Environment("SystemDrive");
    if (drive.empty() && GetWindowsDirectoryW(path, MAX_PATH)) drive = RootPart(Narrow(path));
    if (!drive.empty()) {
        for (const char* folder : {"\\Config.msi", "\\$Recycle.Bin", "\\System Volume Information", "\\Recovery",
                                   "\\Boot"}) {
            AddFolder(found.system, drive + folder);
        }
    }
    if (GetTempPathW(MAX_PATH + 1, path)) AddFolder(found.folders, Narrow(path));
    return found;
}
