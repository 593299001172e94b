// Checking the entries, planning the folders and encoding them (see folder_encoding.h).
#include "tools/cabwriter/folder_encoding.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "cab/cab_format.h"
#include "cab/checksum.h"
#include "tools/cabwriter/folder_workers.h"
#include "tools/cabwriter/little_endian.h"
#include "tools/threads/threads.h"

namespace cabwriter {
namespace {

// Rounds up, and 0 bytes gives 0 blocks: at 32768 bytes a block, 70000 bytes take 3 blocks.
uint32_t BlocksFor(uint64_t bytes) { return uint32_t((bytes + BlockInputSize - 1) / BlockInputSize); }

// The first component of an entry name ("cfg" of "cfg\\props.xml"); empty for a name without one.
std::string TopFolder(const std::string& name) {
    // A name without a backslash gives the empty string, so all root-level names share one top
    // folder.
    const size_t separator = name.find('\\');
    return separator == std::string::npos ? std::string() : name.substr(0, separator);
}

// Encodes a folder's blocks several at a time on worker threads, each with an encoder of its
// own, for methods whose blocks depend only on themselves and the block before
// (BlockEncoder::BlocksAreIndependent). The blocks are read and stored in order, a batch at a
// time, so the cabinet is the same as one encoder makes.
class BlockBatch {
public:
    // One encoder per thread; a failed MakeBlockEncoder leaves its message in error.
    bool Start(const CompressionChoice& choice, unsigned threads, std::string& error) {
        for (unsigned i = 0; i < threads; ++i) {
            encoders_.push_back(MakeBlockEncoder(choice, error));
            if (!encoders_.back()) return false;
        }
        // Every buffer holds a whole batch: 4 threads give 256 block slots, each BlockInputSize
        // bytes of input.
        const size_t blocks = size_t(threads) * BlocksPerThread;
        input_.resize(blocks * BlockInputSize);
        sizes_.resize(blocks);
        outputs_.resize(blocks);
        errors_.resize(blocks);
        return true;
    }

    template <typename Store>
    bool EncodeFolder(FolderReader& reader, uint64_t left, Store& store, std::string& error) {
        // A folder's first block has no block before it (size 0), as after a Reset.
        previous_.clear();
        while (left > 0) {
            size_t count = 0;
            // Reads up to a full batch, or the folder's remaining blocks; count is at least 1
            // because left > 0.
            for (; count < sizes_.size() && left > 0; ++count) {
                sizes_[count] = uint32_t(std::min<uint64_t>(left, BlockInputSize));
                if (!reader.Read(&input_[count * BlockInputSize], sizes_[count], error)) return false;
                left -= sizes_[count];
            }
            // Only the last block of the folder's last batch gets the final flag.
            const bool folderEnds = left == 0;
            std::atomic<size_t> next{0};
            auto work = [&](BlockEncoder& encoder) {
                // Each thread takes the next unclaimed index, so threads that start late or not at
                // all leave their blocks to the others.
                for (size_t i; (i = next.fetch_add(1)) < count;) {
                    // Each block is encoded with the block before it as context: within the batch
                    // from input_, for index 0 from previous_.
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
            ThreadGroup workers;
            for (size_t t = 1; t < encoders_.size(); ++t) {
                BlockEncoder* encoder = encoders_[t].get();
                // A thread that cannot be started is skipped; the blocks are still done by the
                // rest, at worst by the calling thread alone.
                if (!workers.Start([&work, encoder] { work(*encoder); })) break;  // fewer threads take the rest
            }
            work(*encoders_[0]);
            // The outputs are read only after every worker has finished.
            workers.JoinAll();
            // Results are stored in block order, and the first failing block in that order gives
            // the error, so the output does not depend on which thread finished first.
            for (size_t i = 0; i < count; ++i) {
                if (!errors_[i].empty()) {
                    error = errors_[i];
                    return false;
                }
                if (!store(outputs_[i], sizes_[i])) return false;
            }
            // Copied out because the next batch overwrites input_, yet its first block needs this
            // one as context.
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

bool CheckEntries(const std::vector<CabinetEntry>& entries, std::string& error) {
    // cFiles is 16 bits, so at most 65535 entries.
    if (entries.size() > MaxEntries) {
        error = "too many files for one cabinet: " + std::to_string(entries.size()) + " (at most " +
                std::to_string(MaxEntries) + ")";
        return false;
    }
    for (const CabinetEntry& entry : entries) {
        // An embedded NUL would end the name early in the NUL-terminated CFFILE record.
        if (entry.name.empty() || entry.name.size() > MaxNameLength ||
            entry.name.find('\0') != std::string::npos) {
            error = "entry name '" + entry.name + "' must have 1 to " + std::to_string(MaxNameLength) + " bytes";
            return false;
        }
        // cbFile is 32 bits.
        if (entry.size > UINT32_MAX) {
            error = "'" + entry.name + "' is too large for a cabinet (4 GB or more)";
            return false;
        }
        // Only in-memory entries are checked here; a source file's size is not read at this point.
        if (entry.sourcePath.empty() && entry.contents.size() != entry.size) {
            error = "'" + entry.name + "': size does not match its contents";
            return false;
        }
    }
    return true;
}

bool PlanFolders(const std::vector<CabinetEntry>& entries, const FolderRules& rules, std::vector<FolderPlan>& folders,
                 std::string& error) {
    // Starts with one empty folder, so an empty entry list still yields one folder of 0 bytes.
    folders.assign(1, FolderPlan());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CabinetEntry& entry = entries[i];
        // Outside a set an entry must fit one folder; in a set a larger one is spread over
        // cabinets instead.
        if (!rules.forSet && BlocksFor(entry.size) > rules.maxBlocks) {
            error = "'" + entry.name + "' is too large for one cabinet folder (" + std::to_string(entry.size) +
                    " bytes; at most " + std::to_string(uint64_t(rules.maxBlocks) * BlockInputSize) + ")";
            return false;
        }
        FolderPlan* folder = &folders.back();
        const uint64_t bytes = folder->bytes + entry.size;
        // An empty entry never closes a folder by size. Example: folderBytes 16 MB, entries of 10
        // MB and 10 MB: the second makes 20 MB, so it starts a new folder, while a 20 MB entry
        // alone still fills one folder.
        bool full = BlocksFor(bytes) > rules.maxBlocks || (rules.folderBytes > 0 && entry.size > 0 && bytes > rules.folderBytes);
        if (rules.forSet && folder->entryCount > 0) {
            // In a set, entries of different top-level folders never share a folder.
            full = full || TopFolder(entry.name) != TopFolder(entries[folder->firstEntry].name);
            // A large entry keeps a folder of its own, which may be spread over cabinets.
            if (BlocksFor(folder->bytes) > rules.maxBlocks) full = true;
        }
        // A new folder starts only after the current one has an entry, so no folder is left empty
        // and an oversize first entry stays where it is.
        if (folder->entryCount > 0 && full) {
            folders.push_back(FolderPlan());
            folder = &folders.back();
            folder->firstEntry = i;
        }
        folder->entryCount++;
        folder->bytes += entry.size;
    }
    // At most 65532 folders, indexes 0 to 65531, below the three continuation values.
    if (folders.size() > 0xFFFF - 3) {  // iFolder values from 0xFFFD on mean continuations
        error = "too many folders for one cabinet";
        return false;
    }
    // Counted once every folder's bytes are final.
    for (FolderPlan& folder : folders) folder.blocks = BlocksFor(folder.bytes);
    return true;
}

uint32_t MakeDataRecord(const uint8_t* data, uint32_t size, uint32_t uncompressed, std::vector<uint8_t>& record) {
    // The checksum field at offset 0 stays zero until it is computed; cbData goes at 4, cbUncomp
    // at 6.
    record.assign(cab::DataHeaderSize, 0);
    SetU16(&record[4], size);
    SetU16(&record[6], uncompressed);
    // The checksum covers the data first, then the four bytes of cbData and cbUncomp, starting
    // from 0.
    uint32_t sum = cab::Checksum(data, size, 0);
    sum = cab::Checksum(&record[4], 4, sum);
    SetU32(&record[0], sum);
    record.insert(record.end(), data, data + size);
    // The returned checksum feeds the caller's fingerprint, from which the setID is derived.
    return sum;
}

bool EncodeFolders(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
                   const CabinetOptions& options, const BlockRecordSink& records, Fingerprint& fingerprint,
                   std::string& error) {
    std::unique_ptr<BlockEncoder> encoder = MakeBlockEncoder(options.compression, error);
    if (!encoder) return false;
    uint64_t total = 0;
    for (const FolderPlan& folder : folders) total += folder.bytes;
    uint64_t done = 0;
    std::vector<uint8_t> record;
    FolderSink sink;
    sink.begin = records.begin;
    sink.store = [&](const std::vector<uint8_t>& block, uint32_t size, std::string& failure) {
        // cbData is 16 bits, and the method's own bound may be lower.
        if (block.size() > encoder->maxCompressedSize || block.size() > 0xFFFF) {
            failure = "a compressed block is larger than the method allows (" + std::to_string(block.size()) + " bytes)";
            return false;
        }
        // Each block's checksum goes into the fingerprint in the order stored.
        fingerprint.Add(MakeDataRecord(block.data(), uint32_t(block.size()), size, record));
        if (!records.store(record, size, failure)) return false;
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

    // 0 threads means one per processor.
    unsigned threads = options.threads ? options.threads : ProcessorCount();
    // Methods whose blocks carry history across the whole folder can only split work by folder;
    // with one folder they fall through to the single encoder below.
    if (threads > 1 && folders.size() > 1 && !encoder->BlocksAreIndependent()) {
        return EncodeFoldersSideBySide(entries, folders, options.compression, threads, sink, error);
    }
    std::unique_ptr<BlockBatch> batch;
    // Independent blocks allow the batch path even for one folder.
    if (threads > 1 && encoder->BlocksAreIndependent()) {
        batch = std::make_unique<BlockBatch>();
        if (!batch->Start(options.compression, threads, error)) return false;
    }
    std::vector<uint8_t> input(BlockInputSize);
    std::vector<uint8_t> block;
    for (size_t f = 0; f < folders.size(); ++f) {
        // Reset makes each folder start without history, so readers and threads can decode folders
        // separately.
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
            // left == 0 marks the folder's last block.
            if (!encoder->EncodeBlock(input.data(), size, left == 0, block, error)) return false;
            if (!storeAndReport(block, size)) return false;
        }
    }
    return true;
}

}  // namespace cabwriter
