// The hashing thread (see slice_hashing.h). It takes the data files asked for lowest first; an
// auto-reset event wakes it for each new one, and for the end. A damaged file ends its work:
// the extraction fails on it whatever the others hold.
#include "driver/slice_hashing.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdlib>

#include "filerange/file_names.h"
#include "payload/sha256.h"

namespace {

constexpr uint32_t ReadPieceBytes = 1 << 20;
constexpr int SliceOpenFlags = _O_BINARY | _O_RDONLY | _O_SEQUENTIAL;

// True when the file holds at least the slice's size in bytes and their digest is the slice's.
bool SliceIntact(const std::string& path, const Slice& slice, uint8_t* piece) {
    const int descriptor = OpenDescriptor(path, SliceOpenFlags);
    if (descriptor == -1) return false;
    Sha256 hash;
    Sha256Begin(hash);
    uint64_t left = slice.size;
    while (left > 0) {
        const uint32_t want = left < ReadPieceBytes ? uint32_t(left) : ReadPieceBytes;
        const int got = _read(descriptor, piece, want);
        if (got <= 0) break;
        Sha256Update(hash, piece, size_t(got));
        left -= uint64_t(got);
    }
    _close(descriptor);
    return left == 0 && Sha256End(hash) == slice.sha256;
}

// Hashes the files asked for until the end is announced and none is left, or one is damaged.
void HashAskedSlices(SliceHashing& hashing) {
    std::vector<bool> done(hashing.slices.size(), false);
    uint8_t* piece = static_cast<uint8_t*>(std::malloc(ReadPieceBytes));
    for (;;) {
        // Read before looking: every file asked for before the end was announced is then seen.
        const bool ending = hashing.ending.load();
        size_t next = 0;
        while (next < done.size() && (done[next] || !hashing.asked[next].load())) ++next;
        if (next < done.size()) {
            done[next] = true;
            const Slice& slice = hashing.slices[next];
            if (piece == nullptr || !SliceIntact(hashing.folder + slice.name, slice, piece)) {
                hashing.damaged = int(next);
                *hashing.failed = true;
                break;
            }
            continue;
        }
        if (ending) break;
        if (hashing.wake != nullptr) WaitForSingleObject(hashing.wake, INFINITE);
    }
    std::free(piece);
}

DWORD WINAPI HashingThread(LPVOID hashing) {
    HashAskedSlices(*static_cast<SliceHashing*>(hashing));
    return 0;
}

}  // namespace

void StartSliceHashing(SliceHashing& hashing, const std::string& folder, const std::vector<Slice>& slices,
                       std::atomic<bool>& failed) {
    hashing.folder = folder;
    hashing.slices = slices;
    hashing.failed = &failed;
    hashing.asked.reset(new std::atomic<bool>[slices.size()]);
    for (size_t i = 0; i < slices.size(); ++i) hashing.asked[i] = false;
    hashing.ending = false;
    hashing.damaged = -1;
    if (slices.empty()) return;
    hashing.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (hashing.wake != nullptr) hashing.thread = CreateThread(nullptr, 0, HashingThread, &hashing, 0, nullptr);
}

void AskSliceHash(SliceHashing& hashing, size_t slice) {
    if (hashing.asked[slice].load(std::memory_order_relaxed) || hashing.asked[slice].exchange(true)) return;
    if (hashing.wake != nullptr) SetEvent(hashing.wake);
}

int EndSliceHashing(SliceHashing& hashing) {
    hashing.ending = true;
    if (hashing.thread != nullptr) {
        SetEvent(hashing.wake);
        WaitForSingleObject(hashing.thread, INFINITE);
        CloseHandle(hashing.thread);
        hashing.thread = nullptr;
    } else if (!hashing.slices.empty()) {
        HashAskedSlices(hashing);
    }
    if (hashing.wake != nullptr) CloseHandle(hashing.wake);
    hashing.wake = nullptr;
    return hashing.damaged;
}
