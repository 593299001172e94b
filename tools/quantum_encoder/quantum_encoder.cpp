// The Quantum encoder (see quantum_encoder.h): parsing, pricing and coding of items.
#include "tools/quantum_encoder/quantum_encoder.h"

#include <algorithm>
#include <cmath>

#include "cab/quantum_format.h"

namespace quantum_encoder {
namespace {

using namespace cab::quantum;

// Matches at least this long are taken without looking at the next position.
constexpr uint32_t LazyLimit = 32;
// Costs are kept in 1/256 bits.
constexpr uint32_t CostUnit = 256;
// Model totals stay at most RescaleThreshold + FrequencyStep.
constexpr uint32_t MaxTotal = RescaleThreshold + FrequencyStep;

// log2(x) × CostUnit for every frequency and total a model can hold.
struct Log2Table {
    // Holds one entry for every integer from 0 to MaxTotal, so any frequency or model total can
    // index it directly.
    uint32_t value[MaxTotal + 1];
    Log2Table() {
        value[0] = 0;
        // Rounds to the nearest unit. For example, log2(2) gives 256 and log2(3) × 256 ≈ 405.7
        // gives 406. value[0] is left at 0 because log2(0) is undefined.
        for (uint32_t x = 1; x <= MaxTotal; ++x) value[x] = static_cast<uint32_t>(std::lround(std::log2(double(x)) * CostUnit));
    }
};
const Log2Table Log2;

// Cost of coding the symbol of entry with model in its present state.
uint32_t EntryCost(const Model& model, unsigned entry) {
    // Computes -log2(p) as log2(total) - log2(frequency). cumFreq[0] is the total, and the
    // difference of neighbouring cumFreq values is the entry's frequency. For example, a total of
    // 16 and a frequency of 4 give 1024 - 512 = 512, which is 2 bits.
    return Log2.value[model.cumFreq[0]] - Log2.value[model.cumFreq[entry] - model.cumFreq[entry + 1]];
}

uint32_t SymbolCost(const Model& model, unsigned symbol) { return EntryCost(model, EntryOf(model, symbol)); }

// The slot whose range holds distance (offset - 1): slot 2k and 2k + 1 split [2^k, 2^(k+1)).
unsigned PositionSlotOf(uint32_t distance) {
    // Distances 0 to 3 are their own slots.
    if (distance < 4) return distance;
    unsigned top = 31;
    while (!(distance >> top)) --top;
    // top is the highest set bit, and the bit below it picks the half. For example, distance 6
    // (110) gives 2 × 2 + 1 = 5, and distance 4 (100) gives slot 4.
    return 2 * top + ((distance >> (top - 1)) & 1);
}

// The length slot of a long match of length (5 to 259).
unsigned LengthSlotOf(uint32_t length) {
    const uint32_t value = length - LongMatchMinLength;
    unsigned slot = LengthSlots - 1;
    while (LengthBase[slot] > value) --slot;
    return slot;
}

}  // namespace

// valid_ records whether the options were in range. The clamped copies let the match finder and
// probe be built anyway, and EncodeBlock refuses to run while valid_ is false.
Encoder::Encoder(const EncoderOptions& options)
    : valid_(options.windowBits >= MinWindowBits && options.windowBits <= MaxWindowBits && options.searchDepth >= 1),
      windowBits_(std::clamp(options.windowBits, MinWindowBits, MaxWindowBits)),
      depth_(std::max(options.searchDepth, 1u)), lazyDepth_(std::max(options.lazyDepth, 1u)), finder_(windowBits_),
      probe_(windowBits_) {
    Reset();
}

void Encoder::Reset() {
    finder_.Reset();
    probe_.Reset();
    InitModels(models_, windowBits_);
    // Starts the average literal cost at 8 bits (2048 units), which is the cost of a byte stored
    // as is.
    literalAverage_ = 8 * CostUnit;
}

// Prices a match in 1/256 bits from the models' present state without changing them. Each raw
// extra bit counts as one full bit.
uint32_t Encoder::MatchCost(uint32_t length, uint32_t offset) const {
    const uint32_t distance = offset - 1;
    const unsigned slot = PositionSlotOf(distance);
    const uint32_t extra = PositionExtraBits[slot] * CostUnit;
    if (length == 3 || length == 4) {
        const Model& positions = length == 3 ? models_.match3Position : models_.match4Position;
        // UINT32_MAX marks a distance whose slot the 3-byte or 4-byte position model lacks.
        if (slot >= positions.symbols) return UINT32_MAX;
        return SymbolCost(models_.selector, length == 3 ? SelectorMatch3 : SelectorMatch4) +
               SymbolCost(positions, slot) + extra;
    }
    const unsigned lengthSlot = LengthSlotOf(length);
    return SymbolCost(models_.selector, SelectorLongMatch) + SymbolCost(models_.longLength, lengthSlot) +
           LengthExtraBits[lengthSlot] * CostUnit + SymbolCost(models_.longPosition, slot) + extra;
}

Match Encoder::BestMatch(uint64_t position, uint32_t maxLength, unsigned depth, int64_t& saving) {
    Match best;
    saving = 0;
    finder_.Search(position, maxLength, depth, [&](uint32_t length, uint32_t offset) {
        // Lengths 3 and 4 have no slot for far offsets; such a candidate is passed over.
        const uint32_t cost = MatchCost(length, offset);
        if (cost == UINT32_MAX) return;
        // The gain is the cost of coding the bytes as literals minus the cost of the match. For
        // example, length 4 at 1536 per literal against a cost of 3000 gives 6144 - 3000 = 3144.
        // saving starts at 0, so a match dearer than literals is never chosen.
        const int64_t gain = int64_t(length) * literalAverage_ - cost;
        if (gain > saving) {
            saving = gain;
            best.length = length;
            best.offset = offset;
        }
    });
    return best;
}

void Encoder::EmitLiteral(uint8_t byte) {
    // The entries are looked up once, for the cost and the coding: most of a block coded as
    // literals goes here.
    const unsigned model = byte / LiteralSymbols;
    const unsigned selectorEntry = EntryOf(models_.selector, model);
    Model& literal = models_.literal[model];
    const unsigned literalEntry = EntryOf(literal, byte % LiteralSymbols);
    const uint32_t cost = EntryCost(models_.selector, selectorEntry) + EntryCost(literal, literalEntry);
    // Keeps a running average with weight 1/16. For example, an average of 2048 and a cost of 1024
    // give 2048 - 128 + 64 = 1984. The cost is taken before Encode, because Encode updates the
    // models.
    literalAverage_ = literalAverage_ - literalAverage_ / 16 + cost / 16;
    coder_.Encode(models_.selector, selectorEntry);
    coder_.Encode(literal, literalEntry);
}

void Encoder::EmitMatch(const Match& match) {
    const uint32_t distance = match.offset - 1;
    const unsigned slot = PositionSlotOf(distance);
    // The offset within the slot's range, which is written as raw bits after the slot symbol.
    const uint32_t extra = distance - PositionBase[slot];
    Model* positions = &models_.longPosition;
    if (match.length == 3 || match.length == 4) {
        const unsigned selector = match.length == 3 ? SelectorMatch3 : SelectorMatch4;
        coder_.Encode(models_.selector, EntryOf(models_.selector, selector));
        positions = match.length == 3 ? &models_.match3Position : &models_.match4Position;
    } else {
        coder_.Encode(models_.selector, EntryOf(models_.selector, SelectorLongMatch));
        const unsigned lengthSlot = LengthSlotOf(match.length);
        coder_.Encode(models_.longLength, EntryOf(models_.longLength, lengthSlot));
        // The length's extra bits are queued before the position symbol, which matches the order
        // in which the decoder reads them.
        coder_.Raw(match.length - LongMatchMinLength - LengthBase[lengthSlot], LengthExtraBits[lengthSlot]);
    }
    coder_.Encode(*positions, EntryOf(*positions, slot));
    coder_.Raw(extra, PositionExtraBits[slot]);
}

bool Encoder::EncodeBlock(const uint8_t* input, uint32_t size, std::vector<uint8_t>& out, std::string& error) {
    if (size == 0 || size > MaxBlockInput) {
        error = "a Quantum block holds 1 to 32768 bytes";
        return false;
    }
    // Probes the block first, then codes it with the look that Look returns.
    return EncodeBlock(input, size, Look(input, size), out, error);
}

bool Encoder::EncodeBlock(const uint8_t* input, uint32_t size, const block_probe::BlockLook& look,
                          std::vector<uint8_t>& out, std::string& error) {
    if (!valid_) {
        error = "Quantum window bits must be 10 to 21";
        return false;
    }
    if (size == 0 || size > MaxBlockInput) {
        error = "a Quantum block holds 1 to 32768 bytes";
        return false;
    }
    // The block joins the history before coding, so matches can reach earlier blocks and earlier
    // bytes of this block.
    finder_.Append(input, size);
    coder_.Start();

    const uint64_t end = finder_.End();
    uint64_t position = end - size;
    // A block that WorthParsing rejects is coded as literals only, and its positions are never
    // inserted into the chains.
    if (!block_probe::WorthParsing(look, size)) {
        for (; position < end; ++position) EmitLiteral(finder_.At(position));
        coder_.Finish(out);
        return true;
    }
    // A match found at the next position while deciding lazily, kept for the next round.
    Match next;
    int64_t nextSaving = 0;
    bool haveNext = false;
    while (position < end) {
        // Caps the match length at MaxMatchLength and at the bytes left, so no match runs past the
        // block's end.
        const uint32_t room = static_cast<uint32_t>(std::min<uint64_t>(MaxMatchLength, end - position));
        Match match;
        int64_t saving = 0;
        // Reuses the match found at this position during the previous lazy check. That check
        // already inserted the positions up to here.
        if (haveNext) {
            match = next;
            saving = nextSaving;
            haveNext = false;
        } else {
            finder_.InsertUpTo(position);
            match = BestMatch(position, room, depth_, saving);
        }
        if (match.length == 0) {
            EmitLiteral(finder_.At(position));
            ++position;
            continue;
        }
        // A match shorter than LazyLimit is compared with the best one at the next position,
        // searched at lazyDepth_. If the next one saves strictly more, one literal is coded and
        // that match is used on the next round.
        if (match.length < LazyLimit && position + 1 < end) {
            finder_.InsertUpTo(position + 1);
            const uint64_t left = end - position - 1;
            next = BestMatch(position + 1, static_cast<uint32_t>(std::min<uint64_t>(MaxMatchLength, left)), lazyDepth_,
                             nextSaving);
            if (next.length != 0 && nextSaving > saving) {
                haveNext = true;
                EmitLiteral(finder_.At(position));
                ++position;
                continue;
            }
        }
        EmitMatch(match);
        // The positions the match covers are inserted by the next InsertUpTo call.
        position += match.length;
    }
    // Settles the frame and appends its bytes to out.
    coder_.Finish(out);
    return true;
}

}  // namespace quantum_encoder
