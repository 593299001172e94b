// The files the payload is read from: the installer itself and the slices beside it, each opened
// once at start, denying writes and deletes, and kept open to the end of the run, so nobody can
// change, replace or rename them while the installer reads them. Every read goes through these
// handles (positioned reads: several passes use one handle side by side), and every byte read is
// checked against the chunk table (payload/chunk_table.h) before it is used (chunk_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload/chunk_table.h"

struct PayloadSource {
    void* handle = nullptr;  // a HANDLE, synchronous, read access alone
    std::string path;        // the file's full path, as messages name it
    int64_t offset = 0;      // where its checked bytes begin: the cabinet record's offset, or 0
    ChunkedFile chunks;      // their size and every chunk's digest
};

struct PayloadSources {
    uint32_t chunkBytes = 0;
    // [0] the cabinet record in the installer, [1 + i] slice i, as the chunk table lists them.
    std::vector<PayloadSource> files;
};

// Opens a file for reading, sharing it with readers alone: while the handle is open, no one can
// open it for writing, delete it or rename it. Null when it cannot be opened.
void* OpenHeldFile(const std::string& path);

// The file's size; false when it cannot be told.
bool HeldFileSize(void* handle, uint64_t& size);

// True when the file behind `handle` is the one this process's image was loaded from: after the
// open, since until then the running image could have been renamed and another file put under
// its name. Where the system cannot tell (no mapped file name), true.
bool IsOwnImage(void* handle);

// Reads up to count bytes at offset, from any thread; the bytes read (fewer at the end of the
// file), or -1 on an error.
int32_t ReadHeldFile(void* handle, int64_t offset, void* buffer, uint32_t count);

// Closes every handle and empties the list.
void CloseSources(PayloadSources& sources);
