// The LZX encoder's block writer: builds the frame's trees from its tokens, prices the three
// block types exactly (tree headers included) and writes the cheapest.
#include <algorithm>
#include <cstring>

#include "tools/lzx_encoder/bit_writer.h"
#include "tools/lzx_encoder/encoder_state.h"
#include "tools/lzx_encoder/huffman_lengths.h"

namespace lzx_encoder {
namespace {

// Pretree lengths are sent in 4 bits.
constexpr uint32_t MaxPretreeLength = 15;
// This limit is passed to BuildLengths for the aligned tree, whose lengths are then sent in
// AlignedLengthBits each.
constexpr uint32_t MaxAlignedLength = 7;
// The three repeated-offset registers, four bytes each, least significant byte first.
constexpr uint32_t RegistersSize = 12;
constexpr uint32_t BitsPerByte = 8;
// Runs coded by the pretree's run symbols.
constexpr uint32_t ShortZeroRun = 4, ShortZeroRunMax = 19;
// The 5 extra bits carry run - 20, which is 0 to 31.
constexpr uint32_t LongZeroRun = 20, LongZeroRunMax = 51;
// The 1 extra bit carries run - 4, and the delta symbol for the repeated length follows it.
constexpr uint32_t SameRun = 4, SameRunMax = 5;

// One pretree symbol with its extra bits, plus the delta symbol that follows a same-length run.
struct TreeOp {
    uint8_t symbol;
    uint8_t extraBits;
    uint8_t extra;
    int8_t delta;  // PretreeSame4: the delta symbol that follows; else -1
};

// Adding the modulus keeps the result non-negative when next exceeds previous. Example: previous 5
// and next 3 give symbol 2.
uint8_t Delta(uint8_t previous, uint8_t next) {
    return uint8_t((previous + LengthModulus - next) % LengthModulus);
}

// The lengths of [first, end) sent against their previous values: a pretree, then its symbols.
void WriteLengths(BitWriter& out, const uint8_t* previous, const uint8_t* next, uint32_t first, uint32_t end) {
    std::vector<TreeOp> ops;
    uint32_t freqs[PretreeSymbols] = {};
    for (uint32_t i = first; i < end;) {
        uint32_t run = 1;
        while (i + run < end && next[i + run] == next[i] && run < LongZeroRunMax) ++run;
        // Example: 25 zeros give PretreeZeros20 with extra 5. Runs are capped at 51, and any
        // longer stretch continues in a further op.
        if (next[i] == 0 && run >= LongZeroRun) {
            ops.push_back({uint8_t(PretreeZeros20), 5, uint8_t(run - LongZeroRun), -1});
        } else if (next[i] == 0 && run >= ShortZeroRun) {
            run = std::min(run, ShortZeroRunMax);
            ops.push_back({uint8_t(PretreeZeros4), 4, uint8_t(run - ShortZeroRun), -1});
        } else if (next[i] != 0 && run >= SameRun) {
            // Example: 7 equal nonzero lengths give PretreeSame4 with run 5 and extra 1, and the
            // last 2 go out as single deltas.
            run = std::min(run, SameRunMax);
            const uint8_t d = Delta(previous[i], next[i]);
            ops.push_back({uint8_t(PretreeSame4), 1, uint8_t(run - SameRun), int8_t(d)});
            // The delta symbol is also coded with the pretree, so it counts too. The run symbol
            // itself is counted below.
            ++freqs[d];
        } else {
            // Runs too short for a run symbol, such as 1 to 3 zeros, go out one length at a time
            // as plain deltas.
            run = 1;
            ops.push_back({Delta(previous[i], next[i]), 0, 0, -1});
        }
        ++freqs[ops.back().symbol];
        i += run;
    }
    uint8_t lengths[PretreeSymbols];
    uint32_t codes[PretreeSymbols];
    BuildLengths(freqs, PretreeSymbols, MaxPretreeLength, lengths);
    AssignCodes(lengths, PretreeSymbols, codes);
    // The decoder reads all the pretree lengths first, then the ops in order, each with its extra
    // bits and any delta symbol that follows.
    for (uint32_t k = 0; k < PretreeSymbols; ++k) out.Put(lengths[k], PretreeLengthBits);
    for (const TreeOp& op : ops) {
        out.Put(codes[op.symbol], lengths[op.symbol]);
        out.Put(op.extra, op.extraBits);
        if (op.delta >= 0) out.Put(codes[op.delta], lengths[op.delta]);
    }
}

// Writes the main tree in two spans, literals and then match symbols, followed by the length tree.
// Each is sent against the lengths from the last verbatim or aligned block.
void WriteTrees(BitWriter& out, const LzxEncoder& e, const uint8_t* main, const uint8_t* length) {
    WriteLengths(out, e.mainLengths, main, 0, LiteralCount);
    WriteLengths(out, e.mainLengths, main, LiteralCount, e.mainSymbols);
    WriteLengths(out, e.lengthLengths, length, 0, LengthSymbols);
}

// The 24-bit block size goes high byte first.
void WriteBlockHeader(BitWriter& out, uint32_t type, uint32_t size) {
    out.Put(type, BlockTypeBits);
    out.Put((size >> 16) & 0xFF, 8);
    out.Put((size >> 8) & 0xFF, 8);
    out.Put(size & 0xFF, 8);
}

// In an aligned block, a footer this wide sends its low AlignedLengthBits bits through the aligned
// tree.
bool UsesAligned(const Token& t) { return t.footerBits >= AlignedLengthBits; }

// Writes a 1-bit flag and, when translation is on, the 32-bit translation size in two 16-bit
// halves.
void WriteE8Header(BitWriter& bits, const LzxEncoder& e, bool writeE8Header) {
    if (!writeE8Header) return;
    const uint32_t e8Size = e.settings.e8Translation ? E8TranslationSize : 0;
    bits.Put(e8Size != 0, 1);
    if (e8Size != 0) {
        bits.Put(e8Size >> 16, 16);
        bits.Put(e8Size & 0xFFFF, 16);
    }
}

}  // namespace

// This allows 16 bits for the header and alignment plus one byte for a possible pad. Example:
// 32768 bytes give 16 + 32781 × 8 = 262264 bits.
uint64_t UncompressedBlockBits(uint32_t size) { return 16 + (RegistersSize + size + 1) * BitsPerByte; }

void WriteUncompressedFrame(LzxEncoder& e, const uint32_t registersBefore[3], bool writeE8Header,
                            std::vector<uint8_t>& out) {
    const uint32_t size = uint32_t(e.frame.size());
    BitWriter bits(out);
    WriteE8Header(bits, e, writeE8Header);
    WriteBlockHeader(bits, BlockUncompressed, size);
    bits.AlignForRawBytes();
    // An uncompressed block makes the decoder load R0-R2 from its own bytes. The registers go back
    // to their values from before the frame so that encoder and decoder agree.
    std::memcpy(e.r, registersBefore, sizeof e.r);
    uint8_t registers[RegistersSize];
    for (uint32_t i = 0; i < 3; ++i) {
        for (uint32_t b = 0; b < 4; ++b) registers[4 * i + b] = uint8_t(e.r[i] >> (8 * b));
    }
    bits.PutBytes(registers, RegistersSize);
    bits.PutBytes(e.frame.data(), size);
    // An odd size gets one zero byte, keeping the stream on a 16-bit boundary.
    if (size & 1) {
        const uint8_t pad = 0;
        bits.PutBytes(&pad, 1);
    }
}

// Counts the token frequencies and builds the three trees. It prices verbatim, aligned and
// uncompressed, then writes the cheapest.
void WriteFrameBlock(LzxEncoder& e, const uint32_t registersBefore[3], bool writeE8Header,
                     std::vector<uint8_t>& out) {
    const uint32_t size = uint32_t(e.frame.size());
    uint32_t mainFreq[MaxMainSymbols] = {}, lengthFreq[LengthSymbols] = {}, alignedFreq[AlignedSymbols] = {};
    for (const Token& t : e.tokens) {
        ++mainFreq[t.mainSymbol];
        // Lengths past the primary ones are also coded with the length tree.
        if (t.length >= MinMatch + PrimaryLengths) ++lengthFreq[t.length - MinMatch - PrimaryLengths];
        if (UsesAligned(t)) ++alignedFreq[t.footer & (AlignedSymbols - 1)];
    }
    uint8_t main[MaxMainSymbols], length[LengthSymbols], aligned[AlignedSymbols];
    BuildLengths(mainFreq, e.mainSymbols, MaxCodeLength, main);
    BuildLengths(lengthFreq, LengthSymbols, MaxCodeLength, length);
    BuildLengths(alignedFreq, AlignedSymbols, MaxAlignedLength, aligned);

    // Prices in bits. The E8 header and the block header are the same for every type.
    std::vector<uint8_t> scratch;
    // The trees are written once into a scratch buffer only to count their bits.
    BitWriter treeCounter(scratch);
    WriteTrees(treeCounter, e, main, length);
    // alignedExtra starts at the cost of sending the aligned tree's lengths.
    uint64_t verbatim = treeCounter.BitsWritten(), alignedExtra = AlignedSymbols * AlignedLengthBits;
    for (const Token& t : e.tokens) {
        verbatim += main[t.mainSymbol] + t.footerBits;
        if (t.length >= MinMatch + PrimaryLengths) verbatim += length[t.length - MinMatch - PrimaryLengths];
        // For each footer routed through the aligned tree, the tree's code replaces
        // AlignedLengthBits raw bits.
        if (UsesAligned(t)) alignedExtra += aligned[t.footer & (AlignedSymbols - 1)];
        if (UsesAligned(t)) alignedExtra -= AlignedLengthBits;
    }
    const uint64_t alignedCost = verbatim + alignedExtra;
    const uint64_t uncompressed = UncompressedBlockBits(size);
    // Uncompressed is taken only when strictly cheaper, and a tie between verbatim and aligned
    // goes to verbatim.
    if (uncompressed < verbatim && uncompressed < alignedCost) {
        WriteUncompressedFrame(e, registersBefore, writeE8Header, out);
        return;
    }

    BitWriter bits(out);
    WriteE8Header(bits, e, writeE8Header);
    const bool useAligned = alignedCost < verbatim;
    WriteBlockHeader(bits, useAligned ? BlockAligned : BlockVerbatim, size);
    if (useAligned) {
        for (uint32_t k = 0; k < AlignedSymbols; ++k) bits.Put(aligned[k], AlignedLengthBits);
    }
    WriteTrees(bits, e, main, length);
    uint32_t mainCodes[MaxMainSymbols], lengthCodes[LengthSymbols], alignedCodes[AlignedSymbols];
    AssignCodes(main, e.mainSymbols, mainCodes);
    AssignCodes(length, LengthSymbols, lengthCodes);
    AssignCodes(aligned, AlignedSymbols, alignedCodes);
    for (const Token& t : e.tokens) {
        bits.Put(mainCodes[t.mainSymbol], main[t.mainSymbol]);
        // A literal carries no length symbol and no footer.
        if (t.length == 0) continue;
        if (t.length >= MinMatch + PrimaryLengths) {
            const uint32_t s = t.length - MinMatch - PrimaryLengths;
            bits.Put(lengthCodes[s], length[s]);
        }
        if (useAligned && UsesAligned(t)) {
            // The high footer bits go raw, and the low AlignedLengthBits go through the aligned
            // tree.
            bits.Put(t.footer >> AlignedLengthBits, t.footerBits - AlignedLengthBits);
            const uint32_t a = t.footer & (AlignedSymbols - 1);
            bits.Put(alignedCodes[a], aligned[a]);
        } else {
            // Repeated offsets have zero footer bits, so nothing is written for them.
            bits.Put(t.footer, t.footerBits);
        }
    }
    // Each frame's block ends on a 16-bit boundary, so the next frame starts fresh.
    bits.PadToWord();
    // The next block's lengths are sent as deltas against these. The uncompressed path never
    // updates them, which matches what the decoder holds.
    std::memcpy(e.mainLengths, main, e.mainSymbols);
    std::memcpy(e.lengthLengths, length, LengthSymbols);
    // The next frame's parser prices its matches and literals from these trees.
    UpdateCosts(e.costs, main, e.mainSymbols, length);
}

}  // namespace lzx_encoder
