// The side-by-side folder test (see folder_test.h). A first pass reads only the file list to
// learn each entry's folder (folder_scan.h). Then every thread runs the decoder over the whole
// list, accepting the entries of the folders it has claimed: skipped entries cost nothing, since
// a folder is decoded only for an entry that is accepted, and a claimed folder is decoded by one
// thread only.
#include "tools/cabx/folder_test.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "cab/cabinet.h"
#include "cab/folder_claims.h"
#include "text/utf8.h"
#include "tools/cabx/entry_text.h"
#include "tools/cabx/file_client.h"
#include "tools/cabx/folder_scan.h"
#include "tools/cabx/md5.h"
#include "tools/console/console_text.h"
#include "tools/threads/threads.h"

namespace {

// Shared by the threads.
struct FolderTest {
    const CabinetLocation* location;
    std::FILE* out;                       // where the lines go
    cab::FolderClaims claims;             // per folder: the thread decoding it
    Mutex lock;                           // guards what follows
    std::vector<std::string> lines;       // per entry, once hashed
    std::vector<bool> done;
    size_t printed = 0;                   // entries whose lines are out
    CommandFailure failure;
    // The earliest entry at which a thread failed. Entries before it are still decoded, so that
    // every line one pass would have printed before the failure is printed; later ones are not.
    std::atomic<size_t> firstFailure{SIZE_MAX};

    explicit FolderTest(size_t folders) : claims(folders) {}
};

// Records entry `index`'s line and prints every line that is now next in order.
void Complete(FolderTest& t, size_t index, std::string line) {
    LockHold hold(t.lock);
    t.lines[index] = std::move(line);
    t.done[index] = true;
    while (t.printed < t.done.size() && t.printed < t.firstFailure && t.done[t.printed]) {
        WriteText(t.out, t.lines[t.printed]);
        t.lines[t.printed].clear();
        ++t.printed;
    }
}

// A worker keeps what it decodes in a batch and hashes the batch when it is full or the pass
// ends: then the pieces of two entries at a time are hashed side by side (Md5UpdatePair), which
// takes about the time of one. The batch is also the decoder's block buffer, so a block decoded
// into it is not copied.
// 8 MB per thread, 64 MB in all at most: larger batches pair more of the large entries, which
// would otherwise fill a batch alone.
size_t BatchCapacity(unsigned threads) {
    const size_t share = (size_t{64} << 20) / threads;
    return share < (size_t{1} << 20) ? size_t{1} << 20 : share > (size_t{8} << 20) ? size_t{8} << 20 : share;
}

// An entry whose bytes are in the batch, or whose digest is not out yet.
struct BatchedEntry {
    size_t index;       // in list order
    std::string name;
    Md5 md5;
    bool closed = false;  // all its bytes are in
};

// Bytes of the batch that belong to one entry.
struct Segment {
    size_t entry;  // in Worker::entries
    size_t offset;
    size_t size;
};

// A batch's memory. On Linux it is asked for in huge pages where the system gives them on
// request: the 4 KB pages of a fresh 8 MB batch cost more in page faults than hashing pairs saves.
uint8_t* AllocateBatch(size_t size) {
#ifdef __linux__
    constexpr size_t HugePage = size_t{2} << 20;
    const size_t rounded = (size + HugePage - 1) / HugePage * HugePage;
    void* memory = std::aligned_alloc(HugePage, rounded);
    if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);
    return static_cast<uint8_t*>(memory);
#else
    return static_cast<uint8_t*>(std::malloc(size));
#endif
}

void FreeBatch(uint8_t* batch) { std::free(batch); }

// One thread's decoder pass.
struct Worker {
    FolderTest* test;
    int id;                  // 1 and up
    size_t entry = 0;        // index of the entry being offered
    std::string entryName;   // the accepted entry being decoded
    CommandFailure refused;  // the entry's name is none: the failure to report instead
    bool decoding = false;
    bool stopped = false;    // it gave up on an entry after a failure
    size_t capacity = 0;
    std::unique_ptr<uint8_t[], void (*)(uint8_t*)> batch{nullptr, FreeBatch};
    size_t used = 0;
    std::vector<Segment> segments;
    std::vector<BatchedEntry> entries;
};

// One of the two hashing lanes: the segments it hashes, in order, and what is left of the one
// it is on.
struct Lane {
    std::vector<const Segment*> queue;
    size_t next = 0;
    size_t total = 0;
    BatchedEntry* entry = nullptr;
    const uint8_t* data = nullptr;
    size_t left = 0;

    // Moves to the next segment; false when there is none.
    bool Advance(Worker& w) {
        entry = nullptr;
        left = 0;
        if (next == queue.size()) return false;
        const Segment& s = *queue[next++];
        entry = &w.entries[s.entry];
        data = w.batch.get() + s.offset;
        left = s.size;
        return true;
    }
};

// Hashes the segments of the batch on two lanes side by side and sends the lines of the entries
// that are complete; the entry still being decoded stays for the next batch. The segments are
// dealt to the lanes largest first, each to the lane with fewer bytes, so that the lanes end
// close together. What is left on one lane after the other has ended is kept for the next
// batch, moved to its start, when it is small; else, and after the pass's last batch, it is
// hashed alone.
void HashBatch(Worker& w, bool last) {
    std::vector<const Segment*> bySize;
    for (const Segment& s : w.segments) bySize.push_back(&s);
    std::stable_sort(bySize.begin(), bySize.end(), [](const Segment* a, const Segment* b) { return a->size > b->size; });
    Lane lanes[2];
    for (const Segment* s : bySize) {
        Lane& lane = lanes[0].total <= lanes[1].total ? lanes[0] : lanes[1];
        lane.queue.push_back(s);
        lane.total += s->size;
    }
    // Within a lane, an entry's segments (there is at most one but for a copied entry's last
    // pieces) keep their order in the batch.
    for (Lane& lane : lanes) {
        std::sort(lane.queue.begin(), lane.queue.end(), [](const Segment* a, const Segment* b) { return a->offset < b->offset; });
    }
    Lane& first = lanes[0];
    Lane& second = lanes[1];
    first.Advance(w);
    second.Advance(w);
    while (first.entry != nullptr && second.entry != nullptr) {
        if (first.entry == second.entry) {  // one entry's two segments must go in order
            Lane& earlier = first.data < second.data ? first : second;
            Md5Update(earlier.entry->md5, earlier.data, earlier.left);
            earlier.left = 0;
        } else {
            Md5UpdatePair(first.entry->md5, first.data, first.left, second.entry->md5, second.data, second.left);
        }
        if (first.left == 0) first.Advance(w);
        if (second.left == 0) second.Advance(w);
    }
    Lane& rest = first.entry != nullptr ? first : second;
    const bool carry = !last && rest.entry != nullptr && rest.next == rest.queue.size() && rest.left <= w.capacity / 4;
    while (!carry && rest.entry != nullptr) {
        Md5Update(rest.entry->md5, rest.data, rest.left);
        rest.Advance(w);
    }
    std::vector<BatchedEntry> kept;
    for (BatchedEntry& e : w.entries) {
        if (e.closed && &e != rest.entry) {
            Complete(*w.test, e.index, Md5End(e.md5) + "  " + e.name + "\n");
        } else {
            if (&e == rest.entry) {
                std::memmove(w.batch.get(), rest.data, rest.left);
                w.segments = {Segment{kept.size(), 0, rest.left}};
            }
            kept.push_back(std::move(e));
        }
    }
    if (rest.entry == nullptr) w.segments.clear();
    w.used = rest.left;
    w.entries = std::move(kept);
}

// Room for a block of `size` bytes at the batch's end; the block before it is written out.
uint8_t* BatchBlockBuffer(void* context, uint32_t size) {
    Worker& w = *static_cast<Worker*>(context);
    if (w.capacity - w.used < size) HashBatch(w, false);
    return w.capacity - w.used < size ? nullptr : w.batch.get() + w.used;
}

void AddSegment(Worker& w, size_t size) {
    const size_t entry = w.entries.size() - 1;
    if (!w.segments.empty() && w.segments.back().entry == entry &&
        w.segments.back().offset + w.segments.back().size == w.used) {
        w.segments.back().size += size;
    } else {
        w.segments.push_back(Segment{entry, w.used, size});
    }
    w.used += size;
}

void BatchSink(void* context, const void* data, uint32_t size) {
    Worker& w = *static_cast<Worker*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint8_t* const batch = w.batch.get();
    if (bytes >= batch && bytes < batch + w.capacity) {
        // A piece of a block decoded into the batch: in place already, unless the decoder
        // skipped some of the block.
        if (bytes != batch + w.used) std::memmove(batch + w.used, bytes, size);
        AddSegment(w, size);
        return;
    }
    while (size > 0) {
        if (w.used == w.capacity) HashBatch(w, false);
        const size_t piece = std::min<size_t>(size, w.capacity - w.used);
        std::memcpy(batch + w.used, bytes, piece);
        AddSegment(w, piece);
        bytes += piece;
        size -= uint32_t(piece);
    }
}

int WorkerNotify(int kind, cab::Notification* n) {
    Worker& w = *static_cast<Worker*>(n->user);
    FolderTest& t = *w.test;
    switch (kind) {
    case cab::CopyFile: {
        if (w.entry++ > t.firstFailure) {  // entry w.entry - 1 is offered
            w.stopped = true;
            return -1;
        }
        // A folder the scan did not see (the list changed under us) is left to the other pass.
        if (t.claims.Claim(n->iFolder, w.id) != cab::FolderClaim::Mine) return 0;
        if (!ReadEntryText(*n, w.entryName, w.refused)) return -1;
        w.entries.push_back(BatchedEntry{w.entry - 1, w.entryName, Md5(), false});
        Md5Begin(w.entries.back().md5);
        w.decoding = true;
        return OpenOutputSink(BatchSink, &w);
    }
    case cab::CloseFileInfo: {
        w.decoding = false;
        CloseFile(n->handle);
        w.entries.back().closed = true;
        return 1;
    }
    default:
        return 0;
    }
}

void RunWorker(Worker& w) {
    FolderTest& t = *w.test;
    cab::ErrorRecord error;
    cab::Decoder* decoder = CreateFileDecoder(&error);
    int ok = 0;
    if (decoder != nullptr) {
        cab::SetBlockBuffer(decoder, BatchBlockBuffer, &w);
        ok = cab::Copy(decoder, t.location->name.c_str(), t.location->folder.c_str(), 0, WorkerNotify, nullptr, &w);
        cab::Destroy(decoder);
    }
    // The entries decoded whole get their lines, also before a failure.
    HashBatch(w, true);
    if (ok || w.stopped) return;
    // The failure at the earliest entry is the one reported, as one pass would have met it first.
    LockHold hold(t.lock);
    const size_t at = w.decoding || !w.refused.name.empty() ? w.entry - 1 : w.entry;
    if (at < t.firstFailure) {
        t.firstFailure = at;
        if (!w.refused.name.empty()) {
            t.failure = w.refused;
        } else {
            t.failure.name = cab::ErrorName(error.code);
            t.failure.sentence = cab::ErrorSentence(error.code);
            t.failure.entry = w.decoding ? w.entryName : std::string();
        }
    }
}

}  // namespace

void PrintFailure(const CommandFailure& failure) {
    std::string sentence = failure.sentence;
    if (!failure.entry.empty()) sentence += " (entry '" + ShownName(failure.entry) + "')";
    PrintText(stderr, "cabx: %s: %s\n", failure.name.c_str(), sentence.c_str());
}

bool TestFoldersSideBySide(const CabinetLocation& location, unsigned threads, std::FILE* out, int& exitStatus) {
    if (threads < 2) return false;
    FolderScan scan;
    if (!ScanFolders(location, scan)) return false;
    const size_t folders = scan.folderCount;
    if (folders < 2) return false;

    FolderTest test(folders);
    test.location = &location;
    test.out = out;
    test.lines.resize(scan.folders.size());
    test.done.resize(scan.folders.size());
    const unsigned count = threads < folders ? threads : unsigned(folders);
    std::vector<Worker> workers(count);
    ThreadGroup running;
    for (unsigned i = 0; i < count; ++i) {
        workers[i].test = &test;
        workers[i].id = int(i) + 1;
        workers[i].capacity = BatchCapacity(count);
        workers[i].batch.reset(AllocateBatch(workers[i].capacity));
        if (!workers[i].batch) return false;  // out of memory: left to the one-pass test
    }
    for (size_t i = 1; i < workers.size(); ++i) {
        Worker* worker = &workers[i];
        if (!running.Start([worker] { RunWorker(*worker); })) RunWorker(*worker);
    }
    RunWorker(workers[0]);
    running.JoinAll();
    if (test.firstFailure != SIZE_MAX) {
        std::fflush(out);
        PrintFailure(test.failure);
        exitStatus = 1;
    } else {
        exitStatus = 0;
    }
    return true;
}
