// 64-bit file positions on both platforms (the C library's long is 32 bits on Windows), and
// little-endian fields read at a position.
#pragma once

#include <cstdint>
#include <cstdio>

inline bool SeekFile(std::FILE* file, int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

inline bool SeekFileEnd(std::FILE* file) {
#ifdef _WIN32
    return _fseeki64(file, 0, SEEK_END) == 0;
#else
    return fseeko(file, 0, SEEK_END) == 0;
#endif
}

// The current position, or -1.
inline int64_t FilePosition(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<int64_t>(ftello(file));
#endif
}

// Reads size (at most 8) little-endian bytes at offset into value.
inline bool ReadLittleEndianAt(std::FILE* file, int64_t offset, int size, uint64_t& value) {
    unsigned char bytes[8];
    if (size < 1 || size > 8 || !SeekFile(file, offset) || std::fread(bytes, 1, size_t(size), file) != size_t(size)) {
        return false;
    }
    value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return true;
}

inline bool ReadU16At(std::FILE* file, int64_t offset, uint16_t& value) {
    uint64_t wide = 0;
    if (!ReadLittleEndianAt(file, offset, 2, wide)) return false;
    value = uint16_t(wide);
    return true;
}

inline bool ReadU32At(std::FILE* file, int64_t offset, uint32_t& value) {
    uint64_t wide = 0;
    if (!ReadLittleEndianAt(file, offset, 4, wide)) return false;
    value = uint32_t(wide);
    return true;
}
