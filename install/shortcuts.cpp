// The shortcut step. The shortcut files are written by the shell's objects through IPersistFile,
// never byte by byte here, so they are whatever the system's shell makes of them.
#include "install/shortcuts.h"

#include <intshcut.h>
#include <shlobj.h>

#include "config/paths.h"
#include "driver/game_folders.h"
#include "driver/messages.h"
#include "install/install_log.h"
#include "text/wide.h"

namespace {

// The shell's file-name buffer: 260 UTF-16 code units, the terminator included.
constexpr int SaveNameUnits = MAX_PATH;

// The file name in UTF-16; false when it does not fit the buffer with its terminator, so that no
// shortcut is ever saved under a cut name.
bool WideFileName(const std::string& name, std::wstring& wide) {
    wide = Wide(name);
    return wide.size() < size_t(SaveNameUnits);
}

// Saves the shell object behind unknown through its IPersistFile.
bool SaveThrough(IUnknown* unknown, const WCHAR* fileName) {
    ComRef<IPersistFile> file;
    if (FAILED(unknown->QueryInterface(IID_IPersistFile, file.ReceiveVoid()))) return false;
    return SUCCEEDED(file->Save(fileName, TRUE));
}

bool SaveInternetShortcut(const std::string& url, const WCHAR* fileName) {
    ComRef<IUniformResourceLocatorW> locator;
    if (FAILED(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorW,
                                locator.ReceiveVoid())))
        return false;
    locator->SetURL(Wide(url).c_str(), 0);
    return SaveThrough(locator.get(), fileName);
}

// A shell link's results of the Set calls are not examined: the link is saved with whatever
// the shell accepted.
bool SaveShellLink(const std::string& target, const std::string& description, const std::string& arguments,
                   const WCHAR* fileName) {
    ComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveVoid())))
        return false;
    link->SetPath(Wide(target).c_str());
    link->SetDescription(Wide(description).c_str());
    link->SetArguments(Wide(arguments).c_str());
    link->SetWorkingDirectory(Wide(DirectoryPart(target)).c_str());
    return SaveThrough(link.get(), fileName);
}

}  // namespace

bool IsInternetShortcut(const std::string& target) { return target.compare(0, 7, "http://") == 0; }

bool CreateShortcut(const std::string& target, const std::string& destination, const std::string& description,
                    const std::string& arguments) {
    // The folder chain is made first and stays even when the shortcut fails below. A group
    // made for it is the administrators' as the game folder is: its shortcuts start the game.
    FolderRightsPlan rights;
    rights.gameFolder = DirectoryPart(destination);
    MakeFolders(rights.gameFolder, rights);
    bool internet = IsInternetShortcut(target);
    std::wstring fileName;
    if (!WideFileName(destination + (internet ? ".url" : ".lnk"), fileName)) return false;
    if (internet) return SaveInternetShortcut(target, fileName.c_str());
    return SaveShellLink(target, description, arguments, fileName.c_str());
}

bool InStartMenu(const std::string& destination, const DefineTable& defines) {
    const std::string place = UpperCase(destination);
    for (const char* folder : {"StartMenu", "ProgramGroup", "CommonProgramGroup"}) {
        const std::string menu = UpperCase(StripTrailingSeparator(defines.Lookup(folder)));
        if (!menu.empty() && place.size() > menu.size() && place.compare(0, menu.size(), menu) == 0 &&
            IsPathSeparator(place[menu.size()])) {
            return true;
        }
    }
    return false;
}

bool CreateShortcuts(const InstallConfig& config, const DefineTable& defines, bool startMenu) {
    ComApartment apartment;
    for (const Shortcut& shortcut : config.Shortcuts) {
        std::string destination = defines.Expand(shortcut.Dest);
        if (!startMenu && InStartMenu(destination, defines)) continue;
        std::string target = defines.Expand(shortcut.Target);
        std::string arguments = defines.Expand(shortcut.Args);
        // Recorded before it is made, so that the uninstaller also removes a half-made one.
        WriteLogLine(IsInternetShortcut(target) ? LogLine::ShortcutUrl : LogLine::ShortcutLink, destination);
        if (!CreateShortcut(target, destination, FileNamePart(destination), arguments)) {
            FatalMessage(SetupText(TextId::ShortcutFailed, {{"target", target}}));
            return false;
        }
    }
    return true;
}
