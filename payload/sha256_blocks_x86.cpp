// SHA-256 blocks with the x86 SHA extensions (see sha256_blocks.h). The state is kept as the two
// halves the instructions work on, ABEF and CDGH; each sha256rnds2 does two rounds, and
// sha256msg1/sha256msg2 extend the message schedule four words at a time. The functions carry
// their own target attribute, so the rest of the build keeps its baseline instruction set and
// runs everywhere; they are called only after the processor said it has the instructions.
#include "payload/sha256_blocks.h"

#if defined(__i386__) || defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>

// 32-bit Windows keeps the stack aligned to 4 bytes only, and a thread the installer starts may
// enter here with it so; the 16-byte values the compiler spills to the stack need it realigned.
#if defined(__i386__)
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3"), force_align_arg_pointer))
#else
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))
#endif

bool HaveSha256Instructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

SHA_TARGET void Sha256BlocksWithInstructions(uint32_t state[8], const uint8_t* data, size_t blocks) {
    // Big-endian words: each 4-byte group reversed.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i words[4];  // the schedule's words 4g to 4g+3 of group g, in words[g % 4]
        for (int i = 0; i < 4; ++i) {
            words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteOrder);
        }
        for (int g = 0; g < 16; ++g) {
            const __m128i constants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha256RoundConstants + 4 * g));
            __m128i wk = _mm_add_epi32(words[g & 3], constants);
            // Two rounds leave ABEF in cdgh and the old ABEF, now CDGH, in abef; two more turn
            // them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
            wk = _mm_shuffle_epi32(wk, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, wk);
            if (g < 12) {
                // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16] for the group 4 ahead.
                __m128i next = _mm_sha256msg1_epu32(words[g & 3], words[(g + 1) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(words[(g + 3) & 3], words[(g + 2) & 3], 4));
                words[g & 3] = _mm_sha256msg2_epu32(next, words[(g + 3) & 3]);
            }
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    dcba = _mm_blend_epi16(feba, dchg, 0xF0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#else

bool HaveSha256Instructions() { return false; }
void Sha256BlocksWithInstructions(uint32_t state[8], const uint8_t* data, size_t blocks) {
    Sha256BlocksPortable(state, data, blocks);
}

#endif
