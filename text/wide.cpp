// UTF-8 and UTF-16 at the Win32 edge; long paths for the file API.
#include "text/wide.h"

#include <windows.h>

#include "text/utf8.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide API's text is UTF-16");

std::wstring Wide(std::string_view text) {
    std::u16string utf16;
    // Utf8ToUtf16 clears out first, so units from the failed attempt do not remain.
    // Windows1252ToUtf8 always yields valid UTF-8, so this second call succeeds.
    if (!Utf8ToUtf16(text, utf16)) Utf8ToUtf16(Windows1252ToUtf8(text), utf16);
    return std::wstring(reinterpret_cast<const wchar_t*>(utf16.data()), utf16.size());
}

std::string Narrow(std::wstring_view text) {
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

namespace {

// CreateDirectoryW's limit (MAX_PATH less room for an 8.3 name) is the lowest of the file API.
constexpr size_t LongestPlainPath = MAX_PATH - 12;

bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
                     (path[1] == L'\\' || path[1] == L'/');
    return drive || unc;
}

}  // namespace

std::string FullPath(std::string_view path) {
    const std::wstring wide = Wide(path);
    // Asked with no buffer, the call gives the size including the terminating null. Filled, it
    // gives the length without it.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::string(path);
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    // A length of at least needed means the buffer became too small between the two calls, so the
    // path is returned as given.
    if (length == 0 || length >= needed) return std::string(path);
    full.resize(length);
    return Narrow(full);
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Wide(path);
    if (wide.size() < LongestPlainPath || !IsFullPath(wide) || wide.rfind(L"\\\\?\\", 0) == 0) {
        return wide;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    // The UNC path \\server\share\x becomes \\?\UNC\server\share\x.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
