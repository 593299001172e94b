// Writing a cabinet set (see cabinet_set_writer.h): encode every folder into the spool, lay the
// blocks out over cabinets, then write each cabinet's header and copy its blocks from the spool.
#include "tools/cabwriter/cabinet_set_writer.h"

#include <algorithm>
#include <memory>

#include "cab/cab_format.h"
#include "filerange/file_position.h"
#include "tools/cabwriter/folder_encoding.h"
#include "tools/cabwriter/little_endian.h"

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
    std::vector<size_t> folderStart;     // each folder's first block
};

// A run of one folder's blocks in one cabinet.
struct Part {
    size_t folder;
    uint32_t first;  // block index within the folder
    uint32_t count;
};

struct Listing {
    size_t entry;
    uint16_t iFolder;
};

struct CabinetPlan {
    std::vector<Part> parts;
    std::vector<Listing> files;  // in list order
    uint64_t spoolStart = 0, spoolEnd = 0;
};

uint64_t ListingBytes(const CabinetEntry& entry) { return cab::FileSize + entry.name.size() + 1; }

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
        uint32_t b = 0;  // the next block of folder f to place
        uint64_t spool = 0;
        while (f < folders_.size()) {
            CabinetPlan plan;
            plan.spoolStart = spool;
            const uint64_t limit = plans.empty() ? set.firstCabinetBytes : set.cabinetBytes;
            uint64_t used = cab::HeaderSize + NameRoom;
            bool full = false;
            while (f < folders_.size() && !full) {
                const bool continued = b > 0;
                const uint32_t blocks = folders_[f].blocks;
                // Whole: the rest of the folder with every entry it lists here.
                uint64_t listed = cab::FolderSize;
                if (continued) {
                    listed += ListingBytes(entries_[map_.lastDataEntry[f]]);
                } else {
                    for (size_t i = 0; i < folders_[f].entryCount; ++i) listed += ListingBytes(entries_[folders_[f].firstEntry + i]);
                }
                uint64_t rest = 0;
                for (uint32_t k = b; k < blocks; ++k) rest += BlockBytes(f, k);
                if (blocks - b <= MaxBlocksPerFolder && used + listed + rest <= limit) {
                    plan.parts.push_back(Part{f, b, blocks - b});
                    used += listed + rest;
                    spool += rest;
                    ++f;
                    b = 0;
                    continue;
                }
                // Cut: as many blocks as fit, where the part left over belongs to the folder's
                // last entry with data alone.
                uint32_t count = 0;
                uint64_t bytes = 0;
                while (b + count < blocks && count < MaxBlocksPerFolder &&
                       used + listed + bytes + BlockBytes(f, b + count) <= limit) {
                    bytes += BlockBytes(f, b + count);
                    ++count;
                }
                full = true;
                if (count == 0 || (!continued && BlockStart(f, b + count) <= map_.lastDataStart[f])) break;
                plan.parts.push_back(Part{f, b, count});
                used += listed + bytes;
                spool += bytes;
                b += count;
            }
            if (plan.parts.empty()) {
                error = "a cabinet of " + std::to_string(limit) + " bytes cannot hold the folder of '" +
                        entries_[folders_[f].firstEntry].name + "' or its first block";
                return false;
            }
            plan.spoolEnd = spool;
            List(plan);
            plans.push_back(std::move(plan));
        }
        return true;
    }

private:
    uint64_t BlockBytes(size_t folder, uint32_t block) const { return blocks_.recordBytes[blocks_.folderStart[folder] + block]; }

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
            const bool ends = part.first + part.count == folder.blocks;
            if (part.first > 0) {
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
    const uint64_t cabinetSize = dataStart + (plan.spoolEnd - plan.spoolStart);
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
        for (uint32_t k = 0; k < part.count; ++k) at += blocks.recordBytes[blocks.folderStart[part.folder] + part.first + k];
    }
    for (const Listing& file : plan.files) {
        const CabinetEntry& entry = entries[file.entry];
        PutU32(head, uint32_t(entry.size));
        PutU32(head, uint32_t(map.offset[file.entry]));
        PutU16(head, file.iFolder);
        PutU16(head, entry.date);
        PutU16(head, entry.time);
        PutU16(head, entry.attribs);
        PutName(head, entry.name);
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

    std::FILE* spool = std::fopen(set.spoolPath.c_str(), "w+b");
    if (!spool) {
        error = "cannot create '" + set.spoolPath + "'";
        return false;
    }
    struct SpoolRemover {
        std::FILE* file;
        const std::string& path;
        ~SpoolRemover() {
            std::fclose(file);
            std::remove(path.c_str());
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
        written = written && CopySpool(spool, plans[c].spoolStart, plans[c].spoolEnd, out, error);
        std::string closeError;
        const bool closed = set.close(c, out, head.size() + (plans[c].spoolEnd - plans[c].spoolStart), closeError);
        if (!written) return false;
        if (!closed) {
            error = closeError;
            return false;
        }
    }
    return true;
}

}  // namespace cabwriter
