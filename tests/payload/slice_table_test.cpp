// The slice table and its SHA-256: the digests of FIPS 180-4's examples (also fed in pieces
// that cross the 64-byte blocks), a table read back as written, and tables that are cut short,
// name no file or name one outside the installer's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payload/sha256.h"
#include "payload/sha256_blocks.h"
#include "payload/slice_table.h"

namespace {

std::string Digest(const std::string& data, size_t piece) {
    Sha256 hash;
    Sha256Begin(hash);
    for (size_t at = 0; at < data.size(); at += piece) Sha256Update(hash, data.data() + at, std::min(piece, data.size() - at));
    return Sha256Hex(Sha256End(hash));
}

TEST(Sha256, KnownDigestsWholeAndInPieces) {
    const struct {
        std::string data;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(1000), size_t(1) << 20}) {
            EXPECT_EQ(Digest(c.data, piece), c.digest) << c.data.size() << " bytes in pieces of " << piece;
        }
    }
}

// The SHA instructions give the portable function's state for any run of blocks (where this
// processor has them; the known digests above go through whichever the program chose).
TEST(Sha256, InstructionsGiveThePortableState) {
    if (!HaveSha256Instructions()) GTEST_SKIP() << "this processor has no SHA instructions";
    std::string data(64 * 300, '\0');
    uint32_t seed = 11;
    for (char& byte : data) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.data());
    for (size_t blocks : {size_t(1), size_t(2), size_t(3), size_t(17), size_t(300)}) {
        uint32_t portable[8] = {1, 2, 3, 4, 5, 6, 7, 8}, instructions[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        Sha256BlocksPortable(portable, bytes, blocks);
        Sha256BlocksWithInstructions(instructions, bytes, blocks);
        EXPECT_TRUE(std::equal(portable, portable + 8, instructions)) << blocks << " blocks";
    }
}

TEST(SliceTable, ReadsBackWhatWasWrittenWithItsPadding) {
    std::vector<Slice> written(2);
    written[0].name = "setup-01.bin";
    written[0].size = 2146435072;
    written[0].sha256.fill(0xAB);
    written[1].name = "setup-02.bin";
    written[1].size = 5;
    std::vector<Slice> read;
    const std::string bytes = SliceTableBytes(written);
    for (const std::string& data : {bytes, bytes + std::string(7, '\0')}) {
        ASSERT_TRUE(ParseSliceTable(data, read));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].name, "setup-01.bin");
        EXPECT_EQ(read[0].size, 2146435072u);
        EXPECT_EQ(read[0].sha256, written[0].sha256);
        EXPECT_EQ(read[1].size, 5u);
    }
}

TEST(SliceTable, RefusesTablesThatAreNotWellFormed) {
    auto table = [](const std::string& name) {
        Slice slice;
        slice.name = name;
        return SliceTableBytes({slice});
    };
    const std::string good = table("data-01.bin");
    std::vector<Slice> read;
    for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(ParseSliceTable(good.substr(0, cut), read)) << cut;
    EXPECT_FALSE(ParseSliceTable(good + "x", read));
    for (const char* name : {"", "..\\setup-01.bin", "sub/setup-01.bin", "C:setup.bin", "..", "."}) {
        EXPECT_FALSE(ParseSliceTable(table(name), read)) << name;
    }
    EXPECT_FALSE(ParseSliceTable(table(std::string(256, 'n')), read));
    EXPECT_TRUE(ParseSliceTable(table(std::string(255, 'n')), read));
}

}  // namespace
