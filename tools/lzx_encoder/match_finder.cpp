// The LZX encoder's match finder: the folder's recent bytes in one buffer (the last window's
// worth plus the frames being encoded) and hash chains over 4-byte prefixes. A chain links each
// position to the previous one with the same hash, in a ring indexed by position modulo the
// window, so a chain walk stops by itself at the largest offset the format allows.
//
// Four bytes rather than three: a 3-byte match pays only at short offsets (its 24 bits of
// literals against a main symbol and the offset's footer bits), where the repeated offsets
// mostly find it, while 3-byte chains over a 2 MB window hold many times more candidates to
// walk. The heads table has a slot for every two window positions, so that chains hold
// little besides real 4-byte matches.
#include <algorithm>
#include <cstring>

#include "tools/lzx_encoder/encoder_state.h"

namespace lzx_encoder {
namespace {

constexpr uint32_t HashBytes = 4;
constexpr uint32_t MinShortMatch = 3;
// How far ahead of the insertion the heads table is fetched into the cache.
constexpr uint32_t PrefetchAhead = 16;

// The nearest earlier position with the same 3 bytes, kept beside the chains (no chain of its
// own): the short matches that structured data (tables, meshes) is full of.
constexpr uint32_t Hash3Bits = 16;

uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    return (v * 0x9E3779B1u) >> (32 - Hash3Bits);
}

uint32_t Hash4(const uint8_t* p, uint32_t bits) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return (v * 0x9E3779B1u) >> (32 - bits);
}

}  // namespace

uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + uint32_t(__builtin_ctzll(x ^ y) >> 3);  // little-endian hosts
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

void ResetHistory(History& history, uint32_t windowBits) {
    history.hashBits = windowBits - 1;
    history.windowMask = (1u << windowBits) - 1;
    history.bytes.clear();
    history.start = history.end = history.hashed = 0;
    history.head.assign(size_t(1) << history.hashBits, 0);
    history.head3.assign(size_t(1) << Hash3Bits, 0);
    history.chain.assign(size_t(1) << windowBits, 0);
}

void AppendHistory(History& history, const uint8_t* data, uint32_t size, uint32_t windowSize) {
    // Keep one window behind the new bytes; drop what is older once the buffer has grown to
    // twice that, so the move happens once per window's worth of input.
    const uint64_t held = history.end - history.start;
    if (held + size > 2 * uint64_t(windowSize) + FrameSize) {
        const uint64_t drop = held - windowSize;
        history.bytes.erase(history.bytes.begin(), history.bytes.begin() + ptrdiff_t(drop));
        history.start += drop;
    }
    history.bytes.insert(history.bytes.end(), data, data + size);
    history.end += size;
}

void InsertUpTo(History& history, uint64_t upTo) {
    if (upTo + HashBytes > history.end) upTo = history.end >= HashBytes ? history.end - HashBytes + 1 : 0;
    // Frames that were not parsed left their positions out; only the last window's worth of
    // them can still be reached.
    const uint64_t reachable = upTo > history.windowMask ? upTo - history.windowMask : 0;
    if (history.hashed < reachable) history.hashed = reachable;
    // The heads a search will read some positions on: a miss on the heads table (megabytes,
    // hit at random) would otherwise stall every search.
    const uint64_t prefetchEnd = history.end >= HashBytes ? history.end - HashBytes + 1 : 0;
    for (uint64_t p = history.hashed; p < upTo; ++p) {
        if (p + PrefetchAhead < prefetchEnd) {
            __builtin_prefetch(&history.head[Hash4(history.At(p + PrefetchAhead), history.hashBits)], 1);
            // Half way there the head has arrived: fetch its first candidate's link and bytes.
            const uint32_t first = history.head[Hash4(history.At(p + PrefetchAhead / 2), history.hashBits)];
            if (first > history.start) {
                __builtin_prefetch(&history.chain[(first - 1) & history.windowMask]);
                __builtin_prefetch(history.At(first - 1));
            }
        }
        history.head3[Hash3(history.At(p))] = uint32_t(p + 1);
        uint32_t& head = history.head[Hash4(history.At(p), history.hashBits)];
        history.chain[p & history.windowMask] = head;
        head = uint32_t(p + 1);
    }
    if (upTo > history.hashed) history.hashed = upTo;
}

uint32_t FindMatches(const History& history, uint64_t position, uint32_t maxLength, uint32_t maxOffset,
                     uint32_t chainDepth, uint32_t niceLength, Match* found) {
    uint32_t count = 0;
    const uint64_t available = history.end - position;
    const uint32_t limit = uint32_t(available < maxLength ? available : maxLength);
    if (limit < HashBytes) return 0;  // a match of 3 bytes at a frame's very end is let go
    const uint8_t* here = history.At(position);
    // Each match must be longer than the last; when the list is full the last one gives way.
    auto add = [&](uint32_t length, uint64_t from) {
        if (count == MaxFoundMatches) --count;
        found[count++] = {length, uint32_t(position - from), -1};
    };
    uint32_t bestLength = HashBytes - 1;
    const uint32_t near = history.head3[Hash3(here)];
    if (near != 0 && near - 1 < position && position - (near - 1) <= maxOffset) {
        const uint32_t length = MatchLength(history.At(near - 1), here, limit);
        if (length >= MinShortMatch) {
            add(length, near - 1);
            if (length == limit || length >= niceLength) return count;
            bestLength = std::max(bestLength, length);
        }
    }
    uint32_t candidate = history.head[Hash4(here, history.hashBits)];
    for (uint32_t depth = chainDepth; candidate != 0 && depth > 0; --depth) {
        const uint64_t from = candidate - 1;
        if (from >= position || position - from > maxOffset) break;
        // Asked for before the comparison, whose outcome the processor mispredicts often: the
        // next link then arrives while the candidate's bytes do.
        __builtin_prefetch(&history.chain[from & history.windowMask]);
        const uint8_t* there = history.At(from);
        if (there[bestLength] == here[bestLength] && std::memcmp(there, here, HashBytes) == 0) {
            const uint32_t length = MatchLength(there, here, limit);
            if (length > bestLength) {
                bestLength = length;
                add(length, from);
                if (length == limit || length >= niceLength) break;
            }
        }
        candidate = history.chain[from & history.windowMask];
    }
    return count;
}

}  // namespace lzx_encoder
