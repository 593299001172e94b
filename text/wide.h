// The Win32 edge of the product's text: every call that takes or gives text uses the wide API,
// and these are its conversions from and to the UTF-8 the rest of the product holds. Windows
// only (wchar_t is UTF-16 there).
#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16. A text that is not valid UTF-8 is read as Windows-1252, as texts written
// before the product was Unicode are.
std::wstring Wide(std::string_view text);

// UTF-16 to UTF-8 (an unpaired surrogate half becomes U+FFFD).
std::string Narrow(std::wstring_view text);
inline std::string Narrow(const wchar_t* text) { return text ? Narrow(std::wstring_view(text)) : std::string(); }

// A path for the file API: Wide(path), and for a full path too long for the traditional limit
// of 260 characters, its full form with the "\\?\" prefix that lifts the limit (the prefix
// turns off the API's own clean-up, so separators, "." and ".." are resolved here first).
// Relative paths and short paths are handed on as they are.
std::wstring WidePath(std::string_view path);

// The full form of a path, resolved against the current folder (and a drive's own current folder
// for "C:name"); the path as it is when the system cannot resolve it.
std::string FullPath(std::string_view path);
