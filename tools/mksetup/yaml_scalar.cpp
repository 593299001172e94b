// Double-quoted YAML scalars.
#include "tools/mksetup/yaml_scalar.h"

#include <cstdio>

namespace {

std::string Escape(const char* format, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, code);
    return buffer;
}

}  // namespace

std::string YamlQuoted(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = text[i];
        // Bytes past the end read as 0. A multi-byte sequence cut short at the end of text matches
        // no escape case and is copied unchanged.
        const unsigned char next = i + 1 < text.size() ? text[i + 1] : 0;
        const unsigned char third = i + 2 < text.size() ? text[i + 2] : 0;
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += char(byte);
        } else if (byte < 0x20 || byte == 0x7F) {
            out += Escape("\\x%02X", byte);
        } else if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {  // U+0080 to U+009F
            out += Escape("\\x%02X", next);
            ++i;
        } else if (byte == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {  // U+2028, U+2029
            out += Escape("\\u%04X", 0x2000u + third - 0x80u);
            i += 2;
        } else {
            out += char(byte);
        }
    }
    return out + "\"";
}
