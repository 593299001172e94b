// A quick look at a block of a compressed stream, for encoders that would rather not run their
// match finder over data that does not compress (pictures, sound, archives: most of a game).
//
// One pass over the block, a few operations a byte, measures two things:
//   - what the best prefix code of its bytes costs (the Huffman cost of its byte histogram):
//     no coding of the bytes one by one with a code built for the block does better;
//   - the repeats a parse could use: 4 bytes or more seen earlier in the block (found with a
//     small table of recent positions and checked byte by byte), and 8 bytes or more seen at
//     one of every Stride positions of the earlier blocks within the encoder's reach (a table
//     of fingerprints). A repeat of Stride + 7 bytes or more from an earlier block is always
//     found; shorter ones from there may be missed, and so may any whose table slot a later
//     position took.
// The probe keeps the fingerprints of the blocks it has seen; Reset forgets them. What the
// encoders make of a look is below: parse, code the bytes as literals, or store.
#pragma once

#include <cstdint>
#include <vector>

namespace block_probe {

struct BlockLook {
    uint64_t literalBits = 0;  // the block's bytes under the best prefix code of their histogram
    uint64_t repeatBits = 0;   // what the repeats found would save over those literals (estimate)
};

// Blocks whose literals cost at least HighEntropyEighths / 8 bits a byte and whose repeats save
// less than 1 / RepeatShare of that are not worth a parse: such data (compressed pictures and
// sound, archives) gains next to nothing from one, while a parse's time is at its worst on it.
// Below that entropy a parse runs: structured data (tables, meshes) gains from short matches
// and repeated offsets that the probe does not count.
constexpr uint64_t HighEntropyEighths = 60;
constexpr uint64_t RepeatShare = 128;

class BlockProbe {
public:
    // Repeats may reach 2^reachBits bytes back (the method's window).
    explicit BlockProbe(uint32_t reachBits);

    // Forgets every block: the start of a folder.
    void Reset();

    // Takes bytes that come before the next block without looking at them (a block's history
    // when blocks are probed one by one).
    void Remember(const uint8_t* data, uint32_t size);

    // Looks at the next block of the stream, then remembers it.
    BlockLook Look(const uint8_t* block, uint32_t size);

private:
    struct Fingerprint {
        uint32_t check = 0;     // hash bits the table index does not hold; 0: empty
        uint32_t position = 0;  // stream position (modulo 2^32) of the 8 bytes
    };

    uint32_t reach_;
    uint32_t farBits_;
    std::vector<Fingerprint> far_;
    uint64_t position_ = 0;  // stream position of the next block's first byte
    std::vector<uint16_t> near_;
};

// True when a parse looks worth its time (see above).
inline bool WorthParsing(const BlockLook& look, uint32_t size) {
    return look.literalBits * 8 < uint64_t(size) * HighEntropyEighths || look.repeatBits * RepeatShare >= look.literalBits;
}

// True when a block not worth a parse cannot shrink either: its literals with the method's least
// overhead for sending their code (overheadBits) cost at least storedBits.
inline bool WillNotShrink(const BlockLook& look, uint32_t size, uint64_t overheadBits, uint64_t storedBits) {
    return !WorthParsing(look, size) && look.literalBits + overheadBits >= storedBits;
}

}  // namespace block_probe
