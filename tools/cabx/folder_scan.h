// What cabx learns from a cabinet's file list alone, before it decodes folders side by side:
// how many folders hold entries, and whether the folders may be decoded independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/cabx/cabinet_locator.h"

struct FolderScan {
    std::vector<uint16_t> folders;  // each entry's folder, in list order
    size_t folderCount = 0;         // the highest folder index used, plus one
};

// Reads the list; nothing is decoded. False when the list does not read (the one-pass command
// then reports why), when the cabinet belongs to a set (a folder may go on in the next cabinet),
// or when it holds the pieces of a large file (they must be written in order, by one pass).
bool ScanFolders(const CabinetLocation& location, FolderScan& scan);
