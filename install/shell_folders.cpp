// Shell folder variables from the registry's "Shell Folders" keys.
#include "install/shell_folders.h"

#include <windows.h>

#include "config/define_table.h"
#include "config/entry_defines.h"
#include "install/registry.h"
#include "text/wide.h"

namespace {

// One variable and the registry value it is copied from.
struct FolderValue {
    const char* variable;
    const char* valueName;
};

constexpr FolderValue UserFolders[] = {
    {"Desktop", "Desktop"},    {"Favorites", "Favorites"},    {"ProgramGroup", "Programs"},
    {"SendTo", "SendTo"},      {"StartMenu", "Start Menu"},
};

constexpr FolderValue MachineFolders[] = {
    {"CommonDesktop", "Common Desktop"},
    {"CommonFavorites", "Common Favorites"},
    {"CommonProgramGroup", "Common Programs"},
};

// A path of MAX_PATH UTF-16 units with its terminator: what a shell folder holds.
constexpr DWORD ValueBufferUnits = MAX_PATH;

template <size_t Count>
void CopyFolders(HKEY root, const std::string& keyPath, const FolderValue (&folders)[Count], DefineTable& defines) {
    RegistryKey key;
    if (RegOpenKeyExW(root, Wide(keyPath).c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) return;
    for (const FolderValue& folder : folders) {
        wchar_t data[ValueBufferUnits];
        DWORD size = sizeof data;  // set anew: each query overwrites it
        if (RegQueryValueExW(key.get(), Wide(folder.valueName).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                             &size) != ERROR_SUCCESS)
            continue;
        // The text up to its first zero or the end of the data; the value's type is not looked at.
        std::wstring text(data, size / sizeof(wchar_t));
        defines.Set(folder.variable, Narrow(text.substr(0, text.find(L'\0'))));
    }
}

}  // namespace

void LoadShellFoldersFrom(DefineTable& defines, const std::string& userKeyPath, const std::string& machineKeyPath) {
    defines.Set(InstallNameDefine, DefaultInstallName);
    CopyFolders(HKEY_CURRENT_USER, userKeyPath, UserFolders, defines);
    CopyFolders(HKEY_LOCAL_MACHINE, machineKeyPath, MachineFolders, defines);
}

void LoadShellFolders(DefineTable& defines) {
    LoadShellFoldersFrom(defines, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
}
