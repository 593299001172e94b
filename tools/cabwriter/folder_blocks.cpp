// A folder's blocks in order through its encoder (see folder_blocks.h).
#include "tools/cabwriter/folder_blocks.h"

#include <algorithm>

#include "cab/cab_format.h"

namespace cabwriter {

bool EncodeFolderBlocks(BlockEncoder& encoder, const std::vector<CabinetEntry>& entries, const FolderPlan& folder,
                        const FolderBlockSink& sink, const std::function<bool()>& stopping, std::string& error) {
    std::vector<uint8_t> input(BlockInputSize);
    std::vector<uint8_t> block;
    // The held blocks again, from the folder's start: encoded (encode) or as they are.
    auto replayHeld = [&](uint32_t count, bool encode) {
        // A second reader starts again at the folder's first byte, so held blocks need no memory
        // of their own; with encode false each block goes to the sink byte for byte, for a folder
        // stored whole.
        FolderReader again(entries, folder);
        uint64_t left = folder.bytes;
        for (uint32_t b = 0; b < count; ++b) {
            if (stopping && stopping()) return false;
            const uint32_t size = uint32_t(std::min<uint64_t>(left, BlockInputSize));
            if (!again.Read(input.data(), size, error)) return false;
            left -= size;
            if (encode) {
                block.clear();
                if (!encoder.EncodeBlock(input.data(), size, false, block, error)) return false;
            } else {
                block.assign(input.begin(), input.begin() + size);
            }
            if (!sink.store(block, size, error)) return false;
        }
        return true;
    };

    FolderReader reader(entries, folder);
    uint32_t held = 0;  // the leading blocks that would not shrink
    // Blocks are counted instead of encoded only while holding, which ends at the first block that
    // would shrink; a method without this contract never holds.
    bool holding = encoder.StoresUnshrinkableFolders();
    for (uint64_t left = folder.bytes; left > 0;) {
        if (stopping && stopping()) return false;
        const uint32_t size = uint32_t(std::min<uint64_t>(left, BlockInputSize));
        if (!reader.Read(input.data(), size, error)) return false;
        left -= size;
        if (holding && encoder.NextBlockWillNotShrink(input.data(), size)) {
            ++held;
            continue;
        }
        // The first block that shrinks fixes the folder's form, so begin comes here, then the held
        // blocks are encoded ahead of it. Example: blocks 0 and 1 held, block 2 shrinks: blocks 0
        // and 1 are read again and encoded with last false, then block 2 from its saved copy.
        if (holding) {
            holding = false;
            if (!sink.begin(encoder.typeCompress, error)) return false;
            if (held > 0) {
                // The block just read is kept aside while the held ones are read again.
                const std::vector<uint8_t> current(input.begin(), input.begin() + size);
                if (!replayHeld(held, true)) return false;
                // replayHeld reads into input, so the saved block is put back.
                std::copy(current.begin(), current.end(), input.begin());
            }
        } else if (left + size == folder.bytes && !sink.begin(encoder.typeCompress, error)) {
            return false;
        }
        block.clear();
        if (!encoder.EncodeBlock(input.data(), size, left == 0, block, error) || !sink.store(block, size, error)) {
            return false;
        }
    }
    // An empty folder has no blocks but still needs its begin, with the encoder's type even when
    // holding.
    if (folder.bytes == 0) return sink.begin(encoder.typeCompress, error);
    if (!holding) return true;
    // Every block was held: the folder goes out under the stored method, read once more from its
    // start.
    return sink.begin(uint16_t(cab::MethodStored), error) && replayHeld(held, false);
}

}  // namespace cabwriter
