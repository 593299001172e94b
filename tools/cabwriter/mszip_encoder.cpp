// Method 1, MSZIP: every block is "CK" followed by a complete raw deflate stream (RFC 1951)
// made by zlib. A decoder keeps the previous block's 32768 output bytes as its history, so each
// block but a folder's first is compressed with the previous block as zlib's preset dictionary:
// matches may reach back into it, and the blocks still decode one by one.
//
// A block that cannot shrink is written as one stored deflate block: "CK", a header byte, LEN,
// NLEN and the bytes, 7 bytes more than the input, within the 12 the cabinet reader allows.
// The block probe tells most such blocks (pictures, sound, archives) before deflate runs, at a
// small part of deflate's time; deflate that does not fit in a stored block's size falls back
// to one too.
#include <zlib.h>

#include <cstring>

#include "cab/cab_format.h"
#include "tools/block_probe/block_probe.h"
#include "tools/cabwriter/block_encoder.h"

namespace cabwriter {
namespace {

constexpr uint8_t Signature[2] = {'C', 'K'};
constexpr uint32_t SignatureSize = 2;
// The cabinet reader's compressed-data buffer for MSZIP: the block size plus 12 bytes.
constexpr uint32_t MszipMaxCompressed = BlockInputSize + 12;
// A stored deflate block: one byte with BFINAL 1 and BTYPE 00 (padded to the byte boundary),
// then LEN and NLEN, 16 bits each.
constexpr uint32_t StoredHeaderSize = 5;
static_assert(SignatureSize + StoredHeaderSize + BlockInputSize <= MszipMaxCompressed,
              "a stored fallback block must fit the reader's buffer");

// zlib settings: the level is zlib's own (1 fastest, 9 smallest); raw deflate (negative window
// bits: no zlib header or trailer) with the full 32 KB window; memory level 9 for long deflate
// blocks.
constexpr int RawWindowBits = -15;
constexpr int MemLevel = 9;
// Deflate's history: the previous block.
constexpr uint32_t HistoryBits = 15;
// The least a dynamic-Huffman block adds to its literals: the block header and code-length
// counts (17 bits), four code-length code lengths (12), and at least half a bit for each of the
// 257 literal/length code lengths (repeat code 16 sends 3 to 6 of them in 3 bits) and the
// end-of-block code (1).
constexpr uint64_t DynamicHeaderBits = 17 + 12 + 257 / 2 + 1;

class MszipEncoder : public BlockEncoder {
public:
    explicit MszipEncoder(uint16_t level) : probe_(HistoryBits) {
        typeCompress = cab::MethodMszip;
        maxCompressedSize = MszipMaxCompressed;
        std::memset(&stream_, 0, sizeof stream_);
        ready_ = deflateInit2(&stream_, int(level), Z_DEFLATED, RawWindowBits, MemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~MszipEncoder() override {
        if (ready_) deflateEnd(&stream_);
    }
    bool Ready() const { return ready_; }

    bool Reset(std::string&) override {
        previous_.clear();
        return true;
    }

    bool BlocksAreIndependent() const override { return true; }
    bool EncodeBlockAfter(const uint8_t* previous, uint32_t previousSize, const uint8_t* input, uint32_t size,
                          bool last, std::vector<uint8_t>& out, std::string& error) override {
        previous_.assign(previous, previous + previousSize);
        return EncodeBlock(input, size, last, out, error);
    }

    bool EncodeBlock(const uint8_t* input, uint32_t size, bool, std::vector<uint8_t>& out,
                     std::string& error) override {
        probe_.Reset();
        if (!previous_.empty()) probe_.Remember(previous_.data(), uint32_t(previous_.size()));
        const block_probe::BlockLook look = probe_.Look(input, size);
        if (block_probe::WillNotShrink(look, size, DynamicHeaderBits, 8 * uint64_t(StoredHeaderSize + size))) {
            WriteStoredBlock(input, size, out);
            previous_.assign(input, input + size);
            return true;
        }
        if (deflateReset(&stream_) != Z_OK) {
            error = "zlib: deflateReset failed";
            return false;
        }
        if (!previous_.empty() &&
            deflateSetDictionary(&stream_, previous_.data(), uInt(previous_.size())) != Z_OK) {
            error = "zlib: deflateSetDictionary failed";
            return false;
        }
        // Deflate may use at most what a stored block would take: beyond that it does not pay.
        const uint32_t storedSize = SignatureSize + StoredHeaderSize + size;
        out.resize(storedSize);
        out[0] = Signature[0];
        out[1] = Signature[1];
        stream_.next_in = const_cast<Bytef*>(input);
        stream_.avail_in = size;
        stream_.next_out = out.data() + SignatureSize;
        stream_.avail_out = storedSize - SignatureSize;
        int result = deflate(&stream_, Z_FINISH);
        if (result == Z_STREAM_END) {
            out.resize(SignatureSize + (storedSize - SignatureSize - stream_.avail_out));
        } else if (result == Z_OK || result == Z_BUF_ERROR) {
            WriteStoredBlock(input, size, out);
        } else {
            error = "zlib: deflate failed";
            return false;
        }
        previous_.assign(input, input + size);
        return true;
    }

private:
    static void WriteStoredBlock(const uint8_t* input, uint32_t size, std::vector<uint8_t>& out) {
        out.assign(Signature, Signature + SignatureSize);
        out.push_back(0x01);  // BFINAL 1, BTYPE 00
        out.push_back(uint8_t(size));
        out.push_back(uint8_t(size >> 8));
        out.push_back(uint8_t(~size));
        out.push_back(uint8_t(~size >> 8));
        out.insert(out.end(), input, input + size);
    }

    z_stream stream_;
    bool ready_ = false;
    std::vector<uint8_t> previous_;  // the folder's previous block; empty at a folder's start
    block_probe::BlockProbe probe_;
};

}  // namespace

std::unique_ptr<BlockEncoder> MakeMszipEncoder(uint16_t level) {
    static_assert(MinLevel >= 1 && MaxLevel <= 9, "levels are zlib's");
    auto encoder = std::make_unique<MszipEncoder>(level);
    if (!encoder->Ready()) return nullptr;
    return encoder;
}

}  // namespace cabwriter
