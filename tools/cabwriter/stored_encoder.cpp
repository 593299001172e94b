// Method 0: blocks are stored as they are (cbData = cbUncomp).
#include <cstring>

#include "cab/cab_format.h"
#include "tools/cabwriter/block_encoder.h"

namespace cabwriter {
namespace {

// StoredEncoder passes every block through unchanged, so no state carries between blocks: Reset
// has nothing to clear and blocks are independent.
class StoredEncoder : public BlockEncoder {
public:
    StoredEncoder() {
        typeCompress = cab::MethodStored;
        // A stored block is exactly as long as its input, so the largest output is one full input
        // block.
        maxCompressedSize = BlockInputSize;
    }
    bool Reset(std::string&) override { return true; }
    bool BlocksAreIndependent() const override { return true; }
    // The earlier bytes are ignored because a stored block never refers back to them, so this is
    // plain EncodeBlock.
    bool EncodeBlockAfter(const uint8_t*, uint32_t, const uint8_t* input, uint32_t size, bool last,
                          std::vector<uint8_t>& out, std::string& error) override {
        return EncodeBlock(input, size, last, out, error);
    }
    bool EncodeBlock(const uint8_t* input, uint32_t size, bool, std::vector<uint8_t>& out, std::string&) override {
        out.assign(input, input + size);
        return true;
    }
};

}  // namespace

std::unique_ptr<BlockEncoder> MakeStoredEncoder() { return std::make_unique<StoredEncoder>(); }

}  // namespace cabwriter
