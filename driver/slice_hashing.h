// The SHA-256 check of a set's data files while the passes unpack them. Passes that decode
// folders side by side read a data file's blocks out of order, each its own folders, so none of
// them can hash the file as it goes; a thread of its own does: each data file whose blocks some
// pass has begun to read is read once more from its start, sequentially, and hashed whole. It
// mostly finds the bytes in the system's cache, where the passes' reads brought them or are
// about to find them, and it runs beside the passes rather than on their way. A data file of
// which no block is read (while cfg\ is unpacked from the first cabinet) is not hashed.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "payload/slice_table.h"

struct SliceHashing {
    std::string folder;          // where the data files lie, ending with its separator
    std::vector<Slice> slices;
    std::atomic<bool>* failed = nullptr;  // set at once when a file is found damaged
    std::unique_ptr<std::atomic<bool>[]> asked;
    std::atomic<bool> ending{false};
    int damaged = -1;            // the first data file found damaged, once ended
    void* wake = nullptr;        // an event: asked, or ending
    void* thread = nullptr;
};

// Starts the thread for these data files (none: nothing to start). Without a thread (the system
// started none), the files asked for are hashed by EndSliceHashing.
void StartSliceHashing(SliceHashing& hashing, const std::string& folder, const std::vector<Slice>& slices,
                       std::atomic<bool>& failed);

// A pass began to read data file `slice`'s blocks; cheap when it was asked for before.
void AskSliceHash(SliceHashing& hashing, size_t slice);

// Once no pass reads any more: waits until every data file asked for is hashed, and returns the
// index of one that is not the file the installer was made with (its digest differs, or it
// ended early), or -1.
int EndSliceHashing(SliceHashing& hashing);
