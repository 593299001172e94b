// UTF-8, UTF-16 and the single-byte code pages the product reads.
#include "text/utf8.h"

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// A continuation byte has the bit form 10xxxxxx, so it lies in 0x80..0xBF and can never start a
// sequence.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code units of UTF-16 held as bytes.
struct Utf16Units {
    // Each code unit takes two bytes, so index must stay below bytes.size() / 2; callers pass that
    // count, and an odd last byte is never read here.
    std::string_view bytes;
    bool bigEndian;
    char32_t operator()(size_t index) const {
        const unsigned char first = static_cast<unsigned char>(bytes[2 * index]);
        const unsigned char second = static_cast<unsigned char>(bytes[2 * index + 1]);
        // For the bytes 00 41, big-endian gives 0x0041 and little-endian gives 0x4100.
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    }
};

// Replace writes U+FFFD for a lone half and goes on; Refuse ends the conversion with false.
enum class LoneHalf { Replace, Refuse };

// Appends `count` UTF-16 code units, unitAt(i) giving the i-th, as UTF-8. A surrogate half
// without its partner becomes U+FFFD or, refused, stops the walk with false.
template <typename UnitAt>
bool AppendUtf16(size_t count, const UnitAt& unitAt, LoneHalf lone, std::string& out) {
    // Every code unit yields at least one UTF-8 byte, so count is a lower bound on what this call
    // adds.
    out.reserve(out.size() + count);
    for (size_t at = 0; at < count; ++at) {
        const char32_t unit = unitAt(at);
        if (IsHighSurrogate(unit) && at + 1 < count && IsLowSurrogate(unitAt(at + 1))) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 1) - 0xDC00));
            // Skips the low half, which the pair has already used.
            ++at;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Returning here leaves out holding the UTF-8 of every unit before the lone half.
            if (lone == LoneHalf::Refuse) return false;
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return true;
}

}  // namespace

// Requires at < text.size(). On false, codePoint is left untouched and length may already hold the
// length the lead byte promised, so a caller that goes on must set its own step.
bool DecodeUtf8(std::string_view text, size_t at, char32_t& codePoint, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        codePoint = lead;
        length = 1;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are left out because any two-byte form they start would encode a value
        // below 0x80.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return false;  // a continuation byte, 0xC0/0xC1 (always overlong) or 0xF5 and above
    }
    // Since at < text.size(), the subtraction cannot wrap. A sequence cut short, such as E2 82 at
    // the end of the text, fails here.
    if (text.size() - at < length) return false;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return false;
        // Each continuation byte adds six bits. For E2 82 AC: 2, then 0x82, then 0x20AC.
        value = value << 6 | (byte & 0x3F);
    }
    // Catches the forms the lead byte alone lets through: E0 80 80 (0, below 0x800), ED A0 80
    // (0xD800) and F4 90 80 80 (0x110000).
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    codePoint = value;
    return true;
}

// Stops at the first sequence DecodeUtf8 refuses, so for "a\xFF" the result is 1.
size_t ValidUtf8Length(std::string_view text) {
    char32_t codePoint;
    size_t length;
    size_t at = 0;
    for (; at < text.size(); at += length) {
        if (!DecodeUtf8(text, at, codePoint, length)) break;
    }
    return at;
}

bool IsValidUtf8(std::string_view text) { return ValidUtf8Length(text) == text.size(); }

size_t AsciiLength(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    return at;
}

bool IsAscii(std::string_view text) { return AsciiLength(text) == text.size(); }

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // 0xE9 becomes C3 A9: 0xC0 | (0xE9 >> 6) and 0x80 | 0x29.
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // For a scalar value the lead byte is at most 0xF4. Nothing here checks the range, so the
        // caller must pass a scalar value.
        out += static_cast<char>(0xF0 | codePoint >> 18);
        out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    // A code point never takes more UTF-16 units than UTF-8 bytes (4 bytes make 2 units), so
    // text.size() is enough.
    out.reserve(text.size());
    char32_t codePoint;
    size_t length;
    for (size_t at = 0; at < text.size(); at += length) {
        if (!DecodeUtf8(text, at, codePoint, length)) return false;
        if (codePoint < 0x10000) {
            out += static_cast<char16_t>(codePoint);
        } else {
            // For 0x1F600: 0xF600 gives the high half D800 | 0x3D = D83D and the low half DC00 |
            // 0x200 = DE00.
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 | codePoint >> 10);
            out += static_cast<char16_t>(0xDC00 | (codePoint & 0x3FF));
        }
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // In Replace mode AppendUtf16 never returns false, so its result is ignored.
    AppendUtf16(text.size(), [text](size_t at) -> char32_t { return text[at]; }, LoneHalf::Replace, out);
    return out;
}

bool Utf16BytesToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
    out.clear();
    // The && skips the parity test after a refused half. With an odd size, out still holds every
    // complete unit before false is returned.
    return AppendUtf16(bytes.size() / 2, Utf16Units{bytes, bigEndian}, LoneHalf::Refuse, out) &&
           bytes.size() % 2 == 0;
}

std::string Utf16BytesToUtf8Lenient(std::string_view bytes, bool bigEndian) {
    std::string out;
    AppendUtf16(bytes.size() / 2, Utf16Units{bytes, bigEndian}, LoneHalf::Replace, out);
    // The odd last byte, which no code unit reads, becomes one U+FFFD at the end.
    if (bytes.size() % 2 != 0) AppendUtf8(out, 0xFFFD);
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The index is byte - 0x80, in 0..31. A zero entry falls through to the byte's own value.
        // Bytes 0xA0..0xFF already equal their code points. For example, 0x80 becomes U+20AC, E2
        // 82 AC.
        if (byte >= 0x80 && byte < 0xA0 && Windows1252High[byte - 0x80] != 0) {
            AppendUtf8(out, Windows1252High[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The cast to unsigned char keeps 0xE9 as U+00E9 rather than a sign-extended value.
    for (char c : text) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t codePoint;
    size_t length;
    for (size_t at = 0; at < text.size(); at += length) {
        if (DecodeUtf8(text, at, codePoint, length)) {
            // A valid sequence is copied byte for byte.
            out.append(text, at, length);
        } else {
            AppendUtf8(out, 0xFFFD);
            // One U+FFFD per refused byte, then decoding starts again at the next byte. So E2 82
            // 41 gives two U+FFFD and then 'A', since 82 alone is a continuation byte.
            length = 1;
        }
    }
    return out;
}

MarkedEncoding ByteOrderMark(std::string_view bytes, size_t& markLength) {
    // U+FEFF in each encoding: EF BB BF, FF FE, FE FF.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        markLength = 3;
        return MarkedEncoding::Utf8;
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        markLength = 2;
        return MarkedEncoding::Utf16LittleEndian;
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        markLength = 2;
        return MarkedEncoding::Utf16BigEndian;
    }
    // Zero tells the caller there is nothing to skip.
    markLength = 0;
    return MarkedEncoding::None;
}

std::string Utf8OrWindows1252(std::string_view text) {
    // The choice applies to the whole text, never to parts of it. ASCII text comes out the same
    // either way.
    return IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(text);
}

std::string_view Utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

std::string EscapedBytes(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Keeps 0x20..0x7E. Every other byte becomes four characters, so 0x1B is shown as \x1B.
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

std::string ShownName(std::string_view name) {
    for (size_t at = 0; at < name.size();) {
        char32_t codePoint = 0;
        size_t length = 0;
        // One bad code point escapes the whole name, not just that part: "a\tb" becomes a\x09b.
        if (!DecodeUtf8(name, at, codePoint, length) || codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) {
            return EscapedBytes(name);
        }
        at += length;
    }
    return std::string(name);
}
