// The chunk table: digests made in runs of any size match the digests of each chunk taken whole,
// a table reads back as written with its padding, hostile tables (cut short, a chunk size that is
// no power of two or out of range, a digest count that does not match the size, a count the data
// cannot hold) are refused without a large allocation, and a table must cover the very cabinet
// record and slices of its payload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "payload/chunk_table.h"
#include "payload/payload_location.h"

namespace {

// Deterministic pseudo-random bytes: a linear congruential step from seed 7, each byte taken from
// the state shifted right by 16, so equal sizes always give equal data.
std::string Bytes(size_t size) {
    std::string data(size, '\0');
    uint32_t seed = 7;
    for (char& byte : data) byte = char((seed = seed * 1103515245 + 12345) >> 16);
    return data;
}

// Reference digest: the whole string in one update, against which the chunk hasher's per-chunk
// digests are checked.
Sha256Digest DigestOf(const std::string& data) {
    Sha256 hash;
    Sha256Begin(hash);
    Sha256Update(hash, data.data(), data.size());
    return Sha256End(hash);
}

TEST(ChunkTable, HasherGivesEachChunksDigestWhateverTheRuns) {
    const uint32_t chunk = MinChunkBytes;
    // Sizes chosen to leave no chunk, a partial one, exactly one, one plus a byte, and three whole
    // chunks plus a 17-byte tail.
    for (size_t size : {size_t(0), size_t(1), size_t(chunk - 1), size_t(chunk), size_t(chunk + 1), size_t(3 * chunk + 17)}) {
        const std::string data = Bytes(size);
        for (size_t run : {size_t(1), size_t(1000), size_t(chunk), size_t(1) << 20}) {
            ChunkHasher hasher;
            ChunkHasherBegin(hasher, chunk);
            // std::min trims the last run to the bytes left; at size 0 the loop never runs and the
            // hasher gets no update at all.
            for (size_t at = 0; at < size; at += run) ChunkHasherUpdate(hasher, data.data() + at, std::min(run, size - at));
            const ChunkedFile file = ChunkHasherEnd(hasher);
            EXPECT_EQ(file.size, size);
            // ASSERT rather than EXPECT, so the loop below never indexes past the digests.
            ASSERT_EQ(file.digests.size(), ChunkCount(size, chunk)) << size;
            for (size_t k = 0; k < file.digests.size(); ++k) {
                // substr stops at the end of the data, so the last chunk's reference covers only
                // the tail, e.g. 17 bytes when the size is 3 * chunk + 17.
                EXPECT_EQ(file.digests[k], DigestOf(data.substr(k * chunk, chunk))) << size << " bytes, runs of " << run << ", chunk " << k;
            }
        }
    }
}

// File 0 is (3 << 20) + 5 bytes at 1 MiB chunks: three whole chunks and one of 5 bytes, hence four
// digests, each filled with k + 1 so no two match.
ChunkTable SampleTable() {
    ChunkTable table;
    table.chunkBytes = 1 << 20;
    table.files.resize(2);
    table.files[0].size = (3 << 20) + 5;
    table.files[0].digests.assign(4, Sha256Digest{});
    for (size_t k = 0; k < 4; ++k) table.files[0].digests[k].fill(uint8_t(k + 1));
    table.files[1].size = 0;  // an empty file has no chunk
    return table;
}

TEST(ChunkTable, ReadsBackWhatWasWrittenWithItsPadding) {
    const ChunkTable written = SampleTable();
    const std::string bytes = ChunkTableBytes(written);
    // The encoded size must follow from the file sizes and chunk size alone, before any table is
    // written.
    EXPECT_EQ(bytes.size(), ChunkTableSize({written.files[0].size, written.files[1].size}, written.chunkBytes));
    // The second input adds seven zero bytes, which the parser must take as padding; the "bytes
    // left over" case below shows that an 'x' after the table is refused.
    for (const std::string& data : {bytes, bytes + std::string(7, '\0')}) {
        ChunkTable read;
        ASSERT_TRUE(ParseChunkTable(data, read));
        EXPECT_EQ(read.chunkBytes, written.chunkBytes);
        ASSERT_EQ(read.files.size(), 2u);
        EXPECT_EQ(read.files[0].size, written.files[0].size);
        EXPECT_EQ(read.files[0].digests, written.files[0].digests);
        EXPECT_TRUE(read.files[1].digests.empty());
    }
}

// These copy the value's in-memory bytes, for building the hostile tables by hand: chunk size,
// file count, then each file's 64-bit size and its digests.
std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string U64(uint64_t value) { return std::string(reinterpret_cast<const char*>(&value), 8); }

TEST(ChunkTable, RefusesTablesThatAreNotWellFormed) {
    const std::string good = ChunkTableBytes(SampleTable());
    ChunkTable read;
    // Every proper prefix, the empty one included, must be refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(ParseChunkTable(good.substr(0, cut), read)) << cut;
    }
    const std::string digest(32, 'd');
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"bytes left over", good + "x"},
        {"chunk size no power of two", U32(3 << 20) + U32(0)},
        {"chunk size below the least", U32(MinChunkBytes / 2) + U32(0)},
        {"chunk size above the most", U32(MaxChunkBytes * 2) + U32(0)},
        {"chunk size zero", U32(0) + U32(0)},
        {"one digest short", U32(MinChunkBytes) + U32(1) + U64(MinChunkBytes + 1) + digest},
        {"one digest too many", U32(MinChunkBytes) + U32(1) + U64(MinChunkBytes) + digest + digest},
        {"a size no memory holds", U32(MinChunkBytes) + U32(1) + U64(UINT64_MAX) + digest},
        {"more files than the data holds", U32(MinChunkBytes) + U32(UINT32_MAX) + U64(0)},
    };
    // The "more files" case claims UINT32_MAX files in 8 bytes and must fail on the data left, not
    // by reserving room for that count.
    for (const auto& c : cases) EXPECT_FALSE(ParseChunkTable(c.data, read)) << c.what;
    // The control: one file of exactly one chunk with one digest is accepted, so each refused case
    // differs from it only in the field it names.
    EXPECT_TRUE(ParseChunkTable(U32(MinChunkBytes) + U32(1) + U64(MinChunkBytes) + digest, read));
}

// The table's files line up with the cabinet record first, then each slice: file 0 matches the
// cabinet's length and file 1 the empty slice.
TEST(ChunkTable, MustCoverTheCabinetRecordAndEverySliceAtTheirSizes) {
    PayloadChainResult payload;
    payload.hasCabinet = true;
    payload.cabinet.offset = 4096;
    payload.cabinet.length = (3 << 20) + 5;
    payload.slices.resize(1);
    payload.slices[0].size = 0;
    payload.hasChunkTable = true;
    payload.chunks = SampleTable();
    EXPECT_TRUE(ChunkTableCoversPayload(payload));
    const struct {
        const char* what;
        void (*change)(PayloadChainResult&);
    } cases[] = {
        {"no table", [](PayloadChainResult& p) { p.hasChunkTable = false; }},
        {"no cabinet", [](PayloadChainResult& p) { p.hasCabinet = false; }},
        {"cabinet of another length", [](PayloadChainResult& p) { p.cabinet.length += 1; }},
        {"slice of another size", [](PayloadChainResult& p) { p.slices[0].size = 1; }},
        {"a slice the table does not cover", [](PayloadChainResult& p) { p.slices.emplace_back(); }},
        {"a file the payload does not have", [](PayloadChainResult& p) { p.slices.clear(); }},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy, so exactly one mismatch is tested at a time.
        PayloadChainResult changed = payload;
        c.change(changed);
        EXPECT_FALSE(ChunkTableCoversPayload(changed)) << c.what;
    }
}

}  // namespace
