// The chunk table an installer carries (payload/chunk_table.h), made by tests for the cabinet
// record and slices they lay out by hand.
#pragma once

#include <string>
#include <vector>

#include "payload/chunk_table.h"

// The table for these files' bytes: the cabinet record's first, then each slice's.
inline ChunkTable ChunkTableOf(const std::vector<std::string>& files, uint32_t chunkBytes = DefaultChunkBytes) {
    ChunkTable table;
    table.chunkBytes = chunkBytes;
    for (const std::string& bytes : files) {
        ChunkHasher hasher;
        ChunkHasherBegin(hasher, chunkBytes);
        ChunkHasherUpdate(hasher, bytes.data(), bytes.size());
        table.files.push_back(ChunkHasherEnd(hasher));
    }
    return table;
}
