// Match finding for the Quantum encoder: the folder's recent bytes and hash chains over them.
//
// The history keeps at least the last window's worth of the folder's bytes, contiguously, with
// every position counted from the folder's start. Each position whose next four bytes are known
// is put at the head of two chains: of its three-byte hash, over the last 4096 positions only,
// and of its four-byte hash, over the window. A search walks each from the nearest candidate
// outwards, up to `depth` candidates, the first up to 4096 bytes back and the second up to the
// window size (an offset of exactly the window size reads the byte the decoder is about to
// overwrite, which it still holds; cabextract and 7-Zip accept it too).
//
// Quantum codes matches of three bytes at offsets up to 4096 only. Chains of three bytes over
// the window, in structured data (DXT textures, meshes) where three-byte repeats are
// everywhere, spent every search's depth on candidates that matched no further, each a miss on
// tables of megabytes; the short chain stays within the cache.
#pragma once

#include <cstdint>
#include <vector>

namespace quantum_encoder {

struct Match {
    uint32_t length = 0;  // 0: none
    uint32_t offset = 0;
};

class MatchFinder {
public:
    // windowBits: the decoder's window (matches reach at most that far back).
    explicit MatchFinder(uint32_t windowBits);

    // Forgets everything: the start of a folder.
    void Reset();

    // Adds the next bytes of the folder (one block).
    void Append(const uint8_t* data, uint32_t size);

    // Folder position one past the last byte appended.
    uint64_t End() const { return base_ + bytes_.size(); }
    uint8_t At(uint64_t position) const { return bytes_[position - base_]; }
    const uint8_t* Pointer(uint64_t position) const { return bytes_.data() + (position - base_); }

    // Puts every position before `position` on its chain (those not yet on one and whose three
    // bytes are known).
    void InsertUpTo(uint64_t position);

    // Candidates for a match at `position` no longer than maxLength, among `depth` per chain:
    // calls accept(length, offset) for each candidate longer than every one before it.
    // Positions before `position` must have been inserted.
    template <typename Accept>
    void Search(uint64_t position, uint32_t maxLength, unsigned depth, Accept accept) const;

private:
    static uint32_t Hash3(const uint8_t* p) {
        return ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - Hash3Bits);
    }
    static uint32_t Hash4(const uint8_t* p) {
        return ((uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) * 2654435761u) >>
               (32 - Hash4Bits);
    }
    // The candidate at folder position + 1 `candidate` (0: none), when it lies within the window.
    bool Reaches(uint64_t position, uint32_t candidate) const {
        return candidate != 0 && candidate - 1 >= base_ && position - (candidate - 1) <= windowSize_;
    }

    static constexpr unsigned Hash3Bits = 16;
    static constexpr uint32_t Near3Window = 4096;
    static constexpr unsigned Hash4Bits = 20;
    // A candidate this long ends the search: a longer one would save little.
    static constexpr uint32_t NiceLength = 96;
    uint32_t windowSize_;
    std::vector<uint8_t> bytes_;     // folder positions base_ .. End() - 1
    uint64_t base_ = 0;
    uint64_t inserted_ = 0;          // positions below this are on their chains
    std::vector<uint32_t> head3_;    // three-byte hash → latest position + 1 (0: none)
    std::vector<uint32_t> previous3_;// position % Near3Window → previous position + 1 of its three bytes
    std::vector<uint32_t> head_;     // four-byte hash → position + 1 (0: empty chain)
    std::vector<uint32_t> previous_; // position & (window - 1) → previous position + 1 on its chain
};

template <typename Accept>
void MatchFinder::Search(uint64_t position, uint32_t maxLength, unsigned depth, Accept accept) const {
    if (maxLength < 3 || position + 3 > End()) return;
    const uint8_t* here = Pointer(position);
    uint32_t best = 2;
    // Extends the candidate at `from`, whose first `equal` bytes are here's, and offers it when it
    // is the longest yet; true when the search can end.
    auto offer = [&](uint64_t from, uint32_t equal) {
        const uint8_t* there = Pointer(from);
        uint32_t length = equal;
        while (length < maxLength && there[length] == here[length]) ++length;
        if (length <= best) return false;
        best = length;
        accept(length, static_cast<uint32_t>(position - from));
        return length == maxLength || length >= NiceLength;
    };
    uint32_t near = head3_[Hash3(here)];
    for (unsigned steps = 0; steps < depth && Reaches(position, near) && position - (near - 1) <= Near3Window; ++steps) {
        const uint64_t from = near - 1;
        const uint8_t* there = Pointer(from);
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1] && there[2] == here[2] &&
            offer(from, 3)) {
            return;
        }
        const uint32_t next = previous3_[from % Near3Window];
        if (next >= near) break;
        near = next;
    }
    if (maxLength < 4 || position + 4 > End()) return;
    uint32_t candidate = head_[Hash4(here)];
    for (unsigned steps = 0; steps < depth && Reaches(position, candidate); ++steps) {
        const uint64_t from = candidate - 1;
        // Asked for before the comparison, whose outcome the processor mispredicts often: the
        // next link then arrives while the candidate's bytes do.
        __builtin_prefetch(&previous_[from & (windowSize_ - 1)]);
        const uint8_t* there = Pointer(from);
        if (there[best] == here[best] && there[0] == here[0] && there[1] == here[1] && offer(from, 2)) return;
        const uint32_t next = previous_[from & (windowSize_ - 1)];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
    }
}

}  // namespace quantum_encoder
