// cabx's client functions (see file_client.h). Handles index a small table of open files; the
// decoder never sees 0 (which it reads as "skip") or -1.
#include "tools/cabx/file_client.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "config/paths.h"
#include "filerange/file_names.h"
#include "filerange/file_range.h"
#include "tools/cabx/read_cache.h"
#include "tools/threads/threads.h"

namespace {

struct OpenHandle {
    bool used = false;
    std::FILE* file = nullptr;
    CachedFile reading;    // cabinets: reads go through its buffers
    RangeCursor cursor;    // the bytes the handle presents (the whole file, or the cabinet's range)
    OutputSink sink = nullptr;
    void* sinkContext = nullptr;
};

// The open files of every decoder in the process: `cabx test` runs one decoder per thread. A
// handle never leaves the thread that opened it, so only finding, adding and freeing a slot
// takes the lock; a slot stays where it is as the table grows (a deque), and its owner uses it
// outside the lock.
// Not one table per thread: with mingw-w64's GCC, a thread_local object that has a destructor
// may be destroyed after the thread's TLS memory was released (both happen as the thread ends,
// in no fixed order). Its destructor then frees garbage, and one `cabx.exe test` in several
// crashed as its threads ended.
struct HandleTable {
    Mutex lock;
    std::deque<OpenHandle> slots;
};
HandleTable handles;
std::string rangePath;
FileRange registeredRange;

int AddHandle(const OpenHandle& h) {
    LockHold hold(handles.lock);
    for (size_t i = 0; i < handles.slots.size(); ++i) {
        if (!handles.slots[i].used) {
            handles.slots[i] = h;
            handles.slots[i].used = true;
            return static_cast<int>(i) + 1;
        }
    }
    handles.slots.push_back(h);
    handles.slots.back().used = true;
    return static_cast<int>(handles.slots.size());
}

OpenHandle* Find(int handle) {
    LockHold hold(handles.lock);
    if (handle < 1 || handle > static_cast<int>(handles.slots.size())) return nullptr;
    OpenHandle& h = handles.slots[handle - 1];
    return h.used ? &h : nullptr;
}

// Empties a slot of the calling thread's for the next AddHandle.
void FreeHandle(OpenHandle& h) {
    OpenHandle empty;
    LockHold hold(handles.lock);
    std::swap(h, empty);
}

// The name as written, or else a file of its folder whose name matches without regard to case
// (Windows' own file names already match so).
std::FILE* OpenForReading(const std::string& path) {
    std::FILE* file = OpenFile(path, "rb");
#ifndef _WIN32
    if (file != nullptr) return file;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> names;
    if (ListFolder(folder, names)) {
        for (const std::string& found : names) {
            if (UpperCase(found) == UpperCase(name)) return OpenFile(folder + "/" + found, "rb");
        }
    }
#endif
    return file;
}

void* Alloc(uint32_t size) { return std::malloc(size); }
void Free(void* memory) { std::free(memory); }

int Open(const char* name, int /*flags*/, int /*mode*/) {
    OpenHandle h;
    h.file = OpenForReading(name);
    if (h.file == nullptr) return -1;
    if (!rangePath.empty() && rangePath == name) h.cursor.range = registeredRange;
    h.reading.file = h.file;
    return AddHandle(h);
}

int32_t Read(int handle, void* buffer, uint32_t count) {
    OpenHandle* h = Find(handle);
    if (h == nullptr || h->sink != nullptr) return -1;
    count = RangeReadCount(h->cursor, count);
    const size_t got = count == 0 ? 0 : ReadCachedAt(h->reading, RangeFileOffset(h->cursor), buffer, count);
    h->cursor.position += static_cast<int64_t>(got);
    return static_cast<int32_t>(got);
}

int32_t Write(int handle, const void* buffer, uint32_t count) {
    OpenHandle* h = Find(handle);
    if (h == nullptr) return -1;
    if (h->sink != nullptr) {
        h->sink(h->sinkContext, buffer, count);
        return static_cast<int32_t>(count);
    }
    return static_cast<int32_t>(std::fwrite(buffer, 1, count, h->file));
}

int32_t Seek(int handle, int32_t offset, int origin) {
    OpenHandle* h = Find(handle);
    if (h == nullptr || h->sink != nullptr) return -1;
    const int64_t target = origin == cab::SeekFromStart ? offset : h->cursor.position + offset;
    return RangeSeek(h->cursor, target) ? static_cast<int32_t>(target) : -1;
}

}  // namespace

void RegisterCabinetRange(const std::string& path, int64_t offset, int64_t length) {
    rangePath = path;
    registeredRange = FileRange{offset, length};
}

int OpenOutputFile(const std::string& path, bool append) {
    OpenHandle h;
    h.file = OpenFile(path, append ? "ab" : "wb");
    return h.file == nullptr ? -1 : AddHandle(h);
}

int OpenOutputSink(OutputSink sink, void* context) {
    OpenHandle h;
    h.sink = sink;
    h.sinkContext = context;
    return AddHandle(h);
}

int CloseFile(int handle) {
    OpenHandle* h = Find(handle);
    if (h == nullptr) return -1;
    const int result = h->file != nullptr ? std::fclose(h->file) : 0;
    FreeHandle(*h);
    return result == 0 ? 0 : -1;
}

cab::Decoder* CreateFileDecoder(cab::ErrorRecord* error) {
    return cab::Create(Alloc, Free, Open, Read, Write, CloseFile, Seek, 1, error);
}
