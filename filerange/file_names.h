// Files named by UTF-8 paths, on both platforms. On Linux a name is its bytes; on Windows the
// C run-time's narrow calls would read it in the ANSI code page, so these go through the wide
// calls (and lift the 260-character limit for long full paths).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// fopen's modes; null on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// open's flags and permission mode; -1 on failure.
int OpenDescriptor(const std::string& path, int flags, int permissions = 0);

bool RemoveFile(const std::string& path);

// Replaces `to` when it exists, on both platforms.
bool RenameFile(const std::string& from, const std::string& to);

// Creates one folder; false when it could not be created (errno is EEXIST when it exists).
bool CreateOneFolder(const std::string& path);

// The names in a folder ("." and ".." left out); false when it cannot be read.
bool ListFolder(const std::string& path, std::vector<std::string>& names);

bool RemoveEmptyFolder(const std::string& path);

// A folder itself, not a link to one.
bool IsPlainFolder(const std::string& path);

// A folder and everything below it (links inside removed, not followed); false when something
// is left.
bool RemoveFolderTree(const std::string& path);

// The DOS attributes a cabinet stores with a file.
constexpr uint16_t DosReadOnly = 0x01;
constexpr uint16_t DosHidden = 0x02;
constexpr uint16_t DosSystem = 0x04;
constexpr uint16_t DosArchive = 0x20;

// What the file system tells of a file or a folder (links followed).
struct FileFacts {
    bool folder = false;
    bool regular = false;  // a file that holds bytes (not a folder, device or pipe)
    uint64_t size = 0;
    int64_t modified = 0;  // seconds since 1970, UTC
    // On Windows the file's read-only, hidden, system and archive bits; elsewhere archive, and
    // read-only when the owner may not write the file.
    uint16_t dosAttributes = 0;
};

// False when nothing is there (or it cannot be looked at).
bool ReadFileFacts(const std::string& path, FileFacts& facts);

bool IsFolder(const std::string& path);

// Sets the file's modification time (seconds since 1970, UTC).
bool SetFileModified(const std::string& path, int64_t modified);

// Sets what the platform keeps of DOS attributes: read-only, hidden, system and archive on
// Windows (none of them: a normal file); elsewhere read-only alone, as a write-protected file.
bool SetDosAttributes(const std::string& path, uint16_t attributes);

// The system's folder for temporary files, without a final separator: on Windows the one the
// system names (TMP, TEMP, ...), elsewhere TMPDIR or /tmp.
std::string TemporaryFolder();
