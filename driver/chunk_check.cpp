// The check of a chunk against its digest (see chunk_reader.h).
#include "driver/chunk_reader.h"

bool ChunkIntact(const uint8_t* bytes, size_t size, const Sha256Digest& digest) {
    Sha256 hash;
    Sha256Begin(hash);
    Sha256Update(hash, bytes, size);
    return Sha256End(hash) == digest;
}
