// Reads through two region buffers (see read_cache.h).
#include "tools/cabx/read_cache.h"

#include <algorithm>
#include <cstring>

#include "filerange/file_position.h"

namespace {

// Each buffer holds at most this many bytes, and a miss with at least this much still to read
// bypasses the buffers.
constexpr size_t RegionSize = 256 * 1024;

// Returns 0 when the seek fails; otherwise it returns what fread got, which is fewer than count at
// the end of the file.
size_t ReadDirect(std::FILE* file, int64_t offset, void* buffer, size_t count) {
    return SeekFile(file, offset) ? std::fread(buffer, 1, count, file) : 0;
}

}  // namespace

// Copies from whichever buffer covers the current position and refills the buffer with the lower
// lastUse stamp on a miss. The result is short only when a read comes back short or empty.
size_t ReadCachedAt(CachedFile& cached, int64_t offset, void* buffer, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        const int64_t at = offset + static_cast<int64_t>(done);
        ReadBuffer* region = nullptr;
        for (ReadBuffer& b : cached.buffers) {
            // A start of -1 marks an empty buffer that never matches. If two buffers cover the
            // position, the later one in the loop wins.
            if (b.start >= 0 && at >= b.start && at < b.start + static_cast<int64_t>(b.bytes.size())) {
                region = &b;
            }
        }
        if (region == nullptr) {
            // Large reads skip the buffers; a small one refills the buffer used longest ago.
            if (count - done >= RegionSize) return done + ReadDirect(cached.file, at, out + done, count - done);
            // Ties go to buffers[0].
            region = cached.buffers[0].lastUse <= cached.buffers[1].lastUse ? &cached.buffers[0] : &cached.buffers[1];
            region->bytes.resize(RegionSize);
            const size_t got = ReadDirect(cached.file, at, region->bytes.data(), RegionSize);
            region->bytes.resize(got);
            // An empty read leaves the buffer marked empty, so later lookups skip it.
            region->start = got != 0 ? at : -1;
            if (got == 0) return done;
        }
        // Every access takes a rising stamp, and the lowest stamp marks the buffer used longest
        // ago.
        region->lastUse = ++cached.uses;
        const size_t from = static_cast<size_t>(at - region->start);
        // Example: a region starting at 1000 holds 500 bytes, at is 1200 and 1000 bytes remain.
        // Then from is 200 and piece is 300, and the loop goes on at 1500.
        const size_t piece = std::min(region->bytes.size() - from, count - done);
        std::memcpy(out + done, region->bytes.data() + from, piece);
        done += piece;
    }
    return done;
}
