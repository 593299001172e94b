// Files named by UTF-8 paths, on both platforms. On Linux a name is its bytes; on Windows the
// C run-time's narrow calls would read it in the ANSI code page, so these go through the wide
// calls (and lift the 260-character limit for long full paths).
#pragma once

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
