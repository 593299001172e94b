// Whole text files by UTF-8 path: the configuration documents' bytes before they are decoded,
// and the plain texts the installer shows (license.txt, readme.txt) as UTF-8.
#pragma once

#include <string>
#include <string_view>

// The file's bytes as they are; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// CR LF pairs become LF, as the C run-time's text mode reads them, so that a text reads the same
// on every platform. A CR on its own stays.
std::string LfLineEnds(std::string_view text);

// A plain text file as UTF-8 with LF line ends. Nothing declares a plain text's encoding, so the
// bytes tell: a byte-order mark decides (UTF-8, UTF-16 little- or big-endian); else a text that
// is valid UTF-8 is UTF-8 (no Windows-1252 text of real words is); else it is Windows-1252,
// which every license written before the product was Unicode is. The text is only shown, so a
// fault in a marked text becomes U+FFFD instead of failing. False when the file cannot be read.
bool ReadPlainText(const std::string& path, std::string& utf8);
