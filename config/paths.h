// Small helpers on narrow path texts. Both the backslash and the slash count as separators
// everywhere here; none of the functions changes its argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The text before the last separator; empty when there is none.
std::string DirectoryPart(const std::string& path);

// The text after the last separator; the whole path when there is none.
std::string FileNamePart(const std::string& path);

// The text before the first separator at index 2 or later ("C:" for "C:\games\x"); the whole
// path when there is none.
std::string RootPart(const std::string& path);

// The path without its last byte when that byte is a separator (only one is removed).
std::string StripTrailingSeparator(const std::string& path);

// a-z become A-Z; every other byte, 0x80 and above included, stays as it is.
std::string UpperCase(const std::string& text);

// 0 to 99 as two decimal digits ("07"), for times and dates written without the printf family.
std::string TwoDigits(unsigned value);

// Creates the folder path and every folder above it that is missing (each prefix of path that
// ends before a separator is one). Failures (existing folders, a bare drive such as "C:",
// missing rights) are ignored: the callers find out when they use the folders.
void MakeDirectories(const std::string& path);

// Creates one folder; false when it could not be created (also when it exists).
bool CreateFolder(const std::string& path);

// True for one component of a name (the text between separators) that names a file or folder
// safely inside the folder it is unpacked into, on every Windows and through every Windows API:
//  - valid UTF-8 (no overlong form, no encoded surrogate half, nothing above U+10FFFF);
//  - no control character (U+0000 to U+001F, U+007F, and the C1 range U+0080 to U+009F, which
//    no real name holds and which would hide in a name shown);
//  - none of the characters Windows refuses in names: < > : " / \ | ? *;
//  - no final dot or space, which Windows strips, so that "a." would be "a" and ".." the parent;
//  - no device name: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-COM9, LPT0-LPT9 and COM¹, COM²,
//    COM³, LPT¹, LPT², LPT³, in any case, also with an extension ("nul.txt", "Com1 .tar.gz").
// Look-alikes such as the fullwidth solidus U+FF0F and reverse solidus U+FF3C are characters like
// any other: the wide API keeps them as they are, and only the ANSI API's best fit would have
// made separators of them.
bool IsSafeNameComponent(std::string_view component);

// Splits an entry name (UTF-8, as cab/entry_name.h reads a cabinet's names) at "\" and "/" into
// its components, leaving out empty ones. False for a name that could leave the folder it is
// unpacked into, name the folder itself or name no file Windows can hold: an empty name, a
// leading separator, or a component that IsSafeNameComponent refuses (which takes in a drive or
// stream's ":" and the "." and ".." components). The one rule for the installer's extraction
// and for cabx.
bool SplitRelativeName(const std::string& name, std::vector<std::string>& components);
