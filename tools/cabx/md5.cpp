// MD5 (RFC 1321). The 64 steps of a block are written out through one macro per round so the
// compiler keeps the four state words in registers; blocks are hashed straight from the
// caller's buffer, and only a piece that does not fill a block is copied aside.
#include "tools/cabx/md5.h"

#include <cstring>

namespace {

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadLittleEndian(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The four auxiliary functions of RFC 1321, 3.4, arranged for the chain of dependent steps:
// x is the word the previous step has just computed, so each form puts as few operations after
// x as it can. F is the cheaper equivalent form; H takes y ^ z first; G is split in two
// disjoint parts that are added, so only x & z waits for x.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_H(x, y, z) ((x) ^ ((y) ^ (z)))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// G(x, y, z) = (x & z) | (y & ~z): the two parts have no bit in common, so | is +, and the part
// that does not wait for x is added first (MD5_STEP).
#define MD5_G(x, y, z) (((y) & ~(z)) + ((x) & (z)))
#define MD5_STEP(f, a, b, c, d, word, constant, shift) \
    a = b + RotateLeft(a + (word) + (constant) + f(b, c, d), shift)

// The 64 steps, each as STEP(function, a, b, c, d, message word index, constant, shift).
#define MD5_STEPS(STEP) \
    STEP(MD5_F, a, b, c, d, 0, 0xd76aa478, 7) \
    STEP(MD5_F, d, a, b, c, 1, 0xe8c7b756, 12) \
    STEP(MD5_F, c, d, a, b, 2, 0x242070db, 17) \
    STEP(MD5_F, b, c, d, a, 3, 0xc1bdceee, 22) \
    STEP(MD5_F, a, b, c, d, 4, 0xf57c0faf, 7) \
    STEP(MD5_F, d, a, b, c, 5, 0x4787c62a, 12) \
    STEP(MD5_F, c, d, a, b, 6, 0xa8304613, 17) \
    STEP(MD5_F, b, c, d, a, 7, 0xfd469501, 22) \
    STEP(MD5_F, a, b, c, d, 8, 0x698098d8, 7) \
    STEP(MD5_F, d, a, b, c, 9, 0x8b44f7af, 12) \
    STEP(MD5_F, c, d, a, b, 10, 0xffff5bb1, 17) \
    STEP(MD5_F, b, c, d, a, 11, 0x895cd7be, 22) \
    STEP(MD5_F, a, b, c, d, 12, 0x6b901122, 7) \
    STEP(MD5_F, d, a, b, c, 13, 0xfd987193, 12) \
    STEP(MD5_F, c, d, a, b, 14, 0xa679438e, 17) \
    STEP(MD5_F, b, c, d, a, 15, 0x49b40821, 22) \
    STEP(MD5_G, a, b, c, d, 1, 0xf61e2562, 5) \
    STEP(MD5_G, d, a, b, c, 6, 0xc040b340, 9) \
    STEP(MD5_G, c, d, a, b, 11, 0x265e5a51, 14) \
    STEP(MD5_G, b, c, d, a, 0, 0xe9b6c7aa, 20) \
    STEP(MD5_G, a, b, c, d, 5, 0xd62f105d, 5) \
    STEP(MD5_G, d, a, b, c, 10, 0x02441453, 9) \
    STEP(MD5_G, c, d, a, b, 15, 0xd8a1e681, 14) \
    STEP(MD5_G, b, c, d, a, 4, 0xe7d3fbc8, 20) \
    STEP(MD5_G, a, b, c, d, 9, 0x21e1cde6, 5) \
    STEP(MD5_G, d, a, b, c, 14, 0xc33707d6, 9) \
    STEP(MD5_G, c, d, a, b, 3, 0xf4d50d87, 14) \
    STEP(MD5_G, b, c, d, a, 8, 0x455a14ed, 20) \
    STEP(MD5_G, a, b, c, d, 13, 0xa9e3e905, 5) \
    STEP(MD5_G, d, a, b, c, 2, 0xfcefa3f8, 9) \
    STEP(MD5_G, c, d, a, b, 7, 0x676f02d9, 14) \
    STEP(MD5_G, b, c, d, a, 12, 0x8d2a4c8a, 20) \
    STEP(MD5_H, a, b, c, d, 5, 0xfffa3942, 4) \
    STEP(MD5_H, d, a, b, c, 8, 0x8771f681, 11) \
    STEP(MD5_H, c, d, a, b, 11, 0x6d9d6122, 16) \
    STEP(MD5_H, b, c, d, a, 14, 0xfde5380c, 23) \
    STEP(MD5_H, a, b, c, d, 1, 0xa4beea44, 4) \
    STEP(MD5_H, d, a, b, c, 4, 0x4bdecfa9, 11) \
    STEP(MD5_H, c, d, a, b, 7, 0xf6bb4b60, 16) \
    STEP(MD5_H, b, c, d, a, 10, 0xbebfbc70, 23) \
    STEP(MD5_H, a, b, c, d, 13, 0x289b7ec6, 4) \
    STEP(MD5_H, d, a, b, c, 0, 0xeaa127fa, 11) \
    STEP(MD5_H, c, d, a, b, 3, 0xd4ef3085, 16) \
    STEP(MD5_H, b, c, d, a, 6, 0x04881d05, 23) \
    STEP(MD5_H, a, b, c, d, 9, 0xd9d4d039, 4) \
    STEP(MD5_H, d, a, b, c, 12, 0xe6db99e5, 11) \
    STEP(MD5_H, c, d, a, b, 15, 0x1fa27cf8, 16) \
    STEP(MD5_H, b, c, d, a, 2, 0xc4ac5665, 23) \
    STEP(MD5_I, a, b, c, d, 0, 0xf4292244, 6) \
    STEP(MD5_I, d, a, b, c, 7, 0x432aff97, 10) \
    STEP(MD5_I, c, d, a, b, 14, 0xab9423a7, 15) \
    STEP(MD5_I, b, c, d, a, 5, 0xfc93a039, 21) \
    STEP(MD5_I, a, b, c, d, 12, 0x655b59c3, 6) \
    STEP(MD5_I, d, a, b, c, 3, 0x8f0ccc92, 10) \
    STEP(MD5_I, c, d, a, b, 10, 0xffeff47d, 15) \
    STEP(MD5_I, b, c, d, a, 1, 0x85845dd1, 21) \
    STEP(MD5_I, a, b, c, d, 8, 0x6fa87e4f, 6) \
    STEP(MD5_I, d, a, b, c, 15, 0xfe2ce6e0, 10) \
    STEP(MD5_I, c, d, a, b, 6, 0xa3014314, 15) \
    STEP(MD5_I, b, c, d, a, 13, 0x4e0811a1, 21) \
    STEP(MD5_I, a, b, c, d, 4, 0xf7537e82, 6) \
    STEP(MD5_I, d, a, b, c, 11, 0xbd3af235, 10) \
    STEP(MD5_I, c, d, a, b, 2, 0x2ad7d2bb, 15) \
    STEP(MD5_I, b, c, d, a, 9, 0xeb86d391, 21)

// One lane: the state in a, b, c, d and the message words in w.
#define MD5_ONE(f, a, b, c, d, i, constant, shift) MD5_STEP(f, a, b, c, d, w[i], constant, shift);
// Two lanes, step by step: each chain waits only for its own previous step, and MD5 is bound by
// that wait, not by the work, so one core computes both at about the speed of one.
#define MD5_TWO(f, a, b, c, d, i, constant, shift)          \
    MD5_STEP(f, a, b, c, d, w[i], constant, shift);         \
    MD5_STEP(f, a##2, b##2, c##2, d##2, w2[i], constant, shift);

void LoadWords(uint32_t (&w)[16], const uint8_t* data) {
    for (int i = 0; i < 16; ++i) w[i] = LoadLittleEndian(data + 4 * i);
}

void HashBlocks(uint32_t state[4], const uint8_t* data, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t w[16];
        LoadWords(w, data);
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        MD5_STEPS(MD5_ONE)
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}

void HashBlocksTwo(uint32_t state[4], const uint8_t* data, uint32_t state2[4], const uint8_t* data2, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64, data2 += 64) {
        uint32_t w[16], w2[16];
        LoadWords(w, data);
        LoadWords(w2, data2);
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t a2 = state2[0], b2 = state2[1], c2 = state2[2], d2 = state2[3];
        MD5_STEPS(MD5_TWO)
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state2[0] += a2;
        state2[1] += b2;
        state2[2] += c2;
        state2[3] += d2;
    }
}

// Feeds `stream` up to its next block boundary, so that its remaining bytes are whole blocks
// from the state's point of view.
void AlignToBlock(Md5& md5, const uint8_t*& data, size_t& size) {
    const size_t used = static_cast<size_t>(md5.length % 64);
    if (used == 0) return;
    const size_t take = size < 64 - used ? size : 64 - used;
    Md5Update(md5, data, take);
    data += take;
    size -= take;
}

}  // namespace

void Md5Begin(Md5& md5) {
    md5.state[0] = 0x67452301;
    md5.state[1] = 0xefcdab89;
    md5.state[2] = 0x98badcfe;
    md5.state[3] = 0x10325476;
    md5.length = 0;
}

void Md5Update(Md5& md5, const void* data, size_t size) {
    if (size == 0) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t used = static_cast<size_t>(md5.length % 64);
    md5.length += size;
    if (used != 0) {
        const size_t take = size < 64 - used ? size : 64 - used;
        std::memcpy(md5.pending + used, bytes, take);
        bytes += take;
        size -= take;
        if (used + take < 64) return;
        HashBlocks(md5.state, md5.pending, 1);
    }
    HashBlocks(md5.state, bytes, size / 64);
    std::memcpy(md5.pending, bytes + (size & ~size_t{63}), size % 64);
}

void Md5UpdatePair(Md5& first, const uint8_t*& firstData, size_t& firstSize, Md5& second,
                   const uint8_t*& secondData, size_t& secondSize) {
    AlignToBlock(first, firstData, firstSize);
    AlignToBlock(second, secondData, secondSize);
    const size_t blocks = (firstSize < secondSize ? firstSize : secondSize) / 64;
    if (blocks > 0) {
        HashBlocksTwo(first.state, firstData, second.state, secondData, blocks);
        first.length += blocks * 64;
        second.length += blocks * 64;
        firstData += blocks * 64;
        secondData += blocks * 64;
        firstSize -= blocks * 64;
        secondSize -= blocks * 64;
    }
    // The shorter one has less than a block left: it ends here.
    Md5& shorter = firstSize <= secondSize ? first : second;
    const uint8_t*& data = firstSize <= secondSize ? firstData : secondData;
    size_t& size = firstSize <= secondSize ? firstSize : secondSize;
    Md5Update(shorter, data, size);
    data += size;
    size = 0;
}

std::string Md5End(Md5& md5) {
    // Padding: one 1 bit, zeros up to 56 bytes into the block, then the length in bits.
    const uint64_t bits = md5.length * 8;
    uint8_t padding[72] = {0x80};
    const size_t used = static_cast<size_t>(md5.length % 64);
    const size_t padLength = used < 56 ? 56 - used : 120 - used;
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    Md5Update(md5, padding, padLength);
    Md5Update(md5, lengthBytes, 8);

    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : md5.state) {
        for (int i = 0; i < 4; ++i) {
            const uint8_t byte = static_cast<uint8_t>(word >> (8 * i));
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
    }
    return hex;
}

std::string Md5Hex(const void* data, size_t size) {
    Md5 md5;
    Md5Begin(md5);
    Md5Update(md5, data, size);
    return Md5End(md5);
}
