// A folder's blocks in order through its encoder (see folder_blocks.h).
#include "tools/cabwriter/folder_blocks.h"

#include <algorithm>

#include "cab/cab_format.h"

namespace cabwriter {

bool EncodeFolderBlocks(BlockEncoder& encoder, FolderReader& reader, uint64_t bytes, const FolderBlockSink& sink,
                        const std::function<bool()>& stopping, std::string& error) {
    std::vector<std::vector<uint8_t>> held;  // the leading blocks that would not shrink, as read
    uint64_t heldBytes = 0;
    bool holding = encoder.StoresUnshrinkableFolders();
    bool begun = false;
    std::vector<uint8_t> input(BlockInputSize);
    std::vector<uint8_t> block;
    auto encodeAndStore = [&](const uint8_t* data, uint32_t size, bool last) {
        block.clear();
        return encoder.EncodeBlock(data, size, last, block, error) && sink.store(block, size, error);
    };
    for (uint64_t left = bytes; left > 0;) {
        if (stopping && stopping()) return false;
        const uint32_t size = uint32_t(std::min<uint64_t>(left, BlockInputSize));
        if (!reader.Read(input.data(), size, error)) return false;
        left -= size;
        if (holding && heldBytes + size <= MaxHeldBytes && encoder.NextBlockWillNotShrink(input.data(), size)) {
            held.emplace_back(input.begin(), input.begin() + size);
            heldBytes += size;
            continue;
        }
        if (!begun) {
            if (!sink.begin(encoder.typeCompress, error)) return false;
            begun = true;
        }
        holding = false;
        for (const std::vector<uint8_t>& earlier : held) {
            if (!encodeAndStore(earlier.data(), uint32_t(earlier.size()), false)) return false;
        }
        held.clear();
        if (!encodeAndStore(input.data(), size, left == 0)) return false;
    }
    if (begun) return true;
    if (!sink.begin(held.empty() ? encoder.typeCompress : uint16_t(cab::MethodStored), error)) return false;
    for (const std::vector<uint8_t>& raw : held) {
        if (!sink.store(raw, uint32_t(raw.size()), error)) return false;
    }
    return true;
}

}  // namespace cabwriter
