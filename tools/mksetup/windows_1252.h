// The installer's texts are bytes of the Windows ANSI code page (it calls the "A" functions, so
// the Add/Remove Programs entry is named in the code page of the machine it runs on), while a
// winget manifest is UTF-8. The texts are read as Windows-1252, the code page of Windows in
// English and the Western European languages, where a game name's "™" or "é" is one byte.
#pragma once

#include <string>

// Bytes 0x80 to 0xFF become their Windows-1252 characters in UTF-8; the five bytes that code page
// leaves unassigned become U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows maps them.
std::string Windows1252ToUtf8(const std::string& text);
