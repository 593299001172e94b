// The hand-off between the first process and its copy.
#include "uninstall/handoff_win32.h"

#include <windows.h>

#include "text/wide.h"

namespace {

// An open handle, closed when it goes out of scope.
struct HandleHolder {
    HANDLE handle = nullptr;
    HandleHolder() = default;
    explicit HandleHolder(HANDLE opened) : handle(opened == INVALID_HANDLE_VALUE ? nullptr : opened) {}
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;
    ~HandleHolder() {
        if (handle) CloseHandle(handle);
    }
};

// A file name for the copy in TMP that no other uninstaller uses at the same time.
std::string CopyPath() {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return std::string();
    return Narrow(std::wstring_view(folder, length)) + "zel-uninstall-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount()) + ".exe";
}

}  // namespace

bool HandOffToCopy(const UninstallArguments& arguments, const std::string& program, int& exitCode) {
    std::string copy = CopyPath();
    if (copy.empty() || !CopyFileW(WidePath(program).c_str(), WidePath(copy).c_str(), TRUE)) return false;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    // Held open until the copy ends: then the system removes the copy's file.
    HandleHolder copyFile(CreateFileW(WidePath(copy).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                      OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!copyFile.handle) {
        DeleteFileW(WidePath(copy).c_str());
        return false;
    }
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return false;
    HandleHolder resultRead(readEnd), resultWrite(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE self = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0)) {
        return false;
    }
    HandleHolder selfForCopy(self);

    UninstallArguments handed = arguments;
    handed.firstProcess = reinterpret_cast<uintptr_t>(self);
    handed.resultPipe = reinterpret_cast<uintptr_t>(writeEnd);
    handed.firstProgram = program;
    std::string commandLine = HandoffCommandLine(copy, handed);
    std::string folder = copy.substr(0, copy.find_last_of('\\') + 1);
    std::wstring wideCommandLine = Wide(commandLine);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // The copy works from TMP, so that no folder it removes is its current folder.
    if (!CreateProcessW(Wide(copy).c_str(), &wideCommandLine[0], nullptr, nullptr, TRUE, 0, nullptr, Wide(folder).c_str(),
                        &startup, &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    HandleHolder copyProcess(started.hProcess);
    // Only the copy holds these now: a copy that dies breaks the pipe, and its file goes with it.
    CloseHandle(resultWrite.handle);
    resultWrite.handle = nullptr;
    CloseHandle(copyFile.handle);
    copyFile.handle = nullptr;

    int result = 0;
    DWORD got = 0;
    if (ReadFile(resultRead.handle, &result, sizeof result, &got, nullptr) && got == sizeof result) {
        exitCode = result;
        return true;
    }
    // The copy ended without a result: its own exit code tells why.
    DWORD code = 0;
    WaitForSingleObject(copyProcess.handle, INFINITE);
    exitCode = GetExitCodeProcess(copyProcess.handle, &code) ? static_cast<int>(code) : 1;
    return true;
}

bool ReportToFirstProcess(const UninstallArguments& arguments, int exitCode, unsigned long timeoutMs) {
    HANDLE pipe = reinterpret_cast<HANDLE>(arguments.resultPipe);
    DWORD written = 0;
    WriteFile(pipe, &exitCode, sizeof exitCode, &written, nullptr);
    CloseHandle(pipe);
    HANDLE first = reinterpret_cast<HANDLE>(arguments.firstProcess);
    bool ended = WaitForSingleObject(first, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(first);
    return ended;
}
