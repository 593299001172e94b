// The chunk table's bytes and the digests of a file's chunks (see chunk_table.h).
#include "payload/chunk_table.h"

#include <cstring>

#include "payload/record_fields.h"

namespace {

// 32 bytes, the size of one SHA-256 digest in the record.
constexpr size_t DigestBytes = sizeof(Sha256Digest);
// The chunkBytes and count fields, 4 bytes each.
constexpr size_t TableHeaderBytes = 8;
// The uint64 size that opens each file's entry.
constexpr size_t FileHeaderBytes = 8;

// A power of two has a single bit set, so bytes & (bytes - 1) clears it to zero. For example, 1 <<
// 20 passes, while 3 << 19 fails. The range check runs first and keeps zero out.
bool IsChunkSize(uint64_t bytes) {
    return bytes >= MinChunkBytes && bytes <= MaxChunkBytes && (bytes & (bytes - 1)) == 0;
}

}  // namespace

// Rounds up, so a partial last chunk counts as a whole one. With 1 MiB chunks, 2,500,000 bytes
// gives 2 + 1 = 3 chunks, and an empty file gives 0. chunkBytes must not be zero.
uint64_t ChunkCount(uint64_t size, uint32_t chunkBytes) { return size / chunkBytes + (size % chunkBytes != 0); }

// Each file's digests must number ChunkCount(size, chunkBytes), or ParseChunkTable reads the bytes
// back misaligned.
std::string ChunkTableBytes(const ChunkTable& table) {
    std::string out;
    PutLittleEndian(out, table.chunkBytes, 4);
    PutLittleEndian(out, table.files.size(), 4);
    for (const ChunkedFile& file : table.files) {
        PutLittleEndian(out, file.size, 8);
        for (const Sha256Digest& digest : file.digests) out.append(reinterpret_cast<const char*>(digest.data()), DigestBytes);
    }
    return out;
}

// With 1 MiB chunks, files of 3 MiB and 0 bytes give 8 + (8 + 3 * 32) + (8 + 0) = 120 bytes.
uint64_t ChunkTableSize(const std::vector<uint64_t>& sizes, uint32_t chunkBytes) {
    uint64_t bytes = TableHeaderBytes;
    for (uint64_t size : sizes) bytes += FileHeaderBytes + ChunkCount(size, chunkBytes) * DigestBytes;
    return bytes;
}

bool ParseChunkTable(const std::string& data, ChunkTable& table) {
    // Starting empty keeps an earlier table from merging in. On failure the table keeps the files
    // parsed so far.
    table = ChunkTable();
    size_t at = 0;
    uint64_t chunkBytes = 0, count = 0;
    // The size is validated before it serves as the divisor in ChunkCount below.
    if (!TakeLittleEndian(data, at, 4, chunkBytes) || !IsChunkSize(chunkBytes)) return false;
    if (!TakeLittleEndian(data, at, 4, count)) return false;
    table.chunkBytes = uint32_t(chunkBytes);
    for (uint64_t i = 0; i < count; ++i) {
        ChunkedFile file;
        if (!TakeLittleEndian(data, at, 8, file.size)) return false;
        // Checked against what is left before anything is allocated: a hostile size would ask
        // for more digests than memory holds.
        const uint64_t digests = ChunkCount(file.size, table.chunkBytes);
        // Comparing against the remaining bytes divided by 32 avoids the overflow that digests *
        // 32 could reach for a huge size.
        if (digests > (data.size() - at) / DigestBytes) return false;
        file.digests.resize(size_t(digests));
        for (Sha256Digest& digest : file.digests) {
            std::memcpy(digest.data(), data.data() + at, DigestBytes);
            at += DigestBytes;
        }
        table.files.push_back(std::move(file));
    }
    // The last record of an installer ends in zero bytes of padding (payload_chain.h).
    return data.find_first_not_of('\0', at) == std::string::npos;
}

// Must be called before the first update of each file; it clears the size, the digests and the
// partial chunk.
void ChunkHasherBegin(ChunkHasher& hasher, uint32_t chunkBytes) {
    hasher.chunkBytes = chunkBytes;
    hasher.file = ChunkedFile();
    hasher.inChunk = 0;
    Sha256Begin(hasher.hash);
}

void ChunkHasherUpdate(ChunkHasher& hasher, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // Input is cut at chunk boundaries. With 4096-byte chunks, inChunk 4000 and a run of 200
        // bytes, 96 bytes close the chunk and 104 start the next.
        const size_t room = hasher.chunkBytes - hasher.inChunk;
        const size_t take = size < room ? size : room;
        Sha256Update(hasher.hash, bytes, take);
        hasher.inChunk += uint32_t(take);
        hasher.file.size += take;
        bytes += take;
        size -= take;
        // A full chunk is digested at once, so a file whose size is an exact multiple gets no
        // empty trailing digest.
        if (hasher.inChunk == hasher.chunkBytes) {
            hasher.file.digests.push_back(Sha256End(hasher.hash));
            Sha256Begin(hasher.hash);
            hasher.inChunk = 0;
        }
    }
}

// Only a partial last chunk still needs its digest. An empty file ends with no digests, matching
// ChunkCount(0) = 0. The file is moved out, so the hasher must be begun again before reuse.
ChunkedFile ChunkHasherEnd(ChunkHasher& hasher) {
    if (hasher.inChunk > 0) hasher.file.digests.push_back(Sha256End(hasher.hash));
    hasher.inChunk = 0;
    return std::move(hasher.file);
}
