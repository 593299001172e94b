// Bytes that pass for a program image as far as the PE headers go (payload/pe_image.h): the DOS
// header's "MZ" and e_lfanew, the signature, the COFF header's machine and optional-header size,
// and a PE32 or PE32+ optional header whose data directories are empty but for the certificate
// table given. Everything else is pseudo-random.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace fakepe {

constexpr size_t HeadersAt = 0x80;

inline void PutU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
    PutU16(bytes, at, uint16_t(value & 0xFFFF));
    PutU16(bytes, at + 2, uint16_t(value >> 16));
}

inline uint32_t GetU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// Points the certificate table's directory entry of a PE image (a real one or Image's) at
// offset and size, as signing does.
inline void SetCertificateDirectory(std::string& image, uint32_t offset, uint32_t size) {
    const size_t optional = GetU32(image, 0x3C) + 24;
    const bool plus = uint8_t(image[optional]) == 0x0B && uint8_t(image[optional + 1]) == 0x02;
    const size_t entry = optional + (plus ? 112 : 96) + 4 * 8;
    PutU32(image, entry, offset);
    PutU32(image, entry + 4, size);
}

// size bytes (at least the headers); certificateOffset and certificateSize fill the certificate
// table's directory entry.
inline std::string Image(uint16_t machine, size_t size, uint32_t seed, uint32_t certificateOffset = 0,
                         uint32_t certificateSize = 0) {
    const bool plus = machine == 0x8664;
    const size_t optionalSize = plus ? 240 : 224;
    const size_t countAt = plus ? 108 : 92;
    const size_t minimum = HeadersAt + 24 + optionalSize;
    std::mt19937 random(seed);
    std::string bytes(size < minimum ? minimum : size, '\0');
    for (char& b : bytes) b = char(random());
    bytes.replace(0, 2, "MZ");
    PutU32(bytes, 0x3C, HeadersAt);
    bytes.replace(HeadersAt, 4, std::string("PE\0\0", 4));
    PutU16(bytes, HeadersAt + 4, machine);
    PutU16(bytes, HeadersAt + 20, uint16_t(optionalSize));
    const size_t optional = HeadersAt + 24;
    PutU16(bytes, optional, plus ? 0x20B : 0x10B);
    PutU32(bytes, optional + countAt, 16);
    for (size_t i = 0; i < 16 * 8; ++i) bytes[optional + countAt + 4 + i] = '\0';
    SetCertificateDirectory(bytes, certificateOffset, certificateSize);
    return bytes;
}

}  // namespace fakepe
