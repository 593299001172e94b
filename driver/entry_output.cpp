// The files the extraction writes, made through the link-safe walk and handed to the decoder as
// C run-time descriptors.
#include "driver/entry_output.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "driver/game_folders.h"
#include "driver/run_log.h"
#include "safety/file_layer_win32.h"

namespace {

// Attribute bits kept from the cabinet: read-only, hidden, system, archive.
constexpr uint16_t KeptAttributes = 0x27;

// The descriptor of a handle the walk opened; the descriptor owns it from then on.
int Descriptor(FileLayer& layer, FileHandle file, int flags) {
    int handle = _open_osfhandle(static_cast<intptr_t>(file), flags);
    if (handle == -1) layer.Close(file);
    return handle;
}

// A walk that did not reach its file says why in the run log: links are refused on purpose.
void LogRefusal(const std::string& path, WalkResult result) {
    if (result != WalkResult::Reached && result != WalkResult::Refused) {
        RunLog("Not written: " + path + " (" + WalkResultText(result) + ")");
    }
}

}  // namespace

OutputFolders::OutputFolders() : plan(GameFoldersPlan()), chain(SystemFileLayer()) {
    chain.plan = &plan;
    chain.folderMade = LogFolderMade;
}

int OpenEntryOutput(OutputFolders& folders, const std::string& path) {
    FileHandle file = NoFileHandle;
    WalkResult result = CreateFileReplacing(folders.chain, path, file);
    LogRefusal(path, result);
    return result == WalkResult::Reached ? Descriptor(folders.chain.layer, file, _O_BINARY) : -1;
}

// Pieces are rare (a file larger than a cabinet): their own walk, held no longer than the open.
int OpenPieceOutput(const std::string& path) {
    FolderChain chain(SystemFileLayer());
    FileHandle file = NoFileHandle;
    WalkResult result = OpenFileToAppend(chain, path, file);
    LogRefusal(path, result);
    return result == WalkResult::Reached ? Descriptor(chain.layer, file, _O_BINARY | _O_APPEND) : -1;
}

// The date, time and attributes go through the handle still open: the name could by then be
// another's. A file in pieces gets its attributes once its last piece is in, as read-only
// would keep out the next.
void CloseEntryOutput(int handle, const std::string& path, uint16_t date, uint16_t time, uint16_t attributes,
                      bool lastPiece) {
    (void)path;
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    FILETIME local, utc;
    if (file != INVALID_HANDLE_VALUE && DosDateTimeToFileTime(date, time, &local) && LocalFileTimeToFileTime(&local, &utc)) {
        SetFileTime(file, &utc, nullptr, &utc);
    }
    if (lastPiece && file != INVALID_HANDLE_VALUE) SetAttributesThroughHandle(file, attributes & KeptAttributes);
    _close(handle);
}
