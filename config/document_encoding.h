// The encoding of a configuration document, and the document decoded whole to UTF-8 before it
// is parsed, so that every name and text the markup reader delivers is UTF-8 and its line
// numbers are those of the file.
//
// What decides, in order:
//  1. A byte-order mark (UTF-8, UTF-16 little- or big-endian). The mark wins over a declaration
//     that names another encoding: the mark describes the bytes that are there, while a
//     declaration is often a line copied from another document; read the declared way, such a
//     document could only fail or show garbage.
//  2. UTF-16 without a mark, known by its first character: the '<' of "<?" as 3C 00 or 00 3C.
//  3. The encoding named by an XML declaration at the start ("<?xml version="1.0"
//     encoding="utf-8"?>", whitespace before it allowed): UTF-8, Windows-1252, ISO-8859-1 or
//     US-ASCII under their common names, in any case. A name not known here fails the document;
//     so do bytes that are invalid in the named encoding (invalid UTF-8, a byte of 0x80 or above
//     in US-ASCII) and a UTF-16 declaration in a document without the mark UTF-16 needs.
//  4. Neither mark nor declared encoding (a declaration without one included): Windows-1252,
//     what every document was read as before declarations were honoured.
#pragma once

#include <string>
#include <string_view>

// Why a document could not be decoded: the message names the encoding, the line is that of the
// fault (of the declaration, for an encoding that cannot be used), counted from 1.
struct DecodeFault {
    std::string message;
    int line = 0;
};

// The document's bytes as UTF-8 in text, its byte-order mark removed. False with the fault
// filled in when the document cannot be decoded.
bool DecodeDocument(std::string_view bytes, std::string& text, DecodeFault& fault);
