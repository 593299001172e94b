// A byte range of a file that a reader sees as a whole file of its own: the cabinet inside an
// installer's payload is read where it lies instead of being copied out first. Positions are
// relative to the range's first byte; reads stop at its end, and seeks outside it fail, as they
// would at the ends of a file that held only the range.
#pragma once

#include <cstdint>

struct FileRange {
    int64_t offset = 0;   // the range's first byte in the file
    int64_t length = -1;  // bytes in the range; -1: to the end of the file
};

// A reader's place in a range.
struct RangeCursor {
    FileRange range;
    int64_t position = 0;  // relative to range.offset
};

// How many of `count` bytes a read at the cursor may take: fewer, or none, at the range's end.
uint32_t RangeReadCount(const RangeCursor& cursor, uint32_t count);

// Moves the cursor to `target` (relative to the range); false, leaving it where it was, for a
// target before the range or past its end.
bool RangeSeek(RangeCursor& cursor, int64_t target);

inline int64_t RangeFileOffset(const RangeCursor& cursor) { return cursor.range.offset + cursor.position; }

// Reads up to `count` bytes at `offset` of a C run-time file descriptor (64-bit offsets on both
// platforms); the bytes read, fewer only at the end of the file, or -1 on an error.
int32_t ReadDescriptorAt(int descriptor, int64_t offset, void* buffer, uint32_t count);
