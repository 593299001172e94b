// Cabinets as files (see cabinet_files.h).
#include "tools/mksetup/cabinet_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "filerange/file_names.h"
#include "payload/file_pieces.h"
#include "tools/cabwriter/cabinet_set_writer.h"
#include "tools/console/console_text.h"

namespace {

// Files are written under their name plus this until Commit renames them, so "game.cab" is first
// written as "game.cab.part".
const char PendingSuffix[] = ".part";

// Returns the index just past the last '/' or '\', or 0 when there is none, so both separators
// count on every host.
size_t NameStart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

// The result is value times unit, so "64M" gives 64 × 2^20 = 67108864. The first-digit test turns
// away the leading spaces and signs that strtoull would accept. Zero, any other suffix and
// products past UINT64_MAX are refused.
bool ParseByteSize(const std::string& text, uint64_t& bytes, std::string& error) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    uint64_t unit = 1;
    const std::string suffix = end ? end : "";
    if (suffix == "K" || suffix == "k") unit = uint64_t(1) << 10;
    else if (suffix == "M" || suffix == "m") unit = uint64_t(1) << 20;
    else if (suffix == "G" || suffix == "g") unit = uint64_t(1) << 30;
    else if (!suffix.empty()) unit = 0;
    if (text.empty() || text[0] < '0' || text[0] > '9' || errno != 0 || unit == 0 || value == 0 ||
        value > UINT64_MAX / unit) {
        error = "'" + text + "' is no size: give bytes, or a whole number with K, M or G";
        return false;
    }
    bytes = value * unit;
    return true;
}

std::string BaseName(const std::string& path) { return path.substr(NameStart(path)); }

// Path "out/game.cab" with index 3 and count 12 gives "out/game-03.cab". A dot cuts the stem only
// when it lies inside the file name, so "v1.2/game" becomes "v1.2/game-03.cab".
std::string SetFileName(const std::string& path, size_t index, size_t count, const std::string& extension) {
    if (index == 0) return path;
    const size_t nameStart = NameStart(path);
    const size_t dot = path.find_last_of('.');
    const std::string stem = dot != std::string::npos && dot > nameStart ? path.substr(0, dot) : path;
    size_t width = 2;
    // Count 101 (last index 100) gives 3 digits, and count 1001 gives 4.
    for (size_t last = count - 1; last >= 100; last /= 10) ++width;
    std::string number = std::to_string(index);
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    return stem + "-" + number + extension;
}

// Removes each temporary name that Create made, unless Commit succeeded. The handles that Create
// returned are closed by their users, not here.
PendingFiles::~PendingFiles() {
    if (committed_) return;
    for (const std::string& path : paths_) RemoveFile(path + PendingSuffix);
}

std::FILE* PendingFiles::Create(const std::string& path, std::string& error) {
    std::FILE* file = OpenFile(path + PendingSuffix, "wb");
    if (!file) {
        error = "cannot create '" + path + PendingSuffix + "': " + LastSystemErrorText();
        return nullptr;
    }
    // The path is recorded only after the open succeeds, so only files that exist are later
    // renamed or removed.
    paths_.push_back(path);
    return file;
}

bool PendingFiles::Commit(std::string& error) {
    // Renaming stops at the first failure. committed_ then stays false, so the destructor removes
    // the temporary names not yet renamed.
    for (const std::string& path : paths_) {
        if (!RenameFile(path + PendingSuffix, path)) {
            error = "cannot create '" + path + "': " + LastSystemErrorText();
            return false;
        }
    }
    committed_ = true;
    return true;
}

bool SplitLargeEntries(std::vector<cabwriter::CabinetEntry>& entries, uint64_t pieceBytes, std::string& error) {
    std::vector<cabwriter::CabinetEntry> split;
    for (cabwriter::CabinetEntry& entry : entries) {
        if (entry.name.find('|') != std::string::npos) {
            error = "'" + entry.name + "' cannot be installed: Windows file names have no '|'";
            return false;
        }
        if (entry.size <= pieceBytes) {
            split.push_back(std::move(entry));
            continue;
        }
        // This is ceiling division: 250 bytes in pieces of 100 gives three pieces, of 100, 100 and
        // 50 bytes.
        const uint32_t count = uint32_t((entry.size + pieceBytes - 1) / pieceBytes);
        for (uint32_t k = 0; k < count; ++k) {
            cabwriter::CabinetEntry piece = entry;
            piece.name = PieceName(entry.name, k + 1, count);
            piece.size = std::min(pieceBytes, entry.size - uint64_t(k) * pieceBytes);
            // In-memory entries get their own part of contents. File-backed pieces keep the same
            // source and move sourceOffset on by k × pieceBytes.
            if (entry.sourcePath.empty()) {
                piece.contents = entry.contents.substr(size_t(uint64_t(k) * pieceBytes), size_t(piece.size));
            } else {
                piece.sourceOffset = entry.sourceOffset + uint64_t(k) * pieceBytes;
                piece.sourceSize = entry.sourceSize ? entry.sourceSize : entry.size;
            }
            split.push_back(std::move(piece));
        }
    }
    entries = std::move(split);
    return true;
}

bool WriteCabinetFiles(const std::vector<cabwriter::CabinetEntry>& entries, const cabwriter::CabinetOptions& options,
                       const std::string& path, uint64_t sliceBytes, std::string& error) {
    // Without a slice size, a single cabinet is written by WriteCabinetFile, outside PendingFiles.
    if (sliceBytes == 0) return cabwriter::WriteCabinetFile(entries, options, path, error);
    const size_t dot = path.find_last_of('.');
    // The set's extension comes from the file name in path, or is ".cab" when that name has none.
    const std::string extension = dot != std::string::npos && dot > NameStart(path) ? path.substr(dot) : ".cab";
    PendingFiles files;
    cabwriter::CabinetSetOptions set;
    set.firstCabinetBytes = sliceBytes;
    set.cabinetBytes = sliceBytes;
    set.spoolPath = path + ".blocks";
    // The set is given names without the folder, while each file is opened at the full path under
    // its temporary name.
    set.name = [&](size_t index, size_t count) { return BaseName(SetFileName(path, index, count, extension)); };
    set.open = [&](size_t index, size_t count, std::string& failure) {
        return files.Create(SetFileName(path, index, count, extension), failure);
    };
    // A failing fclose is reported, since buffered bytes may only be written out at that point.
    set.close = [](size_t, std::FILE* out, uint64_t, std::string& failure) {
        if (std::fclose(out) == 0) return true;
        failure = "write error";
        return false;
    };
    // Commit runs only once the whole set is written. On any failure, the destructor of files
    // removes the temporary files.
    return cabwriter::WriteCabinetSet(entries, options, set, error) && files.Commit(error);
}
