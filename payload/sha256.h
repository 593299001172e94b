// SHA-256 (FIPS 180-4), for the digests of an installer's data files that the installer carries
// in its own payload: signing the installer then covers the data files too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct Sha256 {
    uint32_t state[8];
    uint8_t pending[64];    // bytes of a block not yet complete
    size_t pendingSize;
    uint64_t totalBytes;
};

using Sha256Digest = std::array<uint8_t, 32>;

void Sha256Begin(Sha256& hash);
void Sha256Update(Sha256& hash, const void* data, size_t size);
Sha256Digest Sha256End(Sha256& hash);

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const Sha256Digest& digest);
