// Where a fuzz target keeps the file it writes for every input: in memory (/dev/shm) where the
// system has it, since a file rewritten on a disk file system is flushed on every close and
// would cost more than the code under test; otherwise /tmp. One name per process, so that
// targets running side by side do not share a file.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

inline std::string ScratchPath(const std::string& name) {
    struct stat info;
    const bool inMemory = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && access("/dev/shm", W_OK) == 0;
    return std::string(inMemory ? "/dev/shm/" : "/tmp/") + name + "_" + std::to_string(getpid());
}
