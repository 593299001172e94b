// SHA-256's compression over whole 64-byte blocks, in two forms: the portable one, and one with
// the processor's SHA instructions (x86 SHA extensions, on AMD processors since Zen and Intel
// ones since Goldmont and Ice Lake), about six times faster. The installer hashes every data
// file of a large game as it reads it, so the hash runs at the speed of the disk or not.
#pragma once

#include <cstddef>
#include <cstdint>

// The 64 round constants of FIPS 180-4, section 4.2.2.
extern const uint32_t Sha256RoundConstants[64];

void Sha256BlocksPortable(uint32_t state[8], const uint8_t* data, size_t blocks);

// True when this processor has the SHA instructions (and this build can use them).
bool HaveSha256Instructions();

// Only where HaveSha256Instructions() is true.
void Sha256BlocksWithInstructions(uint32_t state[8], const uint8_t* data, size_t blocks);
