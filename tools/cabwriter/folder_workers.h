// Whole folders encoded side by side, for methods whose blocks must be encoded in order (LZX and
// Quantum carry their window and models from block to block, but start afresh in every folder).
// Each worker thread takes the next folder, encodes it with an encoder of its own into memory,
// and the writer's thread stores the folders in order as they are done: the cabinet is the one a
// single encoder writes, for any number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/block_encoder.h"
#include "tools/cabwriter/folder_reader.h"

namespace cabwriter {

// Where encoded folders go; every call comes on the writer's thread.
struct FolderSink {
    // Before the first block of folder `index` is stored, with the folder's typeCompress (the
    // method's, or the stored method's for a folder that does not shrink); false (with the
    // error set) stops.
    std::function<bool(size_t index, uint16_t typeCompress, std::string& error)> begin;
    // One encoded block and its uncompressed size; false (with the error set) stops.
    std::function<bool(const std::vector<uint8_t>& block, uint32_t size, std::string& error)> store;
    // Uncompressed bytes encoded so far, over all folders; may be null.
    std::function<void(uint64_t encoded)> progress;
};

// Encodes and stores every folder on `threads` worker threads (at least 1). Workers run at most
// two folders each ahead of the one being stored, which bounds the encoded bytes held in memory.
// False with a message on the first failure of a worker or of the sink.
bool EncodeFoldersSideBySide(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
                             const CompressionChoice& choice, unsigned threads, const FolderSink& sink,
                             std::string& error);

}  // namespace cabwriter
