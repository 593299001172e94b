/*
 * Builds the folder rights plan from the defines and install.xml, and makes folders through the
 * link-safe walk with it, logging each folder made. The plan is built again at each call, so it
 * reflects whatever defines and configuration are loaded then; MakeFolders, like OutputFolders,
 * hands it to a FolderChain with LogFolderMade as the callback.
 */
#include "driver/game_folders.h"

#include "config/paths.h"
#include "driver/installer_state.h"
#include "driver/run_log.h"
#include "safety/file_layer_win32.h"
#include "safety/writable_folders.h"

FolderRightsPlan GameFoldersPlan() {
    const DefineTable& defines = Defines();
    FolderRightsPlan plan;
    plan.gameFolder = StripTrailingSeparator(defines.Expand(defines.Lookup("InstallPath")));
    for (const std::string& entry : Config().UserDirectory) {
        std::string folder = defines.Expand(entry);
        // A UserDirectory that expands to nothing is dropped rather than added as an empty folder.
        if (!folder.empty()) plan.playerFolders.push_back(folder);
    }
    std::vector<std::string> refused;
    // The WritableFolders define is expanded and resolved against the game folder; what it yields
    // follows the UserDirectory entries.
    for (const std::string& folder :
         WritableFolders(plan.gameFolder, defines.Expand(defines.Lookup(WritableFoldersDefine)), refused)) {
        plan.playerFolders.push_back(folder);
    }
    return plan;
}

void LogFolderMade(const std::string& folder, const char* rights) {
    RunLog("Folder made: " + folder + " " + (rights ? rights : "(rights inherited)"));
}

bool MakeFolders(const std::string& folder, const FolderRightsPlan& plan) {
    FolderChain chain(SystemFileLayer());
    chain.plan = &plan;
    chain.folderMade = LogFolderMade;
    WalkResult result = ReachFolder(chain, folder, true);
    // Refused is left out of the log; any other failure is logged with the walk's reason.
    if (result != WalkResult::Reached && result != WalkResult::Refused) {
        RunLog("Folder not made: " + folder + " (" + WalkResultText(result) + ")");
    }
    return result == WalkResult::Reached;
}
