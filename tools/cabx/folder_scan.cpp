// The list-only pass (see folder_scan.h): every entry is declined, so no data block is read.
#include "tools/cabx/folder_scan.h"

#include <string>

#include "cab/cab_format.h"
#include "cab/cabinet.h"
#include "cab/cabinet_set.h"
#include "payload/file_pieces.h"
#include "tools/cabx/file_client.h"

namespace {

// ScanRun holds the scan being filled and whether the cabinet's folders can still be decoded
// apart; any entry or header showing a set or pieces clears it for good.
struct ScanRun {
    FolderScan* scan;
    bool independent = true;
};

int ScanNotify(int kind, cab::Notification* n) {
    ScanRun& run = *static_cast<ScanRun*>(n->user);
    switch (kind) {
    case cab::CabinetInfo:
        if (n->str1 != nullptr && n->str1[0] != '\0') run.independent = false;  // a next cabinet is named
        return 0;
    case cab::PartialFile:
        run.independent = false;
        return 0;
    case cab::CopyFile: {
        std::string whole;
        uint32_t piece = 0, pieces = 0;
        if (ParsePieceName(n->str1, whole, piece, pieces)) run.independent = false;
        if (n->iFolder >= cab::FolderContinuedFromPrevious) run.independent = false;
        run.scan->folders.push_back(n->iFolder);
        // folderCount is the highest index plus one, so folders 0 and 2 give 3, counting folder 1
        // even though it has no entries.
        if (n->iFolder + size_t{1} > run.scan->folderCount) run.scan->folderCount = n->iFolder + size_t{1};
        return 0;
    }
    default:
        return 0;
    }
}

// SetScan carries the folder table and the iCabinet of the cabinet whose list is being read; each
// CabinetInfo resets it, so every later Note is tied to that cabinet.
struct SetScan {
    cab::SetFolders* folders;
    uint16_t cabinet = 0;  // whose list is being read
};

int SetScanNotify(int kind, cab::Notification* n) {
    SetScan& scan = *static_cast<SetScan*>(n->user);
    switch (kind) {
    case cab::CabinetInfo:
        scan.cabinet = n->iCabinet;
        return 0;
    case cab::PartialFile:
        // Partial files are noted too, so their folder is recorded for this cabinet.
        scan.folders->Note(scan.cabinet, n->iFolder);
        return 0;
    case cab::CopyFile:
        // Note also learns whether the entry is a later piece of a large file.
        scan.folders->Note(scan.cabinet, n->iFolder, IsLaterPiece(n->str1));
        return 0;
    default:
        return 0;
    }
}

}  // namespace

bool ScanSetFolders(const CabinetLocation& location, cab::SetFolders& folders) {
    // The table is emptied first and finished even when CopySet fails, so it is always finished;
    // only the return value tells whether the walk succeeded.
    folders = cab::SetFolders();
    SetScan scan{&folders};
    cab::ErrorRecord error;
    cab::Decoder* decoder = CreateFileDecoder(&error);
    if (decoder == nullptr) return false;
    const int ok = cab::CopySet(decoder, location.name.c_str(), location.folder.c_str(), SetScanNotify, nullptr, &scan);
    cab::Destroy(decoder);
    folders.Finish();
    return ok == 1;
}

bool ScanFolders(const CabinetLocation& location, FolderScan& scan) {
    scan = FolderScan();
    ScanRun run{&scan};
    cab::ErrorRecord error;
    cab::Decoder* decoder = CreateFileDecoder(&error);
    if (decoder == nullptr) return false;
    // Copy reads only this cabinet's list, not the rest of a set.
    const int ok = cab::Copy(decoder, location.name.c_str(), location.folder.c_str(), 0, ScanNotify, nullptr, &run);
    cab::Destroy(decoder);
    // A list that read but shows a set or pieces still gives false, leaving the caller to one
    // pass.
    return ok && run.independent;
}
