// The chunk table: SHA-256 digests of fixed-size chunks of the cabinet record and of every slice,
// so that the installer checks each chunk in the pass that reads it, before any byte of it is
// decoded, and needs no second read of the data. It lies in the installer's own payload, so
// signing the installer covers it (payload_chain.h).
//
// Record data, little-endian:
//
//     chunkBytes  uint32   bytes of every chunk but the last of a file: a power of two from
//                          MinChunkBytes to MaxChunkBytes
//     count       uint32   files covered: the cabinet record first, then the slices in the
//                          slice table's order
//     per file:   size     uint64   bytes covered: the cabinet record's length, or the slice's
//                                   whole size
//                 digests  ceil(size / chunkBytes) times 32 bytes, chunk 0 first
//
// followed only by the zero bytes that pad the last record. A chunk k covers the bytes
// [k * chunkBytes, min(size, (k + 1) * chunkBytes)) of its file, counted from the start of the
// cabinet record for the first file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload/sha256.h"

constexpr uint32_t MinChunkBytes = uint32_t(1) << 12;
constexpr uint32_t MaxChunkBytes = uint32_t(1) << 26;
// The size mksetup writes. Every chunk a pass needs is read whole and hashed before use, and
// passes side by side read the chunk two folders share each: large enough that a read and its
// hash cost little per byte, small enough that a pass's buffers stay small and a shared chunk
// is read twice at little cost.
constexpr uint32_t DefaultChunkBytes = uint32_t(1) << 20;

struct ChunkedFile {
    uint64_t size = 0;
    std::vector<Sha256Digest> digests;
};

struct ChunkTable {
    uint32_t chunkBytes = 0;
    std::vector<ChunkedFile> files;  // [0] the cabinet record, [1 + i] slice i
};

// Chunks of a file of `size` bytes.
uint64_t ChunkCount(uint64_t size, uint32_t chunkBytes);

std::string ChunkTableBytes(const ChunkTable& table);

// The record's size for files of these sizes, known before their digests are.
uint64_t ChunkTableSize(const std::vector<uint64_t>& sizes, uint32_t chunkBytes);

// False for data that is not a well-formed table: short, a chunk size out of range or not a
// power of two, a digest count that does not match its size, bytes left over other than zero
// padding. Nothing is allocated for counts the data cannot hold.
bool ParseChunkTable(const std::string& data, ChunkTable& table);

// Digests a file's chunks from its bytes given in order, in runs of any size.
struct ChunkHasher {
    uint32_t chunkBytes = 0;
    ChunkedFile file;
    Sha256 hash;
    uint32_t inChunk = 0;  // bytes of the current chunk hashed so far
};

void ChunkHasherBegin(ChunkHasher& hasher, uint32_t chunkBytes);
void ChunkHasherUpdate(ChunkHasher& hasher, const void* data, size_t size);
ChunkedFile ChunkHasherEnd(ChunkHasher& hasher);
