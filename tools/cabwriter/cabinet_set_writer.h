// Writing a cabinet set: the entries of one cabinet spread over several, each at most a given
// size, so that a large game ships as setup.exe and data files beside it. Each cabinet names the
// next (szCabinetNext) and the one before (szCabinetPrev), and all share one setID.
//
// Layout. The folders are planned and encoded as for one cabinet (folder_encoding.h), except
// that entries of different top-level folders never share a folder, no folder of several entries
// // holds more than half a cabinet's size, and every encoded block waits in a spool file. Then the
// cabinets are laid out in order, each taking whole folders while they fit. A folder that does
// not fit may be spread over the next cabinets only where the part left over belongs to one
// entry, its last: a reader then finishes that entry in the next cabinet and starts every later
// entry in a folder of its own, from its start. A cabinet that ends inside a folder ends with
// the first part of a block (cbUncomp 0) and the next cabinet opens with its rest, as Microsoft's
// own sets do; some readers join a folder across cabinets only at such a split block. No cabinet
// holds more than 65535 records of one folder (cCFData is 16 bits), which is how a single file
// of up to 4 GB - 1 crosses several.
//
// Each cabinet lists its entries in this order: first the continuation of the entry that comes
// from the cabinet before (iFolder 0xFFFD, or 0xFFFF when it goes on into the next one too),
// then the entries that begin in it, and last the entry that goes on into the next cabinet
// (0xFFFE). An empty entry is listed in the cabinet that holds its folder's first block. Every
// entry's uoffFolderStart is its offset in the whole folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/cabinet_writer.h"

namespace cabwriter {

struct CabinetSetOptions {
    uint64_t firstCabinetBytes = 0;  // the most the first cabinet may take
    uint64_t cabinetBytes = 0;       // the most each later cabinet may take
    // Cabinet `index`'s file name as the cabinets name each other (at most 255 bytes), given
    // once the number of cabinets is known.
    std::function<std::string(size_t index, size_t count)> name;
    // The stream cabinet `index` is written to, at its current position; null (with the error
    // set) stops. The first cabinet may go into a larger file (an installer).
    std::function<std::FILE*(size_t index, size_t count, std::string& error)> open;
    // After cabinet `index` went to `out` (`size` bytes when all went well): called for every
    // stream `open` gave, also after a failure; false (with the error set) stops.
    std::function<bool(size_t index, std::FILE* out, uint64_t size, std::string& error)> close;
    // Given every run of bytes written to cabinet `index`, in order (when set): a caller that
    // hashes a cabinet does it here rather than reading the file again.
    std::function<void(size_t index, const void* bytes, size_t size)> wrote;
    std::string spoolPath;  // a file for the encoded blocks while they wait; removed at the end
};

// Writes the entries as a set of one or more cabinets. False with a message on an invalid entry,
// an unreadable or changed source file, an encoder failure, a write error, or a cabinet size too
// small for the headers and the first block it must hold.
bool WriteCabinetSet(const std::vector<CabinetEntry>& entries, const CabinetOptions& options,
                     const CabinetSetOptions& set, std::string& error);

}  // namespace cabwriter
