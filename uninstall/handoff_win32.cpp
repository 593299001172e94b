// The hand-off between the first process and its copy.
#include "uninstall/handoff_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "config/paths.h"
#include "safety/folder_rights.h"
#include "safety/fresh_folder_win32.h"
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

// The prefix of the copy's folder in TMP, and the copy's name in it.
constexpr char CopyFolderPrefix[] = "zel-uninstall-";
constexpr char CopyName[] = "\\uninstall.exe";

// A fresh folder for the copy in TMP, with rights for administrators and SYSTEM alone: no other
// user can put a program of theirs where the copy is started from, before or after the copy.
bool MakeCopyFolder(std::string& folder) {
    wchar_t temporary[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) return false;
    std::string tried;
    return CreateFreshFolder(Narrow(std::wstring_view(temporary, length)), CopyFolderPrefix, AdministratorsOnlyRights,
                             folder, tried);
}

// The system's rename of an open file, through the handle itself (the call behind MoveFile,
// which takes names only): looked up at run time, as the program's oldest systems have no
// documented form of it.
struct RenameInformation {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
};
struct StatusBlock {
    union {
        LONG Status;
        PVOID Pointer;
    };
    ULONG_PTR Information;
};
using SetInformationFile = LONG(WINAPI*)(HANDLE, StatusBlock*, PVOID, ULONG, int);
constexpr int FileRenameInformationClass = 10;

bool RenameOpenFile(HANDLE file, const std::string& newPath) {
    auto setInformation = reinterpret_cast<SetInformationFile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetInformationFile")));
    if (!setInformation) return false;
    // The system's own form of a full path: "\??\C:\...".
    std::wstring target = Wide(newPath);
    if (target.rfind(L"\\\\?\\", 0) == 0) target = target.substr(4);
    target = L"\\??\\" + target;
    std::vector<unsigned char> buffer(sizeof(RenameInformation) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<RenameInformation*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<ULONG>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    StatusBlock status = {};
    return setInformation(file, &status, rename, static_cast<ULONG>(buffer.size()), FileRenameInformationClass) >= 0;
}

}  // namespace

bool HandOffToCopy(const UninstallArguments& arguments, const std::string& program, int& exitCode) {
    std::string folder;
    if (!MakeCopyFolder(folder)) return false;
    std::string copy = folder + CopyName;
    if (!CopyFileW(WidePath(program).c_str(), WidePath(copy).c_str(), TRUE)) {
        RemoveDirectoryW(WidePath(folder).c_str());
        return false;
    }
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    // Held open until the copy ends: then the system removes the copy's file. The copy moves it
    // out of its folder through this handle so that the folder can go first (LeaveCopyFolder).
    HandleHolder copyFile(CreateFileW(WidePath(copy).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      &inherited, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!copyFile.handle) {
        DeleteFileW(WidePath(copy).c_str());
        RemoveDirectoryW(WidePath(folder).c_str());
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
    handed.copyFile = reinterpret_cast<uintptr_t>(copyFile.handle);
    handed.firstProgram = program;
    std::string commandLine = HandoffCommandLine(copy, handed);
    std::wstring wideCommandLine = Wide(commandLine);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // The copy works from its folder, so that no folder it removes is its current folder.
    if (!CreateProcessW(WidePath(copy).c_str(), &wideCommandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        WidePath(folder).c_str(), &startup, &started)) {
        CloseHandle(copyFile.handle);  // the copy's file goes, then its folder
        copyFile.handle = nullptr;
        RemoveDirectoryW(WidePath(folder).c_str());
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

void LeaveCopyFolder(const UninstallArguments& arguments) {
    HANDLE file = reinterpret_cast<HANDLE>(arguments.copyFile);
    std::wstring program(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &program[0], static_cast<DWORD>(program.size()));
    if (!file || length == 0 || length >= program.size()) return;
    program.resize(length);
    std::string folder = DirectoryPart(Narrow(program));
    // Beside the folder, in TMP, under the folder's own unguessable name: the running program's
    // file may be renamed though not removed, and the handle removes it under its new name.
    if (RenameOpenFile(file, folder + ".exe")) {
        // The copy was started in its folder; a process's current folder cannot be removed.
        SetCurrentDirectoryW(WidePath(DirectoryPart(folder) + "\\").c_str());
        RemoveDirectoryW(WidePath(folder).c_str());
    } else {
        // The folder is only the copy's: it goes at the restart, with the copy's file long gone.
        MoveFileExW(WidePath(folder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}
