// Method 2, Quantum: the cabinet writer's face of tools/quantum_encoder. Every block becomes
// one Quantum frame; the window and the models carry over from block to block of a folder.
//
// Quantum has no stored form of its own: its frames of data that does not shrink come out a
// little larger than the data (about 1%). So a folder whose every block would not shrink, as
// the block probe sees it, is written as a stored folder instead (the writer holds its blocks
// until the folder's end or its first block that would shrink); a folder that mixes such
// blocks with others codes them as literals, without the match finder. A block whose frame
// would not fit the reader's compressed-data buffer (the block size plus 10240 bytes, more than
// adaptive coding of any real data needs) fails the cabinet with a message.
#include <deque>

#include "cab/cab_format.h"
#include "cab/quantum_format.h"
#include "tools/cabwriter/block_encoder.h"
#include "tools/quantum_encoder/quantum_encoder.h"

namespace cabwriter {
namespace {

static_assert(BlockInputSize == quantum_encoder::MaxBlockInput, "one block is one Quantum frame");

// Quantum's adaptive models code bytes that hardly compress about 1% above the cost of the
// block's best prefix code (measured on random bytes: 8.08 bits a byte).
constexpr uint64_t AdaptiveLiteralShare = 100;

class QuantumBlockEncoder : public BlockEncoder {
public:
    QuantumBlockEncoder(uint16_t windowBits, uint16_t level) : encoder_(Options(windowBits, level)) {
        typeCompress = static_cast<uint16_t>(cab::MethodQuantum | (windowBits << cab::CompressionWindowShift));
        maxCompressedSize = BlockInputSize + cab::quantum::InputSlack;
    }
    bool Ready() const { return encoder_.Valid(); }

    bool Reset(std::string&) override {
        encoder_.Reset();
        looks_.clear();
        return true;
    }

    bool StoresUnshrinkableFolders() const override { return true; }
    bool NextBlockWillNotShrink(const uint8_t* input, uint32_t size) override {
        looks_.push_back(encoder_.Look(input, size));
        const block_probe::BlockLook& look = looks_.back();
        return block_probe::WillNotShrink(look, size, look.literalBits / AdaptiveLiteralShare, 8 * uint64_t(size));
    }

    bool EncodeBlock(const uint8_t* input, uint32_t size, bool, std::vector<uint8_t>& out,
                     std::string& error) override {
        block_probe::BlockLook look;
        if (looks_.empty()) {
            look = encoder_.Look(input, size);
        } else {
            look = looks_.front();
            looks_.pop_front();
        }
        if (!encoder_.EncodeBlock(input, size, look, out, error)) return false;
        if (out.size() > maxCompressedSize) {
            error = "a Quantum block took " + std::to_string(out.size()) + " bytes, more than the " +
                    std::to_string(maxCompressedSize) + " a reader provides";
            return false;
        }
        return true;
    }

private:
    static quantum_encoder::EncoderOptions Options(uint16_t windowBits, uint16_t level) {
        quantum_encoder::EncoderOptions options;
        options.windowBits = windowBits;
        const MatchSearch search = MatchSearchForLevel(cab::MethodQuantum, level);
        options.searchDepth = search.depth;
        options.lazyDepth = search.lazyDepth;
        return options;
    }

    quantum_encoder::Encoder encoder_;
    std::deque<block_probe::BlockLook> looks_;  // of the blocks asked about and not yet encoded
};

}  // namespace

std::unique_ptr<BlockEncoder> MakeQuantumEncoder(uint16_t windowBits, uint16_t level) {
    auto encoder = std::make_unique<QuantumBlockEncoder>(windowBits, level);
    if (!encoder->Ready()) return nullptr;
    return encoder;
}

}  // namespace cabwriter
