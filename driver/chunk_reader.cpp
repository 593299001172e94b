// Reading the payload's files chunk by chunk, each checked before use (see chunk_reader.h).
#include "driver/chunk_reader.h"

#include <cstdlib>
#include <cstring>

namespace {

// Reads and checks chunk k into the cursor's buffer.
ChunkRead LoadChunk(ChunkCursor& cursor, uint64_t k, DamagedChunk& damage) {
    const uint32_t chunkBytes = cursor.sources->chunkBytes;
    const PayloadSource& source = cursor.sources->files[cursor.file];
    // The buffer is taken at the first load and reused for every later chunk of this cursor;
    // ReleaseCursor frees it.
    if (!cursor.buffer) cursor.buffer = static_cast<uint8_t*>(std::malloc(chunkBytes));
    if (!cursor.buffer) return ChunkRead::Failed;
    const uint64_t start = k * chunkBytes;
    const uint64_t left = source.chunks.size - start;
    // Only the file's last chunk is short: with size 10000 and chunkBytes 4096, chunk 2 starts at
    // 8192 and holds 1808 bytes.
    const uint32_t length = left < chunkBytes ? uint32_t(left) : chunkBytes;
    cursor.chunk = UINT64_MAX;  // the buffer's old chunk is gone whatever happens next
    uint32_t done = 0;
    while (done < length) {
        const int32_t got = ReadHeldFile(source.handle, source.offset + int64_t(start + done), cursor.buffer + done, length - done);
        if (got < 0) return ChunkRead::Failed;
        if (got == 0) break;  // the file ends inside the chunk
        done += uint32_t(got);
    }
    // A file that ends before the chunk's length counts as damage, not as a read failure.
    if (done < length || !ChunkIntact(cursor.buffer, length, source.chunks.digests[size_t(k)])) {
        damage.file = cursor.file;
        damage.chunk = k;
        // These offsets include source.offset, so they locate the chunk in the held file.
        damage.firstByte = uint64_t(source.offset) + start;
        damage.lastByte = damage.firstByte + length - 1;
        return ChunkRead::Damaged;
    }
    // The chunk is recorded only after its digest matched, so a damaged buffer is never served.
    cursor.chunk = k;
    cursor.held = length;
    return ChunkRead::Done;
}

}  // namespace

ChunkRead ReadChecked(ChunkCursor& cursor, void* out, uint32_t count, uint32_t& got, DamagedChunk& damage) {
    const uint32_t chunkBytes = cursor.sources->chunkBytes;
    const uint64_t size = cursor.sources->files[cursor.file].chunks.size;
    uint8_t* to = static_cast<uint8_t*>(out);
    got = 0;
    // Reading at or past the file's end returns Done with got 0.
    while (got < count && uint64_t(cursor.position) < size) {
        const uint64_t k = uint64_t(cursor.position) / chunkBytes;
        if (k != cursor.chunk) {
            const ChunkRead loaded = LoadChunk(cursor, k, damage);
            if (loaded != ChunkRead::Done) return loaded;
        }
        const uint32_t at = uint32_t(uint64_t(cursor.position) - k * chunkBytes);
        // Takes the smaller of the chunk's remaining bytes and the bytes still asked for, then
        // loops into the next chunk.
        const uint32_t take = cursor.held - at < count - got ? cursor.held - at : count - got;
        std::memcpy(to + got, cursor.buffer + at, take);
        got += take;
        cursor.position += take;
    }
    return ChunkRead::Done;
}

void ReleaseCursor(ChunkCursor& cursor) {
    std::free(cursor.buffer);
    cursor.buffer = nullptr;
    // Resetting the chunk forces the next read to reload and recheck.
    cursor.chunk = UINT64_MAX;
}
