// A configuration document's bytes to UTF-8, by byte-order mark, declaration or the old default.
#include "config/document_encoding.h"

#include <algorithm>

#include "config/paths.h"
#include "text/utf8.h"

namespace {

enum class Encoding { Utf8, Utf16, Windows1252, Latin1, Ascii };

struct EncodingName {
    std::string_view name;
    Encoding encoding;
};

// The names a declaration may give (the IANA names and their usual aliases), compared without
// regard to ASCII case (so written in capitals here).
constexpr EncodingName EncodingNames[] = {
    {"UTF-8", Encoding::Utf8},
    {"UTF8", Encoding::Utf8},
    {"UTF-16", Encoding::Utf16},
    {"UTF-16LE", Encoding::Utf16},
    {"UTF-16BE", Encoding::Utf16},
    {"WINDOWS-1252", Encoding::Windows1252},
    {"CP1252", Encoding::Windows1252},
    {"ISO-8859-1", Encoding::Latin1},
    {"ISO8859-1", Encoding::Latin1},
    {"ISO_8859-1", Encoding::Latin1},
    {"LATIN1", Encoding::Latin1},
    {"LATIN-1", Encoding::Latin1},
    {"L1", Encoding::Latin1},
    {"US-ASCII", Encoding::Ascii},
    {"ASCII", Encoding::Ascii},
};

// The names used in messages for encodings that a byte-order mark or UTF-16's first character
// told, not a declaration.
constexpr std::string_view Utf8Name = "UTF-8";
constexpr std::string_view Utf16LittleName = "UTF-16LE";
constexpr std::string_view Utf16BigName = "UTF-16BE";

bool SameIgnoringCase(std::string_view text, std::string_view upperName) {
    return UpperCase(std::string(text)) == upperName;
}

// XML's whitespace, the only whitespace a declaration may hold.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    return at;
}

// The value of the encoding pseudo-attribute of an XML declaration at the start of text. The
// value may stand in double or single quotes, or bare up to whitespace (the reader takes
// attribute values that way too). False when there is no declaration, or it names no encoding
// or is cut short: the document is then read as one without a declaration.
bool DeclaredEncoding(std::string_view text, std::string_view& encoding) {
    size_t at = SkipSpace(text, 0);
    if (!SameIgnoringCase(text.substr(at, 5), "<?XML")) return false;
    at += 5;
    if (at >= text.size() || !IsSpace(text[at])) return false;  // "<?xml-stylesheet" is no declaration
    const size_t end = text.find("?>", at);
    if (end == std::string_view::npos) return false;
    const std::string_view body = text.substr(0, end);
    for (;;) {
        at = SkipSpace(body, at);
        const size_t nameStart = at;
        while (at < body.size() && body[at] != '=' && !IsSpace(body[at])) ++at;
        const std::string_view name = body.substr(nameStart, at - nameStart);
        at = SkipSpace(body, at);
        if (name.empty() || at >= body.size() || body[at] != '=') return false;
        at = SkipSpace(body, at + 1);
        std::string_view value;
        if (at < body.size() && (body[at] == '"' || body[at] == '\'')) {
            const size_t close = body.find(body[at], at + 1);
            if (close == std::string_view::npos) return false;
            value = body.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const size_t valueStart = at;
            while (at < body.size() && !IsSpace(body[at])) ++at;
            value = body.substr(valueStart, at - valueStart);
        }
        if (SameIgnoringCase(name, "ENCODING")) {
            encoding = value;
            return true;
        }
    }
}

// The line of the byte at `offset` of a text whose line feeds are the document's.
int LineAt(std::string_view text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool Fail(DecodeFault& fault, std::string message, int line) {
    fault.message = std::move(message);
    fault.line = line;
    return false;
}

std::string Quoted(std::string_view name) { return "'" + EscapedBytes(name) + "'"; }

bool InvalidText(DecodeFault& fault, std::string_view encodingName, int line) {
    return Fail(fault, "Invalid Text For Encoding " + Quoted(encodingName), line);
}

bool DecodeUtf8Document(std::string_view bytes, std::string_view encodingName, std::string& text,
                        DecodeFault& fault) {
    const size_t valid = ValidUtf8Length(bytes);
    if (valid != bytes.size()) return InvalidText(fault, encodingName, LineAt(bytes, valid));
    text.assign(bytes);
    return true;
}

bool DecodeUtf16Document(std::string_view bytes, bool bigEndian, std::string& text, DecodeFault& fault) {
    if (Utf16BytesToUtf8(bytes, bigEndian, text)) return true;
    // text holds what came before the fault, its line feeds those of the document
    return InvalidText(fault, bigEndian ? Utf16BigName : Utf16LittleName, LineAt(text, text.size()));
}

}  // namespace

bool DecodeDocument(std::string_view bytes, std::string& text, DecodeFault& fault) {
    text.clear();
    size_t markLength;
    switch (ByteOrderMark(bytes, markLength)) {
        case MarkedEncoding::Utf8: return DecodeUtf8Document(bytes.substr(markLength), Utf8Name, text, fault);
        case MarkedEncoding::Utf16LittleEndian: return DecodeUtf16Document(bytes.substr(markLength), false, text, fault);
        case MarkedEncoding::Utf16BigEndian: return DecodeUtf16Document(bytes.substr(markLength), true, text, fault);
        case MarkedEncoding::None: break;
    }
    using namespace std::string_view_literals;
    if (bytes.substr(0, 4) == "<\0?\0"sv) return DecodeUtf16Document(bytes, false, text, fault);
    if (bytes.substr(0, 4) == "\0<\0?"sv) return DecodeUtf16Document(bytes, true, text, fault);

    std::string_view declared;
    if (!DeclaredEncoding(bytes, declared)) {
        text = Windows1252ToUtf8(bytes);
        return true;
    }
    const int declarationLine = LineAt(bytes, static_cast<size_t>(declared.data() - bytes.data()));
    const auto known = std::find_if(std::begin(EncodingNames), std::end(EncodingNames),
                                    [declared](const EncodingName& e) { return SameIgnoringCase(declared, e.name); });
    if (known == std::end(EncodingNames)) return Fail(fault, "Unknown Encoding " + Quoted(declared), declarationLine);
    switch (known->encoding) {
        case Encoding::Utf8: return DecodeUtf8Document(bytes, declared, text, fault);
        case Encoding::Utf16:
            return Fail(fault, "Encoding " + Quoted(declared) + " Without Byte-Order Mark", declarationLine);
        case Encoding::Windows1252: text = Windows1252ToUtf8(bytes); return true;
        case Encoding::Latin1: text = Latin1ToUtf8(bytes); return true;
        case Encoding::Ascii: {
            const size_t ascii = AsciiLength(bytes);
            if (ascii != bytes.size()) return InvalidText(fault, declared, LineAt(bytes, ascii));
            text.assign(bytes);
            return true;
        }
    }
    return false;
}
