// The payload's files as the installer holds them: a held file refuses writers, deletion and
// renaming until it is closed; the running program's own file is told from a copy of it; and
// checked reads serve the bytes of any run of chunks, and refuse a chunk that is not the table's
// or a file that ends inside one, naming the chunk.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "driver/chunk_reader.h"
#include "driver/payload_sources.h"
#include "tests/common/chunk_digests.h"
#include "tests/common/test_files.h"
#include "text/wide.h"

namespace {

std::string OwnPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Narrow(std::wstring(path, length));
}

TEST(HeldFile, RefusesWritersDeletionAndRenamingUntilClosed) {
    const std::string path = TestFilePath("held.bin");
    WriteBytes(path, "held bytes");
    void* held = OpenHeldFile(path);
    ASSERT_NE(held, nullptr);
    const std::wstring wide = WidePath(path);
    HANDLE writer = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(wide.c_str()));
    EXPECT_FALSE(MoveFileW(wide.c_str(), (wide + L".moved").c_str()));
    // Other readers are welcome: a virus scanner, or the player's copy of the set.
    HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    uint64_t size = 0;
    EXPECT_TRUE(HeldFileSize(held, size));
    EXPECT_EQ(size, 10u);
    CloseHandle(held);
    EXPECT_TRUE(DeleteFileW(wide.c_str()));
}

TEST(HeldFile, TheProgramsOwnImageIsToldFromACopyOfIt) {
    const std::string copy = TestFilePath("copy.exe");
    ASSERT_TRUE(CopyFileW(WidePath(OwnPath()).c_str(), WidePath(copy).c_str(), FALSE));
    const struct {
        std::string path;
        bool own;
    } cases[] = {{OwnPath(), true}, {copy, false}};
    for (const auto& c : cases) {
        void* held = OpenHeldFile(c.path);
        ASSERT_NE(held, nullptr) << c.path;
        EXPECT_EQ(IsOwnImage(held), c.own) << c.path;
        CloseHandle(held);
    }
    DeleteFileW(WidePath(copy).c_str());
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

// Reads every byte through a cursor in runs of `run` bytes; the read's result and what it read.
ChunkRead ReadAll(const PayloadSources& sources, uint32_t run, std::string& read, DamagedChunk& damage) {
    ChunkCursor cursor;
    cursor.sources = &sources;
    std::vector<char> buffer(run);
    read.clear();
    ChunkRead result = ChunkRead::Done;
    for (;;) {
        uint32_t got = 0;
        result = ReadChecked(cursor, buffer.data(), run, got, damage);
        if (result != ChunkRead::Done || got == 0) break;
        read.append(buffer.data(), got);
    }
    ReleaseCursor(cursor);
    return result;
}

TEST(CheckedReads, ServeEveryRunAndNameTheChunkThatDiffers) {
    const uint32_t chunk = MinChunkBytes;
    const std::string before(1000, 'B');  // the checked bytes begin inside the file
    const std::string data = Pattern(3 * chunk + 100);
    const std::string path = TestFilePath("chunks.bin");
    const struct {
        const char* what;
        std::string file;         // the file's bytes when it is read
        ChunkRead result;
        uint64_t damagedChunk;
    } cases[] = {
        {"as made", before + data, ChunkRead::Done, 0},
        {"a byte changed in chunk 2", before + data.substr(0, 2 * chunk + 5) + "X" + data.substr(2 * chunk + 6), ChunkRead::Damaged, 2},
        {"a byte changed in the last, short chunk", before + data.substr(0, data.size() - 1) + "Y", ChunkRead::Damaged, 3},
        {"ending inside chunk 1", before + data.substr(0, chunk + 10), ChunkRead::Damaged, 1},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.file);
        PayloadSources sources;
        sources.chunkBytes = chunk;
        sources.files.resize(1);
        sources.files[0].handle = OpenHeldFile(path);
        ASSERT_NE(sources.files[0].handle, nullptr);
        sources.files[0].offset = int64_t(before.size());
        sources.files[0].chunks = ChunkTableOf({data}, chunk).files[0];
        for (uint32_t run : {1u, 1000u, chunk, 2 * chunk + 3}) {
            std::string read;
            DamagedChunk damage;
            EXPECT_EQ(ReadAll(sources, run, read, damage), c.result) << c.what << ", runs of " << run;
            if (c.result == ChunkRead::Done) {
                EXPECT_TRUE(read == data) << c.what << ", runs of " << run;
                continue;
            }
            EXPECT_EQ(damage.chunk, c.damagedChunk) << c.what;
            EXPECT_EQ(damage.firstByte, before.size() + c.damagedChunk * chunk) << c.what;
            EXPECT_EQ(damage.lastByte, before.size() + std::min<uint64_t>((c.damagedChunk + 1) * chunk, data.size()) - 1) << c.what;
            // Nothing of the damaged chunk, nor of any after it, was served.
            EXPECT_LE(read.size(), c.damagedChunk * chunk) << c.what << ", runs of " << run;
            EXPECT_TRUE(read == data.substr(0, read.size())) << c.what;
        }
        CloseSources(sources);
    }
}

}  // namespace
