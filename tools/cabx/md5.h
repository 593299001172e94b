// MD5 (RFC 1321), for `cabx test` and the tests that compare decoded entries with known digests.
// Streaming: Update may be called with pieces of any size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Md5 {
    uint32_t state[4];
    uint64_t length;      // bytes hashed so far
    uint8_t pending[64];  // the start of an incomplete 64-byte block
};

void Md5Begin(Md5& md5);
void Md5Update(Md5& md5, const void* data, size_t size);
// Hashes two streams' next pieces side by side until one of them is used up (its size is then
// 0; the other's data and size say what is left of it). About as fast as hashing one piece of
// that length: the two chains of steps share the core.
void Md5UpdatePair(Md5& first, const uint8_t*& firstData, size_t& firstSize, Md5& second,
                   const uint8_t*& secondData, size_t& secondSize);
// The digest as 32 lower-case hex digits.
std::string Md5End(Md5& md5);
std::string Md5Hex(const void* data, size_t size);
