// Fuzz target: the cabinet reader driven through the real client functions over an in-memory
// file. The input is the cabinet; it sits at the very end of an allocation of exactly its size,
// so any read past its end faults under ASan. Every entry is extracted (its bytes counted, not
// kept), whatever its folder's method: stored, MSZIP, Quantum or LZX.
// Property: no crash, no read outside a buffer, no hang (libFuzzer's -timeout), a failed Copy
// always sets the error record, and every open of the cabinet is closed by the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sanitizer/asan_interface.h>

#include "cab/cabinet.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;
uint64_t g_written = 0;

// Output an input may cause: a few bytes of a cabinet can ask for gigabytes of decoded data, and
// what decoding more of the same would reach, the fuzzer reaches with a smaller input sooner.
// Past it, writes fail, as a full disk would make them.
constexpr uint64_t OutputBudget = 1 << 20;

constexpr int OutputHandle = 4;

// Each open of the cabinet is a handle of its own with its own position, as a file opened twice
// is: the decoder reads the file list through one and the blocks through the other. With one
// position shared, the list went on wherever the blocks had left off, and a cabinet of a few
// hundred bytes read the same entries again and again, each starting its folder over.
constexpr int FirstCabinetHandle = 8;
struct CabinetOpen {
    bool open = false;
    size_t position = 0;
};
constexpr size_t MaxCabinetOpens = 4;  // the decoder has two open at once
CabinetOpen g_opens[MaxCabinetOpens];

CabinetOpen* OpenOf(int handle) {
    size_t index = static_cast<size_t>(handle - FirstCabinetHandle);
    if (handle < FirstCabinetHandle || index >= MaxCabinetOpens || !g_opens[index].open) return nullptr;
    return &g_opens[index];
}

// Large blocks (the decoders' windows, up to 2 MB) are kept from input to input instead of
// going back to the allocator, which maps them anew and has every page faulted in again: that
// was most of an input's time. A request takes the smallest free kept block that holds it; when
// none does, a free one too small is replaced by one of the size asked, so the kept blocks grow
// to the sizes inputs ask for. Only the bytes asked for are usable: the rest of a block and a
// block that waits are poisoned, so an overrun or a use after free still faults under ASan. A
// block's contents are whatever the last input left, which the decoder must not rely on (its
// windows read as zeros where nothing was written).
struct KeptBlock {
    void* memory = nullptr;
    uint32_t capacity = 0;
    bool inUse = false;
};
constexpr uint32_t KeptBlockSize = 2 * 1024;
KeptBlock g_kept[16];

void* Alloc(uint32_t size) {
    if (size < KeptBlockSize) return std::malloc(size);
    KeptBlock* best = nullptr;
    KeptBlock* spare = nullptr;  // free, but empty or too small
    for (KeptBlock& block : g_kept) {
        if (block.inUse) continue;
        if (block.memory != nullptr && block.capacity >= size) {
            if (best == nullptr || block.capacity < best->capacity) best = &block;
        } else if (spare == nullptr || block.memory == nullptr) {
            spare = &block;
        }
    }
    if (best == nullptr && spare != nullptr) {
        std::free(spare->memory);
        spare->memory = std::malloc(size);
        spare->capacity = spare->memory != nullptr ? size : 0;
        if (spare->memory != nullptr) best = spare;
    }
    if (best == nullptr) return std::malloc(size);  // more large blocks at once than are kept
    best->inUse = true;
    ASAN_POISON_MEMORY_REGION(best->memory, best->capacity);
    ASAN_UNPOISON_MEMORY_REGION(best->memory, size);
    return best->memory;
}

void Free(void* memory) {
    for (KeptBlock& block : g_kept) {
        if (block.memory == memory && memory != nullptr) {
            block.inUse = false;
            ASAN_POISON_MEMORY_REGION(block.memory, block.capacity);
            return;
        }
    }
    std::free(memory);
}

int Open(const char* name, int, int) {
    if (std::strcmp(name, "fuzz.cab") != 0) return -1;
    for (size_t i = 0; i < MaxCabinetOpens; ++i) {
        if (g_opens[i].open) continue;
        g_opens[i] = {true, 0};
        return FirstCabinetHandle + static_cast<int>(i);
    }
    return -1;  // more opens at once than the decoder makes
}

int32_t Read(int handle, void* buffer, uint32_t count) {
    CabinetOpen* file = OpenOf(handle);
    if (!file) return -1;
    size_t left = file->position < g_size ? g_size - file->position : 0;
    size_t take = count < left ? count : left;
    std::memcpy(buffer, g_data + file->position, take);
    file->position += take;
    return static_cast<int32_t>(take);
}

int32_t Write(int handle, const void*, uint32_t count) {
    if (handle != OutputHandle) __builtin_trap();  // the decoder writes only to handles we gave it
    if (g_written + count > OutputBudget) return -1;
    g_written += count;
    return static_cast<int32_t>(count);
}

int Close(int handle) {
    if (CabinetOpen* file = OpenOf(handle)) file->open = false;
    return 0;
}

int32_t Seek(int handle, int32_t offset, int origin) {
    CabinetOpen* file = OpenOf(handle);
    if (!file) return -1;
    int64_t target = origin == cab::SeekFromStart ? offset : static_cast<int64_t>(file->position) + offset;
    if (target < 0) return -1;
    file->position = static_cast<size_t>(target);
    return static_cast<int32_t>(target);
}

int Notify(int kind, cab::Notification*) {
    switch (kind) {
        case cab::CopyFile: return OutputHandle;
        case cab::CloseFileInfo: return 1;
        case cab::NextCabinet: return -1;  // a single cabinet: no other part of a set exists
        default: return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    g_data = copy;
    g_size = size;
    for (CabinetOpen& file : g_opens) file = CabinetOpen();
    g_written = 0;
    cab::ErrorRecord error;
    cab::Decoder* decoder = cab::Create(Alloc, Free, Open, Read, Write, Close, Seek, 1, &error);
    if (decoder) {
        int ok = cab::Copy(decoder, "fuzz.cab", "", 0, Notify, nullptr, nullptr);
        if (!ok && !error.raised) __builtin_trap();
        cab::Destroy(decoder);
        for (const CabinetOpen& file : g_opens) {
            if (file.open) __builtin_trap();  // every open of the cabinet is closed again
        }
    }
    std::free(copy);
    return 0;
}
