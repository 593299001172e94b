// What the tools print, and what they read of their environment. Text inside is UTF-8; a Windows console shows it only when it is handed
// over as characters (WriteConsoleW), while output sent to a file or a pipe stays the UTF-8
// bytes. On Linux it is always the bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#if defined(__MINGW_PRINTF_FORMAT)
#define TOOL_PRINTF_FORMAT(formatAt, firstAt) __attribute__((format(__MINGW_PRINTF_FORMAT, formatAt, firstAt)))
#elif defined(__GNUC__)
#define TOOL_PRINTF_FORMAT(formatAt, firstAt) __attribute__((format(printf, formatAt, firstAt)))
#else
#define TOOL_PRINTF_FORMAT(formatAt, firstAt)
#endif

// Writes text (UTF-8) to stream (stdout or stderr, or any file).
void WriteText(std::FILE* stream, std::string_view text);

// printf's formatting, written by WriteText.
void PrintText(std::FILE* stream, const char* format, ...) TOOL_PRINTF_FORMAT(2, 3);

// True when stream is a terminal (on Windows: a console) rather than a file or a pipe.
bool IsTerminal(std::FILE* stream);

// The value of an environment variable, as UTF-8; false when it is not set.
bool ReadEnvironmentVariable(const char* name, std::string& value);

// The system's text for the last failure of a system call (errno on Linux, GetLastError on
// Windows), for messages: "cannot create 'x': <text>".
std::string LastSystemErrorText();
