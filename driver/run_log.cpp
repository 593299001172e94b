// The run log (see run_log.h). Each line is written through to the file at once, so that a run
// that ends abruptly (the DirectX gate ends the process) still leaves every line before it.
#include "driver/run_log.h"

#include <windows.h>

#include "config/paths.h"
#include "text/wide.h"

namespace {

HANDLE LogFile = INVALID_HANDLE_VALUE;
CRITICAL_SECTION LogLock;

}  // namespace

bool OpenRunLog(const std::string& path) {
    LogFile = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (LogFile == INVALID_HANDLE_VALUE) return false;
    InitializeCriticalSection(&LogLock);
    return true;
}

void RunLog(const std::string& text) {
    if (LogFile == INVALID_HANDLE_VALUE) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string line = TwoDigits(now.wHour) + ":" + TwoDigits(now.wMinute) + ":" + TwoDigits(now.wSecond) + " " +
                             text + "\r\n";
    EnterCriticalSection(&LogLock);
    DWORD written = 0;
    WriteFile(LogFile, line.data(), DWORD(line.size()), &written, nullptr);
    LeaveCriticalSection(&LogLock);
}

void CloseRunLog(int exitCode) {
    if (LogFile == INVALID_HANDLE_VALUE) return;
    RunLog("Exit code " + std::to_string(exitCode));
    EnterCriticalSection(&LogLock);
    CloseHandle(LogFile);
    LogFile = INVALID_HANDLE_VALUE;
    LeaveCriticalSection(&LogLock);
}
