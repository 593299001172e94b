// Unpacking cfg\ through cabx's extraction and loading it as the installer does.
#include "tools/mksetup/installer_defines.h"

#include <random>

#include "filerange/file_names.h"
#include "tools/cabwriter/source_files.h"
#include "tools/cabx/commands.h"
#include "tools/console/console_text.h"
#include "tools/mksetup/package_check.h"

namespace {

constexpr char ConfigurationPrefix[] = "cfg\\";

// A new, empty folder below the system's temporary folder.
bool MakeScratchFolder(std::string& folder, std::string& error) {
    const std::string temporary = TemporaryFolder();
    std::random_device random;
    // Up to 100 random names are tried, with a fresh draw after each failed creation. The error
    // reports the system message from the last attempt.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporary + "/mksetup-" + std::to_string(random());
        if (CreateOneFolder(candidate)) {
            folder = candidate;
            return true;
        }
    }
    error = "cannot make a folder in '" + temporary + "' to unpack cfg\\ into: " + LastSystemErrorText();
    return false;
}

// The loaders name the files they read; the scratch folder means nothing to the user, the
// entry's name in the installer does.
std::string NameEntries(std::string text, const std::string& folder) {
    const std::string place = folder + "/";
    for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at)) {
        text.replace(at, place.size(), ConfigurationPrefix);
    }
    return text;
}

bool LoadUnpacked(const std::string& installerPath, const std::string& folder,
                  const std::vector<std::string>& attachedDefines, DefineTable& defines, std::string& error) {
    CabxOptions extract;
    extract.command = CabxOptions::Extract;
    extract.file = installerPath;
    extract.directory = folder;
    extract.prefix = ConfigurationPrefix;
    if (RunCommand(extract) != 0) {
        error = "cannot unpack cfg\\ from '" + installerPath + "' (the decoder's message is above)";
        return false;
    }
    // Set before the documents are loaded, so the install name has its default value while they
    // are read.
    defines.Set(InstallNameDefine, DefaultInstallName);
    if (!LoadPackageDocuments(folder, defines, error)) {
        error = "'" + installerPath + "': " + NameEntries(error, folder);
        return false;
    }
    // Attached defines load after the package's documents, in record order.
    for (const std::string& text : attachedDefines) {
        if (!defines.LoadText(text)) {
            error = "'" + installerPath + "': Attached Defines: " + defines.ErrorText();
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadInstallerDefines(const std::string& installerPath, const std::vector<std::string>& attachedDefines,
                          DefineTable& defines, std::string& error, std::vector<std::string>* cfgNames) {
    std::string folder;
    if (!MakeScratchFolder(folder, error)) return false;
    // The folder is listed only after a successful load, with names relative to it; errors from
    // that listing are ignored.
    const bool ok = LoadUnpacked(installerPath, folder, attachedDefines, defines, error);
    if (ok && cfgNames) {
        std::vector<cabwriter::CabinetEntry> entries;
        std::string unused;
        cabwriter::AddFolderFiles(folder, "", entries, unused);
        for (const cabwriter::CabinetEntry& entry : entries) cfgNames->push_back(entry.name);
    }
    // Removed whether or not loading succeeded; when MakeScratchFolder fails, there is nothing to
    // remove.
    RemoveFolderTree(folder);
    return ok;
}
