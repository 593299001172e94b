// The file layer over CreateFileW and the native calls behind DeleteFile.
//
// Every open passes FILE_FLAG_OPEN_REPARSE_POINT, so that a junction or symbolic link at the end
// of a path is opened as itself, and FILE_FLAG_BACKUP_SEMANTICS, which folders need. Deleting
// and setting attributes go through NtSetInformationFile, which every Windows NT has (the
// FileDispositionInfo of SetFileInformationByHandle is Vista's), so that no path is looked up
// a second time. GetFinalPathNameByHandleW is Vista's too: Windows XP has no symbolic links, and
// there the walks judge each entry by what it is (a junction is a reparse point).
#include "safety/file_layer_win32.h"

#include "safety/folder_security_win32.h"
#include "text/wide.h"

namespace {

using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

// The native call's own records, as ntdll takes them.
struct StatusBlock {
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
struct DispositionRecord {
    BOOLEAN deleteFile;
};
struct BasicRecord {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;  // 0: unchanged
    ULONG attributes;                                                       // 0: unchanged
};
constexpr ULONG FileBasicInformationClass = 4;
constexpr ULONG FileDispositionInformationClass = 13;
using SetInformationFunction = LONG(NTAPI*)(HANDLE, StatusBlock*, void*, ULONG, ULONG);
using StatusToErrorFunction = ULONG(NTAPI*)(LONG);

FARPROC Lookup(const wchar_t* module, const char* name) {
    HMODULE loaded = GetModuleHandleW(module);
    return loaded ? GetProcAddress(loaded, name) : nullptr;
}

// Looked up once before the program starts (a local static would bring the run-time's thread
// library in for its guard, and with it ANSI calls of its own).
const FinalPathFunction FinalPathByHandle =
    reinterpret_cast<FinalPathFunction>(reinterpret_cast<void*>(Lookup(L"kernel32.dll", "GetFinalPathNameByHandleW")));
const SetInformationFunction SetInformationFile =
    reinterpret_cast<SetInformationFunction>(reinterpret_cast<void*>(Lookup(L"ntdll.dll", "NtSetInformationFile")));
const StatusToErrorFunction StatusToError =
    reinterpret_cast<StatusToErrorFunction>(reinterpret_cast<void*>(Lookup(L"ntdll.dll", "RtlNtStatusToDosError")));

constexpr DWORD NoFollow = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A native call's result as the Win32 calls give theirs: true, or false with GetLastError set.
bool SetInformation(HANDLE handle, void* record, ULONG size, ULONG informationClass) {
    if (!SetInformationFile) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return false;
    }
    StatusBlock status = {};
    LONG result = SetInformationFile(handle, &status, record, size, informationClass);
    if (result >= 0) return true;
    SetLastError(StatusToError ? StatusToError(result) : ERROR_ACCESS_DENIED);
    return false;
}

FileHandle FromSystem(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? NoFileHandle : reinterpret_cast<FileHandle>(handle);
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
bool IsExisting(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

class SystemLayer final : public FileLayer {
public:
    OpenedEntry Open(const std::string& path, OpenPurpose purpose) override {
        DWORD access = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
        DWORD share = ShareAll;
        DWORD flags = NoFollow;
        switch (purpose) {
            case OpenPurpose::HoldFolder:
                // No FILE_SHARE_DELETE: while it is held, nobody renames or deletes it.
                access |= FILE_LIST_DIRECTORY | FILE_TRAVERSE | READ_CONTROL;  // READ_CONTROL: its rights are judged
                share = FILE_SHARE_READ | FILE_SHARE_WRITE;
                break;
            case OpenPurpose::Look: break;
            case OpenPurpose::Remove: access |= DELETE | FILE_WRITE_ATTRIBUTES; break;
            case OpenPurpose::Append:
                access |= FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES;
                share = FILE_SHARE_READ;
                flags |= FILE_FLAG_SEQUENTIAL_SCAN;
                break;
        }
        OpenedEntry opened;
        opened.handle = FromSystem(CreateFileW(WidePath(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
        opened.missing = opened.handle == NoFileHandle && IsMissing(GetLastError());
        return opened;
    }

    bool Facts(FileHandle handle, EntryFacts& facts) override {
        BY_HANDLE_FILE_INFORMATION information;
        if (!GetFileInformationByHandle(SystemHandle(handle), &information)) return false;
        // Every reparse point counts as a link: none is entered or written through.
        if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            facts.kind = EntryKind::Link;
        } else {
            facts.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::File;
        }
        facts.hardLinks = information.nNumberOfLinks;
        return true;
    }

    std::string FinalPath(FileHandle handle) override {
        if (!FinalPathByHandle) return std::string();
        std::wstring buffer(32768, L'\0');  // the longest path the system has
        DWORD length = FinalPathByHandle(SystemHandle(handle), &buffer[0], DWORD(buffer.size()), 0);
        if (length == 0 || length >= buffer.size()) return std::string();
        buffer.resize(length);
        return WithoutLongPathPrefix(Narrow(buffer));
    }

    FileHandle MakeFolder(const std::string& path, const char* rights, bool& alreadyExists) override {
        alreadyExists = false;
        bool made = rights ? CreateFolderWithRights(path, rights) : CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
        if (!made) {
            alreadyExists = IsExisting(GetLastError());
            return NoFileHandle;
        }
        // Opened as any folder is, and judged by the walk: a link put in its place at once is
        // found as a link.
        return Open(path, OpenPurpose::HoldFolder).handle;
    }

    FileHandle MakeFile(const std::string& path, bool& alreadyExists) override {
        HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | NoFollow,
                                    nullptr);
        alreadyExists = handle == INVALID_HANDLE_VALUE && IsExisting(GetLastError());
        return FromSystem(handle);
    }

    bool Delete(FileHandle handle) override {
        BY_HANDLE_FILE_INFORMATION information;
        if (GetFileInformationByHandle(SystemHandle(handle), &information) &&
            (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
            SetAttributesThroughHandle(SystemHandle(handle), information.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
        }
        DispositionRecord disposition = {TRUE};
        return SetInformation(SystemHandle(handle), &disposition, sizeof disposition, FileDispositionInformationClass);
    }

    bool List(const std::string& folder, std::vector<std::string>& names) override {
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return false;
        do {
            std::string name = Narrow(entry.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return true;
    }

    void Close(FileHandle handle) override { CloseHandle(SystemHandle(handle)); }
};

SystemLayer TheSystemLayer;

}  // namespace

FileLayer& SystemFileLayer() { return TheSystemLayer; }

std::string WithoutLongPathPrefix(const std::string& path) {
    if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\" + path.substr(7);
    if (path.compare(0, 4, "\\\\?\\") == 0) return path.substr(4);
    return path;
}

bool SetAttributesThroughHandle(HANDLE handle, DWORD attributes) {
    BasicRecord basic = {};
    basic.attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    return SetInformation(handle, &basic, sizeof basic, FileBasicInformationClass);
}
