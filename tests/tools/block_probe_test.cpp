// The block probe tells encoders which blocks to parse, which to code as literals and which to
// store. Its faults would show as slow packing (a random block sent to the match finder) or
// as larger cabinets (a repeat it misses, so a block that would shrink is stored). Each case
// remembers some history, looks at one block and checks both answers.
#include "tools/block_probe/block_probe.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/tool_test_support.h"

namespace {

using tooltest::RandomBytes;
using tooltest::RepetitiveBytes;

constexpr uint32_t Block = 32768;
// LZX's figures: its least tree cost above the literals, and an uncompressed block's bits.
constexpr uint64_t TreeBits = 394;
uint64_t StoredBits(size_t size) { return 16 + (12 + size + 1) * 8; }

// Random bytes drawn from 16 values: 4 bits of entropy a byte, so a parse (and a Huffman
// code) pays even where the repeats are short.
std::string Nibbles(size_t size, uint32_t seed) {
    std::string bytes = RandomBytes(size, seed);
    for (char& c : bytes) c = char('a' + (uint8_t(c) & 15));
    return bytes;
}

struct Case {
    const char* name;
    uint32_t reachBits;
    std::string history;  // remembered before the block
    bool resetBetween;    // the history is forgotten again (a new folder)
    std::string block;
    bool worthParsing;
    bool willNotShrink;
};

std::vector<Case> Cases() {
    const std::string random = RandomBytes(Block, 1);
    const std::string filler = RandomBytes(1 << 20, 2);
    const std::string half = RandomBytes(Block / 2, 3);
    return {
        {"random", 21, "", false, random, false, true},
        {"text", 21, "", false, RepetitiveBytes(Block), true, false},
        {"low_entropy", 21, "", false, Nibbles(Block, 4), true, false},
        {"repeat_within_block", 21, "", false, half + half, true, false},
        {"repeat_a_megabyte_back", 21, random + filler, false, random, true, false},
        {"repeat_beyond_the_window", 15, random + filler, false, random, false, true},
        {"repeat_after_a_reset", 21, random + filler, true, random, false, true},
        // Too short for a fingerprint: few distinct bytes, so parsed (and cheap to parse).
        {"short_random_block", 21, "", false, RandomBytes(5, 6), true, false},
        {"repeat_of_the_previous_block", 15, random, false, random, true, false},
    };
}

class BlockProbeCases : public ::testing::TestWithParam<Case> {};

TEST_P(BlockProbeCases, AnswersAsTheDataDeserves) {
    const Case& c = GetParam();
    block_probe::BlockProbe probe(c.reachBits);
    probe.Reset();
    probe.Remember(reinterpret_cast<const uint8_t*>(c.history.data()), uint32_t(c.history.size()));
    if (c.resetBetween) probe.Reset();
    const uint32_t size = uint32_t(c.block.size());
    const block_probe::BlockLook look = probe.Look(reinterpret_cast<const uint8_t*>(c.block.data()), size);
    EXPECT_LE(look.literalBits, 8 * uint64_t(size));
    EXPECT_EQ(block_probe::WorthParsing(look, size), c.worthParsing)
        << "literal bits " << look.literalBits << ", repeat bits " << look.repeatBits;
    EXPECT_EQ(block_probe::WillNotShrink(look, size, TreeBits, StoredBits(size)), c.willNotShrink)
        << "literal bits " << look.literalBits << ", repeat bits " << look.repeatBits;
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockProbeCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A block the probe looked at is remembered: the next block repeating it is worth a parse,
// and looking at blocks one after the other finds what one block at a time with Remember does.
TEST(BlockProbe, LookRemembersTheBlock) {
    const std::string random = RandomBytes(Block, 7);
    const auto* bytes = reinterpret_cast<const uint8_t*>(random.data());
    block_probe::BlockProbe probe(21);
    probe.Reset();
    EXPECT_FALSE(block_probe::WorthParsing(probe.Look(bytes, Block), Block));
    EXPECT_TRUE(block_probe::WorthParsing(probe.Look(bytes, Block), Block));
}

// The Huffman cost of a block: two symbols take a bit each; one symbol still takes a bit.
TEST(BlockProbe, LiteralBitsAreTheBestPrefixCode) {
    block_probe::BlockProbe probe(15);
    probe.Reset();
    const std::string two = std::string(1000, 'a') + std::string(1000, 'b');
    EXPECT_EQ(probe.Look(reinterpret_cast<const uint8_t*>(two.data()), 2000).literalBits, 2000u);
    const std::string skewed = std::string(600, 'a') + std::string(200, 'b') + std::string(200, 'c');
    // Codes 0, 10, 11: 600 + 2 * 400 bits.
    probe.Reset();
    EXPECT_EQ(probe.Look(reinterpret_cast<const uint8_t*>(skewed.data()), 1000).literalBits, 1400u);
}

}  // namespace
