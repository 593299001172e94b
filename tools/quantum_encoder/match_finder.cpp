// The Quantum encoder's history and hash chains (see match_finder.h).
#include "tools/quantum_encoder/match_finder.h"

#include <cstring>

namespace quantum_encoder {
namespace {

// How far ahead of the insertion the heads table is fetched into the cache.
constexpr uint64_t PrefetchAhead = 16;

}  // namespace

MatchFinder::MatchFinder(uint32_t windowBits) : windowSize_(uint32_t{1} << windowBits) {
    Reset();
}

void MatchFinder::Reset() {
    bytes_.clear();
    base_ = 0;
    inserted_ = 0;
    head3_.assign(size_t{1} << Hash3Bits, 0);
    previous3_.assign(Near3Window, 0);
    head_.assign(size_t{1} << Hash4Bits, 0);
    previous_.assign(windowSize_, 0);
}

void MatchFinder::Append(const uint8_t* data, uint32_t size) {
    // Keep the last window of bytes (plus the three a hash needs) when the buffer would grow
    // past two windows and a block, so memory stays bounded on folders of any length.
    const size_t keep = size_t{windowSize_} + 4;
    const size_t limit = 2 * size_t{windowSize_} + 65536;
    if (bytes_.size() + size > limit && bytes_.size() > keep) {
        const size_t drop = bytes_.size() - keep;
        std::memmove(bytes_.data(), bytes_.data() + drop, keep);
        bytes_.resize(keep);
        base_ += drop;
    }
    bytes_.insert(bytes_.end(), data, data + size);
}

void MatchFinder::InsertUpTo(uint64_t position) {
    const uint64_t end = End();
    // Blocks coded as literals left their positions out; only the last window's worth of them
    // can still be reached.
    if (position > windowSize_ && inserted_ < position - windowSize_) inserted_ = position - windowSize_;
    for (; inserted_ < position && inserted_ + 4 <= end; ++inserted_) {
        // The heads a search will read some positions on, and half way there the first
        // candidate's link and bytes: misses on these tables would otherwise stall every search.
        if (inserted_ + PrefetchAhead + 4 <= end) {
            __builtin_prefetch(&head_[Hash4(Pointer(inserted_ + PrefetchAhead))], 1);
            const uint32_t first = head_[Hash4(Pointer(inserted_ + PrefetchAhead / 2))];
            if (first > base_) {
                __builtin_prefetch(&previous_[(first - 1) & (windowSize_ - 1)]);
                __builtin_prefetch(Pointer(first - 1));
            }
        }
        const uint8_t* p = Pointer(inserted_);
        uint32_t& near = head3_[Hash3(p)];
        previous3_[inserted_ % Near3Window] = near;
        near = static_cast<uint32_t>(inserted_ + 1);
        const uint32_t h = Hash4(p);
        previous_[inserted_ & (windowSize_ - 1)] = head_[h];
        head_[h] = static_cast<uint32_t>(inserted_ + 1);
    }
}

}  // namespace quantum_encoder
