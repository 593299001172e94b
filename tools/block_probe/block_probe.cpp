// The block probe (see block_probe.h): a byte histogram priced with Huffman's algorithm, and
// one pass of table look-ups for repeats, in the manner of the fastest LZ77 coders' parsers.
#include "tools/block_probe/block_probe.h"

#include <algorithm>
#include <cstring>

namespace block_probe {
namespace {

// Every Stride-th stream position of a remembered block gets a fingerprint of its 8 bytes.
constexpr uint32_t Stride = 32;
constexpr uint32_t FingerprintBytes = 8;
// Recent positions within the block, by a hash of their first 4 bytes.
constexpr uint32_t NearBits = 12;
constexpr uint32_t NearMinimum = 4;
// The largest fingerprint table: 2^17 entries of 8 bytes, within a core's second-level cache.
constexpr uint32_t MaxFarBits = 17;
constexpr uint32_t MinFarBits = 8;
// What a match costs, roughly, in the methods' codes: a near one (within a block's distance)
// and a far one (up to 2 MB back, whose offset takes most of its bits).
constexpr uint64_t NearMatchBits = 20;
constexpr uint64_t FarMatchBits = 32;

constexpr uint64_t Golden64 = 0x9E3779B97F4A7C15ull;
constexpr uint32_t Golden32 = 0x9E3779B1u;

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit) {
    uint32_t n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// The cost in bits of the block's bytes under an optimal prefix code of their counts: the sum
// of the weights Huffman's algorithm merges (two queues over the sorted counts). A block of
// one distinct byte still takes a bit a byte.
uint64_t HuffmanCost(const uint32_t* counts, uint32_t size) {
    uint32_t leaves[256];
    uint32_t used = 0;
    for (uint32_t s = 0; s < 256; ++s) {
        if (counts[s]) leaves[used++] = counts[s];
    }
    if (used <= 1) return size;
    std::sort(leaves, leaves + used);
    uint64_t merged[256];
    uint32_t leaf = 0, next = 0, made = 0;
    uint64_t cost = 0;
    auto take = [&]() -> uint64_t {
        if (leaf < used && (next == made || leaves[leaf] <= merged[next])) return leaves[leaf++];
        return merged[next++];
    };
    for (uint32_t k = 1; k < used; ++k) {
        const uint64_t weight = take() + take();
        merged[made++] = weight;
        cost += weight;
    }
    return cost;
}

}  // namespace

BlockProbe::BlockProbe(uint32_t reachBits)
    : reach_(reachBits >= 32 ? UINT32_MAX : (uint32_t(1) << reachBits)),
      farBits_(std::clamp<uint32_t>(reachBits > 4 ? reachBits - 4 : 0, MinFarBits, MaxFarBits)),
      far_(size_t(1) << farBits_), near_(size_t(1) << NearBits) {}

void BlockProbe::Reset() {
    std::fill(far_.begin(), far_.end(), Fingerprint());
    position_ = 0;
}

void BlockProbe::Remember(const uint8_t* data, uint32_t size) {
    uint32_t p = uint32_t((Stride - position_ % Stride) % Stride);
    for (; p + FingerprintBytes <= size; p += Stride) {
        const uint64_t h = Load64(data + p) * Golden64;
        far_[h >> (64 - farBits_)] = {uint32_t(h >> 16) | 1, uint32_t(position_ + p)};
    }
    position_ += size;
}

BlockLook BlockProbe::Look(const uint8_t* block, uint32_t size) {
    BlockLook look;
    uint32_t counts[4][256] = {};
    uint32_t i = 0;
    for (; i + 4 <= size; i += 4) {
        ++counts[0][block[i]];
        ++counts[1][block[i + 1]];
        ++counts[2][block[i + 2]];
        ++counts[3][block[i + 3]];
    }
    for (; i < size; ++i) ++counts[0][block[i]];
    for (uint32_t s = 0; s < 256; ++s) counts[0][s] += counts[1][s] + counts[2][s] + counts[3][s];
    look.literalBits = HuffmanCost(counts[0], size);

    // The repeats, priced at the block's average literal cost (in 1/256 bits).
    const uint64_t literal256 = size ? (look.literalBits * 256) / size : 0;
    uint64_t saved256 = 0;
    auto credit = [&](uint64_t bytes, uint64_t matchBits) {
        const uint64_t worth = bytes * literal256;
        if (worth > matchBits * 256) saved256 += worth - matchBits * 256;
    };
    std::fill(near_.begin(), near_.end(), uint16_t(0));
    const uint32_t nearLimit = std::min<uint32_t>(size, UINT16_MAX);
    uint32_t farRunEnd = UINT32_MAX;  // where the last far repeat's stride ended
    for (uint32_t p = 0; p + FingerprintBytes <= nearLimit;) {
        const uint64_t v = Load64(block + p);
        const uint64_t h = v * Golden64;
        const Fingerprint& f = far_[h >> (64 - farBits_)];
        const uint32_t distance = uint32_t(position_ + p) - f.position;
        if (f.check == (uint32_t(h >> 16) | 1) && distance != 0 && distance <= reach_) {
            // A repeat from an earlier block, at least a fingerprint long; counted a stride at
            // a time, the match paid for once per run of strides.
            const uint32_t step = std::min(Stride, nearLimit - p);
            credit(step, p == farRunEnd ? 0 : FarMatchBits);
            p += step;
            farRunEnd = p;
            continue;
        }
        uint16_t& slot = near_[(uint32_t(v) * Golden32) >> (32 - NearBits)];
        const uint32_t candidate = slot;
        slot = uint16_t(p + 1);
        if (candidate != 0 && Load32(block + candidate - 1) == uint32_t(v)) {
            const uint32_t length = NearMinimum + CommonLength(block + candidate - 1 + NearMinimum,
                                                               block + p + NearMinimum, nearLimit - p - NearMinimum);
            credit(length, NearMatchBits);
            p += length;
            continue;
        }
        ++p;
    }
    look.repeatBits = saved256 / 256;
    Remember(block, size);
    return look;
}

}  // namespace block_probe
