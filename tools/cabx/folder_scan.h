// What cabx learns from the file lists alone, before it decodes folders side by side: how many
// folders of a cabinet hold entries, and whether they may be decoded independently; or which
// folders of a whole set go together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cab/set_folders.h"
#include "tools/cabx/cabinet_locator.h"

struct FolderScan {
    std::vector<uint16_t> folders;  // each entry's folder, in list order
    size_t folderCount = 0;         // the highest folder index used, plus one
};

// Reads the list; nothing is decoded. False when the list does not read (the one-pass command
// then reports why), when the cabinet belongs to a set (a folder may go on in the next cabinet),
// or when it holds the pieces of a large file (they must be written in order, by one pass).
bool ScanFolders(const CabinetLocation& location, FolderScan& scan);

// Reads the lists of the set that starts at the cabinet (or of the cabinet alone) into `folders`,
// finished; nothing is decoded. False when a list does not read (the one-pass command then
// reports why).
bool ScanSetFolders(const CabinetLocation& location, cab::SetFolders& folders);
