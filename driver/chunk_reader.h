// Checked reads of the payload's files: a reader that needs a byte of chunk k reads the whole
// chunk into a buffer of its own through the file's held handle, hashes it, compares the digest
// with the chunk table's, and only then serves the decoder from that buffer. A byte that is not
// the one the installer was made with therefore never reaches the decoder, and the data is read
// once: no second reader hashes it afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/payload_sources.h"

// A reader's place in one payload file, with the last chunk it checked.
struct ChunkCursor {
    const PayloadSources* sources = nullptr;
    size_t file = 0;                 // index in sources->files
    int64_t position = 0;            // relative to the file's checked bytes
    uint64_t chunk = UINT64_MAX;     // the chunk the buffer holds, checked; none yet
    uint32_t held = 0;               // its bytes
    uint8_t* buffer = nullptr;       // chunkBytes, taken at the first read
};

// Where a read found bytes that are not the installer's: the file, the chunk and its bytes'
// offsets in the file (first and last).
struct DamagedChunk {
    size_t file = 0;
    uint64_t chunk = 0;
    uint64_t firstByte = 0;
    uint64_t lastByte = 0;
};

enum class ChunkRead {
    Done,     // the bytes asked for, or fewer at the end of the file
    Damaged,  // a chunk's digest differs, or the file ends inside a chunk
    Failed,   // no memory for the buffer, or the system could not read
};

// Reads up to count bytes at the cursor into out and moves it on; got receives the bytes read.
// On Damaged, damage says where.
ChunkRead ReadChecked(ChunkCursor& cursor, void* out, uint32_t count, uint32_t& got, DamagedChunk& damage);

// Gives back the cursor's buffer.
void ReleaseCursor(ChunkCursor& cursor);

// True when the chunk's bytes have this digest. Its own file, so that the benchmark can link
// an installer without the check beside the one with it.
bool ChunkIntact(const uint8_t* bytes, size_t size, const Sha256Digest& digest);
