// Writing a cabinet: plan the folders, write the header, folder and file lists, stream every
// folder's blocks through its encoder, then fill in the fields known only at the end (the block
// offsets of each folder, the cabinet size and the setID).
#include "tools/cabwriter/cabinet_writer.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "cab/cab_format.h"
#include "cab/checksum.h"
#include "filerange/file_position.h"
#include "tools/cabwriter/folder_reader.h"
#include "tools/cabwriter/folder_workers.h"
#include "tools/cabwriter/little_endian.h"

namespace cabwriter {
namespace {

// cbCabinet, which the reader does not use and so has no constant of its own in cab_format.h.
constexpr uint32_t HeaderOffsetCabinetSize = 8;

uint32_t BlocksFor(uint64_t bytes) { return uint32_t((bytes + BlockInputSize - 1) / BlockInputSize); }

bool CheckEntries(const std::vector<CabinetEntry>& entries, std::string& error) {
    if (entries.size() > MaxEntries) {
        error = "too many files for one cabinet: " + std::to_string(entries.size()) + " (at most " +
                std::to_string(MaxEntries) + ")";
        return false;
    }
    for (const CabinetEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > MaxNameLength ||
            entry.name.find('\0') != std::string::npos) {
            error = "entry name '" + entry.name + "' must have 1 to " + std::to_string(MaxNameLength) + " bytes";
            return false;
        }
        if (entry.size > UINT32_MAX) {
            error = "'" + entry.name + "' is too large for a cabinet (4 GB or more)";
            return false;
        }
        if (entry.sourcePath.empty() && entry.contents.size() != entry.size) {
            error = "'" + entry.name + "': size does not match its contents";
            return false;
        }
    }
    return true;
}

// Entries go into the current folder until the next one would take it past the block limit or,
// when folderBytes is given, past that many bytes. A file never spans folders (a cabinet file
// lies in one folder), so a file larger than folderBytes gets a folder of its own; an empty file
// stays in the current folder, which keeps every folder but an all-empty cabinet's nonempty.
bool PlanFolders(const std::vector<CabinetEntry>& entries, uint32_t maxBlocks, uint64_t folderBytes,
                 std::vector<FolderPlan>& folders, std::string& error) {
    folders.assign(1, FolderPlan());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CabinetEntry& entry = entries[i];
        if (BlocksFor(entry.size) > maxBlocks) {
            error = "'" + entry.name + "' is too large for one cabinet folder (" + std::to_string(entry.size) +
                    " bytes; at most " + std::to_string(uint64_t(maxBlocks) * BlockInputSize) + ")";
            return false;
        }
        FolderPlan* folder = &folders.back();
        const uint64_t bytes = folder->bytes + entry.size;
        const bool full = BlocksFor(bytes) > maxBlocks || (folderBytes > 0 && entry.size > 0 && bytes > folderBytes);
        if (folder->entryCount > 0 && full) {
            folders.push_back(FolderPlan());
            folder = &folders.back();
            folder->firstEntry = i;
        }
        folder->entryCount++;
        folder->bytes += entry.size;
    }
    if (folders.size() > 0xFFFF - 3) {  // iFolder values from 0xFFFD on mean continuations
        error = "too many folders for one cabinet";
        return false;
    }
    for (FolderPlan& folder : folders) folder.blocks = BlocksFor(folder.bytes);
    return true;
}

// FNV-1a, for the setID: any change of the file list or of a block changes it.
struct Fingerprint {
    uint32_t hash = 2166136261u;
    void Add(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    }
    void Add(uint32_t value) {
        uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        Add(bytes, 4);
    }
    uint16_t Fold() const { return uint16_t(hash ^ (hash >> 16)); }
};

bool WriteBytes(std::FILE* out, const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return true;
    error = "write error";
    return false;
}

// Encodes a folder's blocks several at a time on worker threads, each with an encoder of its
// own, for methods whose blocks depend only on themselves and the block before
// (BlockEncoder::BlocksAreIndependent). The blocks are read and stored in order, a batch at a
// time, so the cabinet is the same as one encoder makes.
class BlockBatch {
public:
    bool Start(const CompressionChoice& choice, unsigned threads, std::string& error) {
        for (unsigned i = 0; i < threads; ++i) {
            encoders_.push_back(MakeBlockEncoder(choice, error));
            if (!encoders_.back()) return false;
        }
        const size_t blocks = size_t(threads) * BlocksPerThread;
        input_.resize(blocks * BlockInputSize);
        sizes_.resize(blocks);
        outputs_.resize(blocks);
        errors_.resize(blocks);
        return true;
    }

    template <typename Store>
    bool EncodeFolder(FolderReader& reader, uint64_t left, Store& store, std::string& error) {
        previous_.clear();
        while (left > 0) {
            size_t count = 0;
            for (; count < sizes_.size() && left > 0; ++count) {
                sizes_[count] = uint32_t(std::min<uint64_t>(left, BlockInputSize));
                if (!reader.Read(&input_[count * BlockInputSize], sizes_[count], error)) return false;
                left -= sizes_[count];
            }
            const bool folderEnds = left == 0;
            std::atomic<size_t> next{0};
            auto work = [&](BlockEncoder& encoder) {
                for (size_t i; (i = next.fetch_add(1)) < count;) {
                    const uint8_t* before = i ? &input_[(i - 1) * BlockInputSize] : previous_.data();
                    const uint32_t beforeSize = i ? sizes_[i - 1] : uint32_t(previous_.size());
                    outputs_[i].clear();
                    errors_[i].clear();
                    if (!encoder.EncodeBlockAfter(before, beforeSize, &input_[i * BlockInputSize], sizes_[i],
                                                  folderEnds && i + 1 == count, outputs_[i], errors_[i]) &&
                        errors_[i].empty()) {
                        errors_[i] = "a block could not be encoded";
                    }
                }
            };
            std::vector<std::thread> workers;
            for (size_t t = 1; t < encoders_.size(); ++t) workers.emplace_back(work, std::ref(*encoders_[t]));
            work(*encoders_[0]);
            for (std::thread& worker : workers) worker.join();
            for (size_t i = 0; i < count; ++i) {
                if (!errors_[i].empty()) {
                    error = errors_[i];
                    return false;
                }
                if (!store(outputs_[i], sizes_[i])) return false;
            }
            previous_.assign(&input_[(count - 1) * BlockInputSize], &input_[(count - 1) * BlockInputSize] + sizes_[count - 1]);
        }
        return true;
    }

private:
    // Blocks handed to each thread per batch: enough that starting the threads, reading and
    // storing between batches, and the wait for a batch's last block cost little (16 left two
    // threads at 1.77 times one at MSZIP's default level, 64 gives 1.89).
    static constexpr size_t BlocksPerThread = 64;
    std::vector<std::unique_ptr<BlockEncoder>> encoders_;
    std::vector<uint8_t> input_;
    std::vector<uint32_t> sizes_;
    std::vector<std::vector<uint8_t>> outputs_;
    std::vector<std::string> errors_;
    std::vector<uint8_t> previous_;  // the last block of the batch before, in this folder
};

}  // namespace

bool WriteCabinet(const std::vector<CabinetEntry>& entries, const CabinetOptions& options, std::FILE* out,
                  uint64_t& cabinetSize, std::string& error) {
    cabinetSize = 0;
    std::vector<FolderPlan> folders;
    uint32_t maxBlocks = std::min(std::max<uint32_t>(options.maxBlocksPerFolder, 1), MaxBlocksPerFolder);
    if (!CheckEntries(entries, error) || !PlanFolders(entries, maxBlocks, options.folderBytes, folders, error)) {
        return false;
    }
    std::unique_ptr<BlockEncoder> encoder = MakeBlockEncoder(options.compression, error);
    if (!encoder) return false;

    // CFHEADER, CFFOLDER and CFFILE, with the end-of-writing fields as zeros for now.
    std::vector<uint8_t> head;
    head.insert(head.end(), cab::HeaderSignature, cab::HeaderSignature + 4);
    PutU32(head, 0);  // reserved
    PutU32(head, 0);  // cbCabinet, filled in at the end
    PutU32(head, 0);  // reserved
    uint32_t coffFiles = cab::HeaderSize + uint32_t(folders.size()) * cab::FolderSize;
    PutU32(head, coffFiles);
    PutU32(head, 0);  // reserved
    PutU16(head, cab::SupportedVersion);
    PutU16(head, uint32_t(folders.size()));
    PutU16(head, uint32_t(entries.size()));
    PutU16(head, 0);  // flags: no reserve, no previous or next cabinet
    PutU16(head, 0);  // setID, filled in at the end
    PutU16(head, 0);  // iCabinet
    for (const FolderPlan& folder : folders) {
        PutU32(head, 0);  // coffCabStart, filled in at the end
        PutU16(head, folder.blocks);
        PutU16(head, encoder->typeCompress);
    }
    Fingerprint fingerprint;
    for (size_t f = 0; f < folders.size(); ++f) {
        uint64_t offset = 0;
        for (size_t i = folders[f].firstEntry; i < folders[f].firstEntry + folders[f].entryCount; ++i) {
            const CabinetEntry& entry = entries[i];
            size_t at = head.size();
            PutU32(head, uint32_t(entry.size));
            PutU32(head, uint32_t(offset));
            PutU16(head, uint32_t(f));
            PutU16(head, entry.date);
            PutU16(head, entry.time);
            PutU16(head, entry.attribs);
            head.insert(head.end(), entry.name.begin(), entry.name.end());
            head.push_back(0);
            fingerprint.Add(head.data() + at, head.size() - at);
            offset += entry.size;
        }
    }

    int64_t start = FilePosition(out);
    if (start < 0) {
        error = "the output is not seekable";
        return false;
    }
    if (!WriteBytes(out, head, error)) return false;

    uint64_t total = 0;
    for (const FolderPlan& folder : folders) total += folder.bytes;
    uint64_t done = 0;
    uint64_t position = head.size();
    std::vector<uint8_t> blockHeader;
    FolderSink sink;
    sink.begin = [&](size_t index, std::string& failure) {
        if (position > UINT32_MAX) {
            failure = "the cabinet would be larger than 4 GB";
            return false;
        }
        folders[index].dataStart = uint32_t(position);
        return true;
    };
    // Stores one encoded block: its CFDATA header (csum covers the data, then cbData and
    // cbUncomp, seeded with the data's sum) and its data.
    sink.store = [&](const std::vector<uint8_t>& block, uint32_t size, std::string& failure) {
        if (block.size() > encoder->maxCompressedSize || block.size() > 0xFFFF) {
            failure = "a compressed block is larger than the method allows (" + std::to_string(block.size()) + " bytes)";
            return false;
        }
        blockHeader.assign(8, 0);
        SetU16(&blockHeader[4], uint32_t(block.size()));
        SetU16(&blockHeader[6], size);
        uint32_t sum = cab::Checksum(block.data(), uint32_t(block.size()), 0);
        sum = cab::Checksum(&blockHeader[4], 4, sum);
        SetU32(&blockHeader[0], sum);
        fingerprint.Add(sum);
        if (!WriteBytes(out, blockHeader, failure) || !WriteBytes(out, block, failure)) return false;
        position += blockHeader.size() + block.size();
        done += size;
        return true;
    };
    if (options.progress) sink.progress = [&](uint64_t encoded) { options.progress(encoded, total); };
    // Stored in the order encoded, so the bytes done are the bytes encoded.
    auto storeAndReport = [&](const std::vector<uint8_t>& block, uint32_t size) {
        if (!sink.store(block, size, error)) return false;
        if (sink.progress) sink.progress(done);
        return true;
    };

    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    if (threads > 1 && folders.size() > 1 && !encoder->BlocksAreIndependent()) {
        if (!EncodeFoldersSideBySide(entries, folders, options.compression, threads, sink, error)) return false;
    } else {
        std::unique_ptr<BlockBatch> batch;
        if (threads > 1 && encoder->BlocksAreIndependent()) {
            batch = std::make_unique<BlockBatch>();
            if (!batch->Start(options.compression, threads, error)) return false;
        }
        std::vector<uint8_t> input(BlockInputSize);
        std::vector<uint8_t> block;
        for (size_t f = 0; f < folders.size(); ++f) {
            if (!sink.begin(f, error) || !encoder->Reset(error)) return false;
            FolderReader reader(entries, folders[f]);
            uint64_t left = folders[f].bytes;
            if (batch) {
                if (!batch->EncodeFolder(reader, left, storeAndReport, error)) return false;
                continue;
            }
            while (left > 0) {
                uint32_t size = uint32_t(std::min<uint64_t>(left, BlockInputSize));
                if (!reader.Read(input.data(), size, error)) return false;
                left -= size;
                block.clear();
                if (!encoder->EncodeBlock(input.data(), size, left == 0, block, error)) return false;
                if (!storeAndReport(block, size)) return false;
            }
        }
    }
    if (position > UINT32_MAX) {
        error = "the cabinet would be larger than 4 GB";
        return false;
    }

    // The fields known only now.
    SetU32(&head[HeaderOffsetCabinetSize], uint32_t(position));
    SetU16(&head[cab::HeaderOffsetSetId], options.fixedSetId ? options.setId : fingerprint.Fold());
    for (size_t f = 0; f < folders.size(); ++f) {
        SetU32(&head[cab::HeaderSize + f * cab::FolderSize + cab::FolderOffsetDataStart], folders[f].dataStart);
    }
    size_t patched = cab::HeaderSize + folders.size() * cab::FolderSize;
    if (!SeekFile(out, start) || std::fwrite(head.data(), 1, patched, out) != patched ||
        !SeekFile(out, start + int64_t(position))) {
        error = "write error";
        return false;
    }
    cabinetSize = position;
    return true;
}

bool WriteCabinetFile(const std::vector<CabinetEntry>& entries, const CabinetOptions& options,
                      const std::string& path, std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot create '" + path + "'";
        return false;
    }
    uint64_t size = 0;
    bool ok = WriteCabinet(entries, options, out, size, error);
    if (std::fclose(out) != 0 && ok) {
        error = "write error on '" + path + "'";
        ok = false;
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace cabwriter
