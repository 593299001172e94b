// Printing for the tools (see console_text.h).
#include "tools/console/console_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "text/wide.h"
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The console behind stream, or null when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    // _get_osfhandle yields -1 when the descriptor has no handle. GetConsoleMode fails for files
    // and pipes, which is what tells them apart from a console.
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    if (handle == -1 || !GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)) return nullptr;
    return reinterpret_cast<HANDLE>(handle);
}
#endif

}  // namespace

void WriteText(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    if (HANDLE console = ConsoleOf(stream)) {
        std::fflush(stream);  // what went out through the stream before comes first
        // WriteConsoleW takes UTF-16 characters, so the UTF-8 text is converted first.
        const std::wstring characters = Wide(text);
        DWORD written = 0;
        // The loop advances by what each call reports written, in pieces of at most 8192
        // characters. A failed call or a zero count drops the rest rather than looping forever.
        for (size_t at = 0; at < characters.size(); at += written) {
            const DWORD piece = DWORD(std::min<size_t>(characters.size() - at, 8192));
            if (!WriteConsoleW(console, characters.data() + at, piece, &written, nullptr) || written == 0) return;
        }
        return;
    }
#endif
    // Files, pipes and every stream off Windows get the UTF-8 bytes unchanged.
    std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintText(std::FILE* stream, const char* format, ...) {
    char small[512];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The first vsnprintf consumes the argument list, so a copy is kept for a second pass into the
    // larger buffer.
    va_copy(again, arguments);
    // vsnprintf returns the full length the text needs, without the terminator, even when it
    // truncates. A negative result prints nothing.
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    // Example: a length of 511 fits with its terminator in the 512 bytes, while a length of 512
    // goes to a 513-byte vector.
    if (size_t(length) < sizeof small) {
        va_end(again);
        WriteText(stream, std::string_view(small, size_t(length)));
        return;
    }
    // The extra byte holds the terminator that vsnprintf writes, and only length bytes are passed
    // on.
    std::vector<char> large(size_t(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    WriteText(stream, std::string_view(large.data(), size_t(length)));
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return ConsoleOf(stream) != nullptr;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool ReadEnvironmentVariable(const char* name, std::string& value) {
#ifdef _WIN32
    const std::wstring wideName = Wide(name);
    // With a null buffer the call returns the size it needs, counting the terminator. A result of
    // 0 is taken as not set.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return false;
    std::wstring text(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), &text[0], size);
    // A successful call returns the length without the terminator. A result of size or more means
    // the value grew between the two calls, and it is then reported as not set.
    if (length == 0 || length >= size) return false;
    text.resize(length);
    value = Narrow(text);
    return true;
#else
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    value = text;
    return true;
#endif
}

std::string LastSystemErrorText() {
#ifdef _WIN32
    const DWORD code = GetLastError();
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Without a system message the text falls back to the bare code, for example "error 5".
    std::string text = length > 0 ? Narrow(std::wstring_view(buffer, length)) : "error " + std::to_string(code);
    if (buffer != nullptr) LocalFree(buffer);
    // Trailing line breaks, spaces and the final period are stripped so the text fits after a
    // colon in a message.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
#else
    // This reads errno as it stands, so nothing that may set errno can run between the failing
    // call and this one.
    return std::strerror(errno);
#endif
}
