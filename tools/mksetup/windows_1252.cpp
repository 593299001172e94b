// The upper half of Windows-1252: 0xA0 to 0xFF are Latin-1 (U+00A0 to U+00FF); 0x80 to 0x9F
// hold punctuation and letters from all over Unicode.
#include "tools/mksetup/windows_1252.h"

#include <cstdint>

namespace {

constexpr uint16_t Upper80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Windows1252ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char byte : text) {
        if (byte >= 0x80 && byte < 0xA0) AppendUtf8(Upper80To9F[byte - 0x80], out);
        else AppendUtf8(byte, out);
    }
    return out;
}
