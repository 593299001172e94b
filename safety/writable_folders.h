// The game's folders that players may write in besides its UserDirectory: the define
// WritableFolders of defines.xml, names relative to the install folder separated by ";"
// ("saves;mods;screenshots"). Each is made with PlayerFolderRights.
#pragma once

#include <string>
#include <vector>

constexpr char WritableFoldersDefine[] = "WritableFolders";

// The folders list names, below installFolder. A name that would leave the install folder (an
// absolute path, a drive, "..") or name it itself is left out and put in refused.
std::vector<std::string> WritableFolders(const std::string& installFolder, const std::string& list,
                                         std::vector<std::string>& refused);
