// Shell folder variables from the registry's "Shell Folders" keys.
#include "install/shell_folders.h"

#include <windows.h>

#include <algorithm>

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

// A value of up to 255 characters and its terminator is taken; a longer one is not.
constexpr DWORD ValueBufferUnits = 256;

// The text of a value read through the wide call: strings come as UTF-16; the bytes of any other
// type as they are stored, taken in the system's code page as the ANSI call gave them.
std::string ValueText(DWORD type, const wchar_t* data, DWORD size) {
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        std::wstring text(data, size / sizeof(wchar_t));
        return Narrow(text.substr(0, text.find(L'\0')));
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = int(std::find(bytes, bytes + size, '\0') - bytes);
    std::wstring text(size_t(length), L'\0');
    text.resize(size_t(MultiByteToWideChar(CP_ACP, 0, bytes, length, &text[0], length)));
    return Narrow(text);
}

template <size_t Count>
void CopyFolders(HKEY root, const std::string& keyPath, const FolderValue (&folders)[Count], DefineTable& defines) {
    RegistryKey key;
    if (RegOpenKeyExW(root, Wide(keyPath).c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) return;
    for (const FolderValue& folder : folders) {
        wchar_t data[ValueBufferUnits];
        DWORD size = sizeof data;  // set anew: each query overwrites it
        DWORD type = REG_NONE;
        if (RegQueryValueExW(key.get(), Wide(folder.valueName).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data),
                             &size) != ERROR_SUCCESS)
            continue;
        // The text up to its first zero or the end of the data, whatever the value's type.
        defines.Set(folder.variable, ValueText(type, data, size));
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
