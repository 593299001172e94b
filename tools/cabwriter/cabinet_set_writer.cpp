// Writing a cabinet set (see cabinet_set_writer.h): encode every folder into the spool, lay the
// blocks out over cabinets, then write each cabinet's header and copy its blocks from the spool.
#include "tools/cabwriter/cabinet_set_writer.h"

#include <algorithm>
#include <memory>

#include "cab/cab_format.h"
#include "filerange/file_names.h"
#include "filerange/file_position.h"
#include "tools/cabwriter/file_record.h"
#include "tools/cabwriter/folder_encoding.h"
#include "tools/cabwriter/little_endian.h"
#include "tools/console/console_text.h"

namespace cabwriter {
namespace {

// cbCabinet, which the reader does not use and so has no constant of its own in cab_format.h.
constexpr uint32_t HeaderOffsetCabinetSize = 8;
// Room the layout keeps in every header for the four names of the neighbouring cabinets and
// disks (at most MaxStringSize bytes each with its NUL; the disk names are empty).
constexpr uint64_t NameRoom = 2 * (cab::MaxStringSize + 1);

// The encoded blocks, in the spool's order (folder by folder).
struct SpooledBlocks {
    std::vector<uint32_t> recordBytes;   // the CFDATA record's size, header included
    std::vector<uint32_t> uncompressed;  // cbUncomp
    std::vector<uint64_t> spoolOffset;   // where the record starts in the spool
    std::vector<size_t> folderStart;     // each folder's first block
};

// A run of one folder's blocks in one cabinet. The first may be the rest of a block begun in
// the cabinet before (its data from `headSkip` on); the last may be a block's first part,
// `tailBytes` of its data, whose rest opens the next cabinet.
struct Part {
    size_t folder;
    uint32_t first;  // block index within the folder
    uint32_t count;  // CFDATA records in this cabinet
    uint32_t headSkip = 0;
    uint32_t tailBytes = 0;  // 0: the last block is whole
};

// One CFDATA record of a part: data bytes [from, to) of a block.
struct Piece {
    size_t block;  // index among all spooled blocks
    uint32_t from, to;
    bool whole;
};

struct Listing {
    size_t entry;
    uint16_t iFolder;
};

struct CabinetPlan {
    std::vector<Part> parts;
    std::vector<Listing> files;  // in list order
    uint64_t dataBytes = 0;      // the CFDATA records
};

uint64_t ListingBytes(const CabinetEntry& entry) { return cab::FileSize + entry.name.size() + 1; }

uint32_t DataBytes(const SpooledBlocks& blocks, size_t block) { return blocks.recordBytes[block] - cab::DataHeaderSize; }

Piece PieceOf(const SpooledBlocks& blocks, const Part& part, uint32_t k) {
    const size_t block = blocks.folderStart[part.folder] + part.first + k;
    const uint32_t from = k == 0 ? part.headSkip : 0;
    const uint32_t to = (k + 1 == part.count && part.tailBytes > 0) ? from + part.tailBytes : DataBytes(blocks, block);
    return Piece{block, from, to, from == 0 && to == DataBytes(blocks, block)};
}

uint64_t PartBytes(const SpooledBlocks& blocks, const Part& part) {
    uint64_t bytes = 0;
    for (uint32_t k = 0; k < part.count; ++k) {
        const Piece piece = PieceOf(blocks, part, k);
        bytes += cab::DataHeaderSize + (piece.to - piece.from);
    }
    return bytes;
}

// Where each folder's entries lie in its uncompressed stream, and the start of the last entry
// that holds data (the only one a folder may be cut inside).
struct FolderEntries {
    std::vector<uint64_t> offset;  // per entry
    std::vector<uint64_t> lastDataStart;  // per folder
    std::vector<size_t> lastDataEntry;    // per folder; SIZE_MAX when it holds no data
};

FolderEntries MapEntries(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders) {
    FolderEntries map;
    map.offset.resize(entries.size());
    for (const FolderPlan& folder : folders) {
        uint64_t at = 0, lastStart = 0;
        size_t lastEntry = SIZE_MAX;
        for (size_t i = folder.firstEntry; i < folder.firstEntry + folder.entryCount; ++i) {
            map.offset[i] = at;
            if (entries[i].size > 0) {
                lastStart = at;
                lastEntry = i;
            }
            at += entries[i].size;
        }
        map.lastDataStart.push_back(lastStart);
        map.lastDataEntry.push_back(lastEntry);
    }
    return map;
}

class SetLayout {
public:
    SetLayout(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
              const SpooledBlocks& blocks, const FolderEntries& map)
        : entries_(entries), folders_(folders), blocks_(blocks), map_(map) {}

    bool Plan(const CabinetSetOptions& set, std::vector<CabinetPlan>& plans, std::string& error) {
        size_t f = 0;
        uint32_t b = 0;     // the next block of folder f to place
        uint32_t skip = 0;  // its data bytes placed in the cabinet before
        while (f < folders_.size()) {
            CabinetPlan plan;
            const uint64_t limit = plans.empty() ? set.firstCabinetBytes : set.cabinetBytes;
            uint64_t used = cab::HeaderSize + NameRoom;
            bool full = false;
            while (f < folders_.size() && !full) {
                const bool continued = b > 0 || skip > 0;
                const uint32_t blocks = folders_[f].blocks;
                // Whole: the rest of the folder with every entry it lists here.
                uint64_t listed = cab::FolderSize;
                if (continued) {
                    listed += ListingBytes(entries_[map_.lastDataEntry[f]]);
                } else {
                    for (size_t i = 0; i < folders_[f].entryCount; ++i) listed += ListingBytes(entries_[folders_[f].firstEntry + i]);
                }
                const Part rest{f, b, blocks - b, skip, 0};
                const uint64_t restBytes = PartBytes(blocks_, rest);
                if (rest.count <= MaxBlocksPerFolder && used + listed + restBytes <= limit) {
                    plan.parts.push_back(rest);
                    used += listed + restBytes;
                    ++f;
                    b = skip = 0;
                    continue;
                }
                full = true;
                Part cut;
                if (used + listed >= limit || !Cut(rest, limit - used - listed, cut)) break;
                // Every entry but the folder's last with data ends before the block the cut
                // splits, so a reader starts each of them afresh.
                const uint32_t split = cut.first + cut.count - 1;
                if (!continued && BlockStart(f, split) <= map_.lastDataStart[f]) break;
                plan.parts.push_back(cut);
                used += listed + PartBytes(blocks_, cut);
                b = split;
                skip = PieceOf(blocks_, cut, cut.count - 1).to;
            }
            if (plan.parts.empty()) {
                error = "a cabinet of " + std::to_string(limit) + " bytes cannot hold the folder of '" +
                        entries_[folders_[f].firstEntry].name + "' or its first block";
                return false;
            }
            for (const Part& part : plan.parts) plan.dataBytes += PartBytes(blocks_, part);
            List(plan);
            plans.push_back(std::move(plan));
        }
        return true;
    }

private:
    // The start of `rest` that fits in `room` bytes and ends with the first part of a block, as
    // cabinet tools expect of a folder that goes on in the next cabinet: whole records while they
    // fit, then as much of the next block as fits, at least one byte and never all of it. Where
    // no byte of the next block fits, the last whole record is split instead.
    bool Cut(const Part& rest, uint64_t room, Part& cut) const {
        cut = rest;
        cut.count = 0;
        uint64_t left = room;
        // Whole records, keeping one of the cabinet's records for the split block.
        while (cut.count < rest.count && cut.count + 1 < MaxBlocksPerFolder) {
            const Piece piece = PieceOf(blocks_, rest, cut.count);
            const uint32_t need = cab::DataHeaderSize + (piece.to - piece.from);
            if (need > left) break;
            left -= need;
            ++cut.count;
        }
        if (cut.count == rest.count) return false;
        const Piece next = PieceOf(blocks_, rest, cut.count);
        if (left > cab::DataHeaderSize && next.to - next.from > 1) {
            cut.tailBytes = uint32_t(std::min<uint64_t>(left - cab::DataHeaderSize, next.to - next.from - 1));
            ++cut.count;
            return true;
        }
        if (cut.count == 0) return false;
        const Piece last = PieceOf(blocks_, rest, cut.count - 1);
        if (last.to - last.from < 2) return false;
        cut.tailBytes = last.to - last.from - 1;
        return true;
    }

    // The uncompressed offset in its folder at which a block begins.
    uint64_t BlockStart(size_t folder, uint32_t block) const {
        uint64_t start = 0;
        for (uint32_t k = 0; k < block; ++k) start += blocks_.uncompressed[blocks_.folderStart[folder] + k];
        return start;
    }

    // The cabinet's file list: the continued entry, the entries that begin here, the entry that
    // goes on into the next cabinet.
    void List(CabinetPlan& plan) const {
        bool carriesOn = false;
        size_t carried = 0;
        for (size_t p = 0; p < plan.parts.size(); ++p) {
            const Part& part = plan.parts[p];
            const FolderPlan& folder = folders_[part.folder];
            const bool ends = part.first + part.count == folder.blocks && part.tailBytes == 0;
            if (part.first > 0 || part.headSkip > 0) {
                plan.files.push_back(Listing{map_.lastDataEntry[part.folder],
                                             ends ? cab::FolderContinuedFromPrevious : cab::FolderContinuedBoth});
                continue;
            }
            for (size_t i = folder.firstEntry; i < folder.firstEntry + folder.entryCount; ++i) {
                if (!ends && i == map_.lastDataEntry[part.folder]) {
                    carriesOn = true;
                    carried = i;
                } else {
                    plan.files.push_back(Listing{i, uint16_t(p)});
                }
            }
        }
        if (carriesOn) plan.files.push_back(Listing{carried, cab::FolderContinuedToNext});
    }

    const std::vector<CabinetEntry>& entries_;
    const std::vector<FolderPlan>& folders_;
    const SpooledBlocks& blocks_;
    const FolderEntries& map_;
};

bool CopySpool(std::FILE* spool, uint64_t from, uint64_t to, std::FILE* out, std::string& error) {
    if (!SeekFile(spool, int64_t(from))) {
        error = "cannot read the spool";
        return false;
    }
    std::vector<char> buffer(1 << 20);
    while (from < to) {
        const size_t piece = size_t(std::min<uint64_t>(buffer.size(), to - from));
        if (std::fread(buffer.data(), 1, piece, spool) != piece) {
            error = "cannot read the spool";
            return false;
        }
        if (std::fwrite(buffer.data(), 1, piece, out) != piece) {
            error = "write error";
            return false;
        }
        from += piece;
    }
    return true;
}

// Writes a cabinet's CFDATA records: runs of whole records straight from the spool, a split
// block's part as a record of its own with its own checksum.
bool WriteParts(const CabinetPlan& plan, const SpooledBlocks& blocks, std::FILE* spool, std::FILE* out, std::string& error) {
    std::vector<uint8_t> data, record;
    for (const Part& part : plan.parts) {
        uint32_t k = 0;
        while (k < part.count) {
            Piece piece = PieceOf(blocks, part, k);
            if (piece.whole) {
                const uint64_t from = blocks.spoolOffset[piece.block];
                uint64_t to = from;
                for (; k < part.count && (piece = PieceOf(blocks, part, k)).whole; ++k) to += blocks.recordBytes[piece.block];
                if (!CopySpool(spool, from, to, out, error)) return false;
                continue;
            }
            data.resize(piece.to - piece.from);
            const uint32_t uncompressed = piece.to == DataBytes(blocks, piece.block) ? blocks.uncompressed[piece.block] : 0;
            if (!SeekFile(spool, int64_t(blocks.spoolOffset[piece.block] + cab::DataHeaderSize + piece.from)) ||
                std::fread(data.data(), 1, data.size(), spool) != data.size()) {
                error = "cannot read the spool";
                return false;
            }
            MakeDataRecord(data.data(), uint32_t(data.size()), uncompressed, record);
            if (std::fwrite(record.data(), 1, record.size(), out) != record.size()) {
                error = "write error";
                return false;
            }
            ++k;
        }
    }
    return true;
}

void PutName(std::vector<uint8_t>& head, const std::string& name) {
    head.insert(head.end(), name.begin(), name.end());
    head.push_back(0);
}

// The header, folder list and file list of cabinet `index` of `count`.
bool MakeHead(const std::vector<CabinetEntry>& entries, const std::vector<CabinetPlan>& plans, size_t index,
              const SpooledBlocks& blocks, const FolderEntries& map, uint16_t typeCompress, uint16_t setId,
              const CabinetSetOptions& set, std::vector<uint8_t>& head, std::string& error) {
    const CabinetPlan& plan = plans[index];
    const size_t count = plans.size();
    std::string previous, next;
    if (index > 0) previous = set.name(index - 1, count);
    if (index + 1 < count) next = set.name(index + 1, count);
    if (previous.size() >= cab::MaxStringSize || next.size() >= cab::MaxStringSize) {
        error = "a cabinet name is longer than 255 bytes";
        return false;
    }
    uint32_t names = 0;
    if (index > 0) names += uint32_t(previous.size()) + 2;
    if (index + 1 < count) names += uint32_t(next.size()) + 2;
    const uint32_t coffFiles = cab::HeaderSize + names + uint32_t(plan.parts.size()) * cab::FolderSize;
    uint32_t listBytes = 0;
    for (const Listing& file : plan.files) listBytes += uint32_t(ListingBytes(entries[file.entry]));
    const uint32_t dataStart = coffFiles + listBytes;
    const uint64_t cabinetSize = dataStart + plan.dataBytes;
    if (cabinetSize > UINT32_MAX) {
        error = "a cabinet of the set would be larger than 4 GB";
        return false;
    }

    head.assign(cab::HeaderSignature, cab::HeaderSignature + 4);
    PutU32(head, 0);  // reserved
    PutU32(head, uint32_t(cabinetSize));
    PutU32(head, 0);  // reserved
    PutU32(head, coffFiles);
    PutU32(head, 0);  // reserved
    PutU16(head, cab::SupportedVersion);
    PutU16(head, uint32_t(plan.parts.size()));
    PutU16(head, uint32_t(plan.files.size()));
    PutU16(head, (index > 0 ? cab::FlagPreviousCabinet : 0) | (index + 1 < count ? cab::FlagNextCabinet : 0));
    PutU16(head, setId);
    PutU16(head, uint32_t(index));
    if (index > 0) {
        PutName(head, previous);
        PutName(head, "");  // szDiskPrev
    }
    if (index + 1 < count) {
        PutName(head, next);
        PutName(head, "");  // szDiskNext
    }
    uint64_t at = dataStart;
    for (const Part& part : plan.parts) {
        PutU32(head, uint32_t(at));
        PutU16(head, part.count);
        PutU16(head, typeCompress);
        at += PartBytes(blocks, part);
    }
    for (const Listing& file : plan.files) {
        PutFileRecord(head, entries[file.entry], map.offset[file.entry], file.iFolder);
    }
    return true;
}

}  // namespace

bool WriteCabinetSet(const std::vector<CabinetEntry>& entries, const CabinetOptions& options,
                     const CabinetSetOptions& set, std::string& error) {
    FolderRules rules;
    rules.maxBlocks = std::min(std::max<uint32_t>(options.maxBlocksPerFolder, 1), MaxBlocksPerFolder);
    // A folder of several entries may not be cut, so it must fit a cabinet with room to spare:
    // at most half of one, compressed or not. An entry larger than that gets a folder of its
    // own, which can be cut.
    const uint64_t fitting = std::max<uint64_t>(set.cabinetBytes / 2, 1);
    rules.folderBytes = options.folderBytes == 0 ? fitting : std::min(options.folderBytes, fitting);
    rules.forSet = true;
    std::vector<FolderPlan> folders;
    if (!CheckEntries(entries, error) || !PlanFolders(entries, rules, folders, error)) return false;
    const std::unique_ptr<BlockEncoder> encoder = MakeBlockEncoder(options.compression, error);
    if (!encoder) return false;

    std::FILE* spool = OpenFile(set.spoolPath, "w+b");
    if (!spool) {
        error = "cannot create '" + set.spoolPath + "': " + LastSystemErrorText();
        return false;
    }
    struct SpoolRemover {
        std::FILE* file;
        const std::string& path;
        ~SpoolRemover() {
            std::fclose(file);
            RemoveFile(path);
        }
    } remover{spool, set.spoolPath};

    // The file list goes into the fingerprint as the single writer's does, so the setID changes
    // with any entry or block.
    Fingerprint fingerprint;
    for (const CabinetEntry& entry : entries) {
        fingerprint.Add(reinterpret_cast<const uint8_t*>(entry.name.data()), entry.name.size());
        fingerprint.Add(uint32_t(entry.size));
    }
    SpooledBlocks blocks;
    BlockRecordSink sink;
    sink.begin = [&](size_t, std::string&) {
        blocks.folderStart.push_back(blocks.recordBytes.size());
        return true;
    };
    sink.store = [&](const std::vector<uint8_t>& record, uint32_t size, std::string& failure) {
        if (std::fwrite(record.data(), 1, record.size(), spool) != record.size()) {
            failure = "write error on '" + set.spoolPath + "'";
            return false;
        }
        blocks.spoolOffset.push_back(blocks.spoolOffset.empty() ? 0 : blocks.spoolOffset.back() + blocks.recordBytes.back());
        blocks.recordBytes.push_back(uint32_t(record.size()));
        blocks.uncompressed.push_back(size);
        return true;
    };
    if (!EncodeFolders(entries, folders, options, sink, fingerprint, error)) return false;
    if (std::fflush(spool) != 0) {
        error = "write error on '" + set.spoolPath + "'";
        return false;
    }

    const FolderEntries map = MapEntries(entries, folders);
    std::vector<CabinetPlan> plans;
    SetLayout layout(entries, folders, blocks, map);
    if (!layout.Plan(set, plans, error)) return false;

    const uint16_t setId = options.fixedSetId ? options.setId : fingerprint.Fold();
    std::vector<uint8_t> head;
    for (size_t c = 0; c < plans.size(); ++c) {
        if (!MakeHead(entries, plans, c, blocks, map, encoder->typeCompress, setId, set, head, error)) return false;
        std::FILE* out = set.open(c, plans.size(), error);
        if (!out) return false;
        bool written = std::fwrite(head.data(), 1, head.size(), out) == head.size();
        if (!written) error = "write error";
        written = written && WriteParts(plans[c], blocks, spool, out, error);
        std::string closeError;
        const bool closed = set.close(c, out, head.size() + plans[c].dataBytes, closeError);
        if (!written) return false;
        if (!closed) {
            error = closeError;
            return false;
        }
    }
    return true;
}

}  // namespace cabwriter
