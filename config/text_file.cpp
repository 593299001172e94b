// Reading whole text files and telling their encoding.
#include "config/text_file.h"

#include <cstdio>

#include "filerange/file_names.h"
#include "text/utf8.h"

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    bytes.clear();
    // The file is read in 64 KiB chunks until fread returns 0, at its end or on a read error.
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // ferror tells a read error from the end of the file. The file is closed in both cases, and
    // bytes may then hold part of the file.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

std::string LfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped only when an LF follows it: "a\r\r\nb" becomes "a\r\nb".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

bool ReadPlainText(const std::string& path, std::string& utf8) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    size_t markLength;
    const MarkedEncoding marked = ByteOrderMark(bytes, markLength);
    // The mark's bytes are left out of the text that is decoded.
    const std::string_view body = std::string_view(bytes).substr(markLength);
    switch (marked) {
        case MarkedEncoding::Utf8: utf8 = ReplaceInvalidUtf8(body); break;
        case MarkedEncoding::Utf16LittleEndian: utf8 = Utf16BytesToUtf8Lenient(body, false); break;
        case MarkedEncoding::Utf16BigEndian: utf8 = Utf16BytesToUtf8Lenient(body, true); break;
        case MarkedEncoding::None: utf8 = Utf8OrWindows1252(body); break;
    }
    // Line ends are changed after decoding, so UTF-16 CR LF pairs become LF as well.
    utf8 = LfLineEnds(utf8);
    return true;
}
