// Reading the payload chain: records built byte by byte behind a fake program image, the bounds
// of the length field, the order of defines texts and the cabinet's place in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "payload/payload_location.h"
#include "payload/payload_chain.h"
#include "tests/common/fake_pe.h"
#include "tests/common/test_files.h"

namespace {

// Builds an installer file: an image, then records appended as data, length, type.
class ChainBuilder {
public:
    ChainBuilder& Raw(const std::string& bytes) { bytes_ += bytes; return *this; }
    ChainBuilder& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    ChainBuilder& Stub(const std::string& image) { return Raw(image).U32(uint32_t(image.size())).U32(StubRecord); }
    ChainBuilder& Record(uint32_t type, const std::string& data) { return Raw(data).U32(uint32_t(data.size())).U32(type); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

struct ChainRun {
    bool ok = false;
    PayloadChainResult result;
    std::string cabinet;  // the bytes of the cabinet's range, when one was found
};

ChainRun RunChain(const std::string& fileBytes) {
    static int counter = 0;
    std::string exe = WriteTestFile("run" + std::to_string(++counter) + ".exe", fileBytes);
    ChainRun run;
    std::FILE* f = std::fopen(exe.c_str(), "rb");
    run.ok = ReadPayloadChain(f, run.result);
    std::fclose(f);
    if (run.result.hasCabinet) {
        const FileRange& range = run.result.cabinet;
        EXPECT_GE(range.offset, 0);
        EXPECT_LE(range.offset + range.length, int64_t(fileBytes.size()));
        run.cabinet = fileBytes.substr(size_t(range.offset), size_t(range.length));
    }
    return run;
}

const std::string Image = "MZ fake program image";

std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    return s;
}

TEST(PayloadChain, ShortFilesHaveAnEmptyChain) {
    for (size_t n = 0; n <= 4; ++n) {
        ChainRun run = RunChain(std::string(n, '\x02'));
        EXPECT_TRUE(run.ok) << n;
        EXPECT_FALSE(run.result.hasCabinet) << n;
        EXPECT_TRUE(run.result.attachedDefines.empty()) << n;
    }
}

TEST(PayloadChain, StubOnlySucceedsWithoutCabinet) {
    ChainRun run = RunChain(ChainBuilder().Stub(Image).Bytes());
    EXPECT_TRUE(run.ok);
    EXPECT_FALSE(run.result.hasCabinet);
}

TEST(PayloadChain, CabinetIsFoundWhole) {
    for (size_t size : {size_t(0), size_t(1), size_t(4096), size_t(4096 * 3), size_t(4096 * 3 + 1)}) {
        std::string cab = Pattern(size);
        ChainRun run = RunChain(ChainBuilder().Stub(Image).Record(CabinetRecord, cab).Bytes());
        EXPECT_TRUE(run.ok) << size;
        EXPECT_TRUE(run.result.hasCabinet) << size;
        EXPECT_EQ(run.cabinet, cab) << size;
    }
}

TEST(PayloadChain, DefinesInFileOrderCutAtNul) {
    ChainRun run = RunChain(ChainBuilder()
                           .Stub(Image)
                           .Record(DefinesRecord, "first")
                           .Record(CabinetRecord, "CAB")
                           .Record(DefinesRecord, std::string("second\0hidden", 13))
                           .Record(DefinesRecord, "")
                           .Bytes());
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.result.attachedDefines, (std::vector<std::string>{"first", "second", ""}));
}

TEST(PayloadChain, TheCabinetNearestTheStartRemains) {
    ChainRun run = RunChain(ChainBuilder().Stub(Image).Record(CabinetRecord, "one").Record(CabinetRecord, "two").Bytes());
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.cabinet, "one");
}

// The record closest to the start may begin at offset 0 (length exactly p - 4); one byte more
// reaches before the file.
TEST(PayloadChain, LengthBounds) {
    std::string image = "IMAGE";
    std::string exact = ChainBuilder().Raw(image).U32(5).U32(StubRecord).Bytes();
    EXPECT_TRUE(RunChain(exact).ok);
    std::string tooLong = ChainBuilder().Raw(image).U32(6).U32(StubRecord).Bytes();
    EXPECT_FALSE(RunChain(tooLong).ok);
    std::string negative = ChainBuilder().Raw(image).U32(0xFFFFFFFFu).U32(StubRecord).Bytes();
    EXPECT_FALSE(RunChain(negative).ok);
    std::string huge = ChainBuilder().Raw(image).U32(0x7FFFFFFFu).U32(StubRecord).Bytes();
    EXPECT_FALSE(RunChain(huge).ok);
}

TEST(PayloadChain, NoRoomForTheLengthField) {
    // 5..7 bytes: the type field starts at 1..3, leaving no room for a length before it.
    for (size_t n = 5; n <= 7; ++n) EXPECT_FALSE(RunChain(std::string(n, '\0')).ok) << n;
    // 8 bytes of zeros: an empty defines record at offset 0.
    EXPECT_TRUE(RunChain(std::string(8, '\0')).ok);
}

TEST(PayloadChain, UnknownTypeFailsAfterTheCabinetWasFound) {
    ChainRun run = RunChain(ChainBuilder()
                           .Stub(Image)
                           .Record(DefinesRecord, "kept")
                           .Record(CabinetRecord, "CABDATA")
                           .Record(3, "what")
                           .Bytes());
    EXPECT_FALSE(run.ok);
    // The walk runs from the end, so the type-3 record stops it before anything else is read.
    EXPECT_FALSE(run.result.hasCabinet);

    ChainRun later = RunChain(ChainBuilder()
                             .Raw("garbage-without-stub")
                             .Record(3, "x")
                             .Record(DefinesRecord, "kept")
                             .Record(CabinetRecord, "CABDATA")
                             .Bytes());
    EXPECT_FALSE(later.ok);
    EXPECT_EQ(later.cabinet, "CABDATA");  // records handled before the failure stay handled
    EXPECT_EQ(later.result.attachedDefines, (std::vector<std::string>{"kept"}));
}

TEST(PayloadChain, WalkVisitsRecordsFromTheEnd) {
    std::string bytes = ChainBuilder().Stub(Image).Record(CabinetRecord, "CAB").Record(DefinesRecord, "D").Bytes();
    std::string path = WriteTestFile("walk.exe", bytes);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<PayloadRecord> seen;
    EXPECT_TRUE(WalkPayloadChain(f, [&](const PayloadRecord& r) { seen.push_back(r); return true; }));
    std::fclose(f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, uint32_t(DefinesRecord));
    EXPECT_EQ(seen[1].type, uint32_t(CabinetRecord));
    EXPECT_EQ(seen[1].offset, int64_t(Image.size() + 8));
    EXPECT_EQ(seen[1].length, 3);
    EXPECT_EQ(seen[2].type, uint32_t(StubRecord));
    EXPECT_EQ(seen[2].offset, 0);
}

// A signed installer: the certificate table that signing appends follows the chain, and the
// image's certificate directory names it. The chain ends where the table begins when the table
// ends at the end of the file; any other table fails the walk without a read outside the file.
TEST(PayloadChain, SignedInstallerChainEndsWhereItsCertificateTableBegins) {
    const std::string signature = "\x30\x82 certificate bytes " + Pattern(43);
    const std::string cab = Pattern(100);
    const std::string defines = "<Defines></Defines>";
    auto installer = [&](uint32_t certificateOffset, uint32_t certificateSize) {
        std::string image = fakepe::Image(0x014C, 600, 7, certificateOffset, certificateSize);
        return ChainBuilder().Stub(image).Record(CabinetRecord, cab).Record(DefinesRecord, defines).Bytes();
    };
    const uint32_t chainLength = uint32_t(installer(0, 0).size());
    const uint32_t fileLength = chainLength + uint32_t(signature.size());
    struct Case {
        const char* what;
        uint32_t offset, size;
        bool ok;
    } cases[] = {
        {"unsigned", 0, 0, true},
        {"a table that ends at the end of the file", chainLength, uint32_t(signature.size()), true},
        {"a directory with a size of 0 names no table", 12345, 0, true},
        {"a table that reaches past the end", chainLength, uint32_t(signature.size()) + 8, false},
        {"a table that ends before the end", chainLength - 8, uint32_t(signature.size()), false},
        {"a table wholly outside the file", fileLength + 16, 8, false},
        {"a table whose end does not fit 32 bits", chainLength, 0xFFFFFFF0u, false},
    };
    for (const Case& c : cases) {
        std::string bytes = installer(c.offset, c.size);
        if (c.size != 0) bytes += signature;
        ChainRun run = RunChain(bytes);
        EXPECT_EQ(run.ok, c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(run.cabinet, cab) << c.what;
        EXPECT_EQ(run.result.attachedDefines, std::vector<std::string>{defines}) << c.what;
    }
}

}  // namespace
