// Which folders of the install the player may write in, and so which rights the folders the
// installer makes get (safety/folder_rights.h): the install folder and the folders made above it
// are the administrators'; each UserDirectory of install.xml and each folder the define
// WritableFolders names (relative to the install folder, separated by ";") is also the players'.
#pragma once

#include <string>

#include "safety/link_safe_walk.h"

// The plan for the running install, from its defines and install.xml as far as they are loaded.
FolderRightsPlan GameFoldersPlan();

// The run log's line for a folder made with rights (null: inherited from its parent).
void LogFolderMade(const std::string& folder, const char* rights);

// Makes folder and every missing folder above it through the link-safe walk, with the rights
// plan gives them, each told to the run log. True when the folder is there and no link.
bool MakeFolders(const std::string& folder, const FolderRightsPlan& plan);
