// The Quantum encoder: turns a folder's blocks into Quantum frames that cab/quantum_decoder.cpp
// (and every other Quantum decoder) decodes back.
//
// Use: one Encoder per folder sequence; Reset() before the first block of every folder, then
// EncodeBlock() for each block of up to 32768 bytes, in order. Each block becomes one frame: the
// arithmetic coder restarts, while the window (matches reach back into earlier blocks of the
// folder) and the nine adaptive models carry on, exactly as the decoder keeps them.
//
// Parsing is lazy LZ77 over hash chains. A match is taken when its estimated cost, priced from
// the current state of the adaptive models, beats coding its bytes as literals; before taking a
// short match, the match at the next position is looked at, and a literal is coded first when
// that one is worth more. A block whose repeats the block probe finds not worth a parse is
// coded as literals without the match finder (its positions join the hash chains only when a
// later block is parsed, and then only the last window's worth).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cab/quantum_model.h"
#include "tools/block_probe/block_probe.h"
#include "tools/quantum_encoder/arithmetic_encoder.h"
#include "tools/quantum_encoder/match_finder.h"

namespace quantum_encoder {

// Largest input of one block: one CFDATA block.
constexpr uint32_t MaxBlockInput = 32768;

struct EncoderOptions {
    uint32_t windowBits = 21;  // 10 to 21
    unsigned searchDepth = 64; // hash-chain candidates looked at per position
    unsigned lazyDepth = 64;   // the same one position on, where a match may be put off
};

class Encoder {
public:
    explicit Encoder(const EncoderOptions& options);

    // True when the options are usable (window bits 10 to 21, a depth of at least 1).
    bool Valid() const { return valid_; }

    // The start of a folder: no history, models in their initial state.
    void Reset();

    // Appends the frame of one block of 1 to MaxBlockInput bytes to out. False with a message
    // when the size is out of range.
    bool EncodeBlock(const uint8_t* input, uint32_t size, std::vector<uint8_t>& out, std::string& error);

    // The same in two steps: the probe's look at the folder's next block, then its frame. Every
    // block is looked at once, in order, before it is encoded.
    block_probe::BlockLook Look(const uint8_t* input, uint32_t size) { return probe_.Look(input, size); }
    bool EncodeBlock(const uint8_t* input, uint32_t size, const block_probe::BlockLook& look, std::vector<uint8_t>& out,
                     std::string& error);

private:
    // Estimated cost of a match in 1/256 bits; UINT32_MAX when the format cannot express it.
    uint32_t MatchCost(uint32_t length, uint32_t offset) const;
    // The best match at position for at most maxLength bytes among depth candidates per chain,
    // by estimated saving over literals (saving in 1/256 bits, 0 when no match saves anything).
    Match BestMatch(uint64_t position, uint32_t maxLength, unsigned depth, int64_t& saving);
    void EmitLiteral(uint8_t byte);
    void EmitMatch(const Match& match);

    bool valid_ = false;
    uint32_t windowBits_;
    unsigned depth_;
    unsigned lazyDepth_;
    MatchFinder finder_;
    block_probe::BlockProbe probe_;
    cab::quantum::Models models_;
    ArithmeticEncoder coder_;
    uint32_t literalAverage_;  // running average of literal costs, 1/256 bits
};

}  // namespace quantum_encoder
