// Byte ranges of files (see file_range.h).
#include "filerange/file_range.h"

#ifdef _WIN32
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif

uint32_t RangeReadCount(const RangeCursor& cursor, uint32_t count) {
    if (cursor.range.length < 0) return count;
    const int64_t left = cursor.range.length - cursor.position;
    if (left <= 0) return 0;
    return left < int64_t(count) ? uint32_t(left) : count;
}

bool RangeSeek(RangeCursor& cursor, int64_t target) {
    if (target < 0 || (cursor.range.length >= 0 && target > cursor.range.length)) return false;
    cursor.position = target;
    return true;
}

int32_t ReadDescriptorAt(int descriptor, int64_t offset, void* buffer, uint32_t count) {
    // A read returns an int32: larger requests are cut to what it can report.
    if (count > uint32_t(INT32_MAX)) count = uint32_t(INT32_MAX);
#ifdef _WIN32
    if (_lseeki64(descriptor, offset, SEEK_SET) != offset) return -1;
    return _read(descriptor, buffer, count);
#else
    const ssize_t got = pread(descriptor, buffer, count, static_cast<off_t>(offset));
    return got < 0 ? -1 : int32_t(got);
#endif
}
