// Little-endian fields of the payload's table records (slice_table.h, chunk_table.h): appended to
// a record's bytes, and taken from them with the length checked first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(uint8_t(value >> (8 * i)));
}

// False, taking nothing, when fewer than `bytes` bytes are left at `at`.
inline bool TakeLittleEndian(const std::string& data, size_t& at, int bytes, uint64_t& value) {
    if (data.size() - at < size_t(bytes)) return false;
    value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(data[at + size_t(i)]);
    at += size_t(bytes);
    return true;
}
