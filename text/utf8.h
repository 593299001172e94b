// Text inside the product is UTF-8. These are the conversions between it and the encodings met
// at its edges: UTF-16 (every Win32 call that takes or gives text), Windows-1252 (documents,
// logs and cabinet names written before the product was Unicode, and documents that say so) and
// ISO-8859-1. Portable: no Windows header; the Win32 edge's own helpers are in text/wide.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The code point at text[at] and the bytes it takes. False for a byte sequence that is not
// UTF-8 as RFC 3629 has it: a stray continuation byte, a sequence cut short, an overlong form,
// an encoded surrogate half (U+D800..U+DFFF) or a value above U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t at, char32_t& codePoint, size_t& length);

bool IsValidUtf8(std::string_view text);

// How many bytes at the start of text are valid UTF-8: all of them for valid UTF-8, else the
// offset of the first sequence DecodeUtf8 refuses.
size_t ValidUtf8Length(std::string_view text);

// True when every byte is below 0x80.
bool IsAscii(std::string_view text);

// How many bytes at the start of text are below 0x80.
size_t AsciiLength(std::string_view text);

// Appends the UTF-8 form of codePoint (which must be a scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

// UTF-8 to UTF-16; false (out unspecified) for invalid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);

// UTF-16 to UTF-8. A surrogate half without its partner becomes U+FFFD: Windows file names may
// hold one, and no UTF-8 text can.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-16 stored as bytes, two a code unit in the given order, to UTF-8. False for an odd number
// of bytes or a surrogate half without its partner, out then holding the text before the fault:
// a document that says it is UTF-16 and is not must not be read as something else.
bool Utf16BytesToUtf8(std::string_view bytes, bool bigEndian, std::string& out);

// The same for a text that is only shown: each such fault becomes U+FFFD and the rest is kept.
std::string Utf16BytesToUtf8Lenient(std::string_view bytes, bool bigEndian);

// Windows-1252 (Western Windows' code page) to UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as
// Windows itself maps them.
std::string Windows1252ToUtf8(std::string_view text);

// ISO-8859-1 to UTF-8: each byte is the code point of the same value.
std::string Latin1ToUtf8(std::string_view text);

// The text with every byte that starts no valid UTF-8 sequence replaced by U+FFFD: a text said
// to be UTF-8 that is only shown keeps what can be read of it.
std::string ReplaceInvalidUtf8(std::string_view text);

// The Unicode encodings a byte-order mark at the start of a text can name.
enum class MarkedEncoding { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encoding named by the byte-order mark at the start of bytes, and the mark's length (0
// without one).
MarkedEncoding ByteOrderMark(std::string_view bytes, size_t& markLength);

// UTF-8 when the text is valid UTF-8, else Windows-1252: how texts and names written before
// the product was Unicode are read beside today's.
std::string Utf8OrWindows1252(std::string_view text);

// The longest start of text of at most maxBytes bytes that ends between two characters: a
// valid UTF-8 text cut there stays valid.
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes);

// The text for a message: printable ASCII as it is, every other byte as \xNN, so that a name
// that is no valid text is shown without passing its bytes on.
std::string EscapedBytes(std::string_view text);

// A name for a message: as it is when it is valid UTF-8 without control characters (C0, DEL or
// C1), else as EscapedBytes shows it, so that a message in any script stays readable and a
// hostile name cannot reach the terminal as control bytes.
std::string ShownName(std::string_view name);
