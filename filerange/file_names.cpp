// File calls by UTF-8 path: the wide C run-time calls on Windows, the plain ones elsewhere.
#include "filerange/file_names.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <sys/utime.h>
#include <windows.h>

#include "text/wide.h"
#else
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#endif

#ifdef _WIN32

// Gives file-system calls that take UTF-8 paths. On Windows each call turns the path into a wide
// string with WidePath and uses the wide C run-time or Win32 call. Elsewhere the path goes
// unchanged to the POSIX call. Both halves define the same functions with the same success
// results, so callers never branch on the platform. IsFolder and RemoveFolderTree are shared by
// both and are built only from the per-platform calls above them.
std::FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(WidePath(path).c_str(), Wide(mode).c_str());
}

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    return _wopen(WidePath(path).c_str(), flags, permissions);
}

bool RemoveFile(const std::string& path) { return _wremove(WidePath(path).c_str()) == 0; }

// The target's removal result is ignored, so a missing `to` is no error. If the rename then fails,
// the old `to` is already gone.
bool RenameFile(const std::string& from, const std::string& to) {
    _wremove(WidePath(to).c_str());  // _wrename does not replace a file
    return _wrename(WidePath(from).c_str(), WidePath(to).c_str()) == 0;
}

bool CreateOneFolder(const std::string& path) { return _wmkdir(WidePath(path).c_str()) == 0; }

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    _wfinddata64_t found;
    // The pattern matches every entry. The first entry is written into `found` at once, which is
    // why the loop below is a do-while.
    const intptr_t search = _wfindfirst64(WidePath(path + "\\*").c_str(), &found);
    if (search == -1) return false;
    do {
        const std::string name = Narrow(found.name);
        if (name != "." && name != "..") names.push_back(name);
    } while (_wfindnext64(search, &found) == 0);
    _findclose(search);
    return true;
}

bool RemoveEmptyFolder(const std::string& path) { return _wrmdir(WidePath(path).c_str()) == 0; }

namespace {

// FILETIME counts 100-nanosecond steps since 1601.
constexpr int64_t FileTimeOf1970 = 116444736000000000;

}  // namespace

// A folder that is a reparse point (a link or junction) is not plain, so RemoveFolderTree removes
// it as an entry rather than going into it.
bool IsPlainFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool ReadFileFacts(const std::string& path, FileFacts& facts) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return false;
    facts.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Anything that is not a folder counts as regular here, devices included.
    facts.regular = !facts.folder;
    facts.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const int64_t written = int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                    data.ftLastWriteTime.dwLowDateTime);
    // Shifts from 1601 to 1970, then turns 100-nanosecond steps into seconds. For example,
    // 116444736050000000 becomes 50000000 / 10000000 = 5. The division truncates toward zero.
    facts.modified = (written - FileTimeOf1970) / 10000000;
    // Only the four DOS bits are kept, so bits such as FILE_ATTRIBUTE_DIRECTORY are dropped.
    facts.dosAttributes = uint16_t(data.dwFileAttributes & (DosReadOnly | DosHidden | DosSystem | DosArchive));
    return true;
}

bool SetFileModified(const std::string& path, int64_t modified) {
    __utimbuf64 times = {modified, modified};
    return _wutime64(WidePath(path).c_str(), &times) == 0;
}

bool SetDosAttributes(const std::string& path, uint16_t attributes) {
    const DWORD kept = attributes & (DosReadOnly | DosHidden | DosSystem | DosArchive);
    // Windows takes FILE_ATTRIBUTE_NORMAL, not zero, to clear every attribute.
    return SetFileAttributesW(WidePath(path).c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL) != 0;
}

std::string TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    // The result is the length without the terminator, or the size needed when the path did not
    // fit. Zero or anything over MAX_PATH falls back to ".".
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return ".";
    // Final separators are trimmed but at least one character stays. For example, "C:\Temp\"
    // becomes "C:\Temp", and "/" stays "/".
    std::string text = Narrow(std::wstring_view(folder, length));
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
}

#else

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    return open(path.c_str(), flags, permissions);
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateOneFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* folder = opendir(path.c_str());
    if (!folder) return false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    return true;
}

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool IsPlainFolder(const std::string& path) {
    struct stat info;
    // lstat does not follow a link, so a link to a folder is not a plain folder.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadFileFacts(const std::string& path, FileFacts& facts) {
    struct stat info;
    // stat follows links, unlike IsPlainFolder.
    if (stat(path.c_str(), &info) != 0) return false;
    facts.folder = S_ISDIR(info.st_mode);
    facts.regular = S_ISREG(info.st_mode);
    facts.size = uint64_t(info.st_size);
    facts.modified = int64_t(info.st_mtime);
    // Archive is always reported. Read-only comes only from the owner's write bit.
    facts.dosAttributes = DosArchive;
    if ((info.st_mode & S_IWUSR) == 0) facts.dosAttributes |= DosReadOnly;
    return true;
}

bool SetFileModified(const std::string& path, int64_t modified) {
    struct utimbuf times = {time_t(modified), time_t(modified)};
    return utime(path.c_str(), &times) == 0;
}

bool SetDosAttributes(const std::string& path, uint16_t attributes) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Read-only clears the write bits of owner, group and others. Otherwise only the owner's write
    // bit is added back.
    const mode_t mode = (attributes & DosReadOnly) ? info.st_mode & ~writable : info.st_mode | S_IWUSR;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits
    // that st_mode carries.
    return chmod(path.c_str(), mode & 07777) == 0;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string text = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

#endif

bool IsFolder(const std::string& path) {
    FileFacts facts;
    return ReadFileFacts(path, facts) && facts.folder;
}

// A failure does not stop the walk: every entry is still tried, and the result is false if
// anything failed. A folder that cannot be listed is still passed to RemoveEmptyFolder. Names are
// joined with "/" on both platforms.
bool RemoveFolderTree(const std::string& path) {
    std::vector<std::string> names;
    bool removed = true;
    if (ListFolder(path, names)) {
        for (const std::string& name : names) {
            const std::string inside = path + "/" + name;
            // The removal comes before `&& removed`, so it runs even after an earlier failure.
            removed = (IsPlainFolder(inside) ? RemoveFolderTree(inside) : RemoveFile(inside)) && removed;
        }
    }
    return RemoveEmptyFolder(path) && removed;
}
