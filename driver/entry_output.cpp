// The files the extraction writes, over the C run-time's low-level file calls.
#include "driver/entry_output.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <utility>

#include "config/paths.h"
#include "filerange/file_names.h"
#include "text/wide.h"

namespace {

constexpr int OutputOpenFlags = _O_BINARY | _O_CREAT | _O_TRUNC | _O_SEQUENTIAL | _O_WRONLY;
constexpr int OutputOpenMode = _S_IREAD | _S_IWRITE;
constexpr int PieceOpenFlags = _O_BINARY | _O_APPEND | _O_SEQUENTIAL | _O_WRONLY;

// Attribute bits kept from the cabinet: read-only, hidden, system, archive.
constexpr uint16_t KeptAttributes = 0x27;

}  // namespace

// Its folders are made when they are not the previous entry's. A read-only or hidden file is
// made plain and opened again.
int OpenEntryOutput(OutputFolders& folders, const std::string& path) {
    std::string folder = DirectoryPart(path);
    if (folder != folders.made) {
        MakeDirectories(folder);  // existing folders and a drive such as C: fail harmlessly
        folders.made = std::move(folder);
    }
    int handle = OpenDescriptor(path, OutputOpenFlags, OutputOpenMode);
    if (handle == -1 && SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_ARCHIVE)) {
        handle = OpenDescriptor(path, OutputOpenFlags, OutputOpenMode);
    }
    return handle;
}

int OpenPieceOutput(const std::string& path) { return OpenDescriptor(path, PieceOpenFlags); }

// The date and time go through the handle still open; the attributes after it is closed, which
// also clears any a replaced file had (a file in pieces gets them once its last piece is in, as
// read-only would keep out the next).
void CloseEntryOutput(int handle, const std::string& path, uint16_t date, uint16_t time, uint16_t attributes,
                      bool lastPiece) {
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(handle));
    FILETIME local, utc;
    if (file != INVALID_HANDLE_VALUE && DosDateTimeToFileTime(date, time, &local) && LocalFileTimeToFileTime(&local, &utc)) {
        SetFileTime(file, &utc, nullptr, &utc);
    }
    _close(handle);
    if (lastPiece) SetFileAttributesW(WidePath(path).c_str(), attributes & KeptAttributes);
}
