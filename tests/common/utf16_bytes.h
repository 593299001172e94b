// UTF-16 code units as the bytes a file holds, in either order, for tests of what reads them.
#pragma once

#include <string>
#include <string_view>

inline std::string Utf16Bytes(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
