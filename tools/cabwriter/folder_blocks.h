// One folder's stream through its encoder, block by block, for methods that encode a folder's
// blocks in order: what the single-threaded writer and each folder worker run. Here the held
// blocks of a method that stores folders that do not shrink (BlockEncoder's contract) wait until
// the folder's form is known.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/block_encoder.h"
#include "tools/cabwriter/folder_reader.h"

namespace cabwriter {

// Where one folder's blocks go: `begin` with the folder's typeCompress (the encoder's, or the
// stored method's) before the first block, then `store` for every block in order with its
// uncompressed size. False, with the error set, stops.
struct FolderBlockSink {
    std::function<bool(uint16_t typeCompress, std::string& error)> begin;
    std::function<bool(const std::vector<uint8_t>& block, uint32_t size, std::string& error)> store;
};

// Reads the folder's stream and encodes it with encoder, which must have been reset for this
// folder. Held blocks are not kept in memory: the folder is read again from its start to encode
// or store them, so a folder of any size (one large video file) may be stored. `stopping`, when
// set, ends the work early (with false and no error).
bool EncodeFolderBlocks(BlockEncoder& encoder, const std::vector<CabinetEntry>& entries, const FolderPlan& folder,
                        const FolderBlockSink& sink, const std::function<bool()>& stopping, std::string& error);

}  // namespace cabwriter
