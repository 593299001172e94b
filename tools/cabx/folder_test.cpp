// The side-by-side folder test (see folder_test.h). A first pass reads only the file list to
// learn each entry's folder. Then every thread runs the decoder over the whole list, accepting
// the entries of the folders it has claimed: skipped entries cost nothing, since a folder is
// decoded only for an entry that is accepted, and a claimed folder is decoded by one thread only.
#include "tools/cabx/folder_test.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "cab/cab_format.h"
#include "cab/cabinet.h"
#include "tools/cabx/file_client.h"
#include "tools/cabx/md5.h"

namespace {

constexpr int Unclaimed = -1;

// What the list pass learns.
struct ListScan {
    std::vector<uint16_t> folders;  // each entry's folder, in list order
    bool ofASet = false;            // the cabinet names a next or a previous one
};

int ScanNotify(int kind, cab::Notification* n) {
    ListScan& scan = *static_cast<ListScan*>(n->user);
    switch (kind) {
    case cab::CabinetInfo:
        if (n->str1 != nullptr && n->str1[0] != '\0') scan.ofASet = true;
        return 0;
    case cab::PartialFile:
        scan.ofASet = true;
        return 0;
    case cab::CopyFile:
        scan.folders.push_back(n->iFolder);
        return 0;  // skipped: nothing is decoded
    default:
        return 0;
    }
}

// Shared by the threads.
struct FolderTest {
    const CabinetLocation* location;
    std::vector<std::atomic<int>> owner;  // per folder: the thread decoding it
    std::mutex lock;                      // guards what follows
    std::vector<std::string> lines;       // per entry, once hashed
    std::vector<bool> done;
    size_t printed = 0;                   // entries whose lines are out
    CommandFailure failure;
    // The earliest entry at which a thread failed. Entries before it are still decoded, so that
    // every line one pass would have printed before the failure is printed; later ones are not.
    std::atomic<size_t> firstFailure{SIZE_MAX};

    explicit FolderTest(size_t folders) : owner(folders) {
        for (auto& o : owner) o = Unclaimed;
    }
};

// One thread's decoder pass.
struct Worker {
    FolderTest* test;
    int id;
    size_t entry = 0;        // index of the entry being offered
    std::string entryName;   // the accepted entry being decoded
    bool decoding = false;
    bool stopped = false;    // it gave up on an entry after a failure
    Md5 md5;
};

void HashSink(void* context, const void* data, uint32_t size) {
    Md5Update(static_cast<Worker*>(context)->md5, data, size);
}

// Records entry `index`'s line and prints every line that is now next in order.
void Complete(FolderTest& t, size_t index, std::string line) {
    std::lock_guard<std::mutex> hold(t.lock);
    t.lines[index] = std::move(line);
    t.done[index] = true;
    while (t.printed < t.done.size() && t.printed < t.firstFailure && t.done[t.printed]) {
        std::fputs(t.lines[t.printed].c_str(), stdout);
        t.lines[t.printed].clear();
        ++t.printed;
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
        const uint16_t folder = n->iFolder;
        if (folder >= t.owner.size()) return 0;  // the list changed under us: the other pass judges
        int expected = Unclaimed;
        if (!t.owner[folder].compare_exchange_strong(expected, w.id) && expected != w.id) return 0;
        Md5Begin(w.md5);
        w.entryName = n->str1;
        w.decoding = true;
        return OpenOutputSink(HashSink, &w);
    }
    case cab::CloseFileInfo: {
        w.decoding = false;
        CloseFile(n->handle);
        Complete(t, w.entry - 1, Md5End(w.md5) + "  " + n->str1 + "\n");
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
        ok = cab::Copy(decoder, t.location->name.c_str(), t.location->folder.c_str(), 0, WorkerNotify, nullptr, &w);
        cab::Destroy(decoder);
    }
    if (ok || w.stopped) return;
    // The failure at the earliest entry is the one reported, as one pass would have met it first.
    std::lock_guard<std::mutex> hold(t.lock);
    const size_t at = w.decoding ? w.entry - 1 : w.entry;
    if (at < t.firstFailure) {
        t.firstFailure = at;
        t.failure.name = cab::ErrorName(error.code);
        t.failure.sentence = cab::ErrorSentence(error.code);
        t.failure.entry = w.decoding ? w.entryName : std::string();
    }
}

}  // namespace

void PrintFailure(const CommandFailure& failure) {
    std::string sentence = failure.sentence;
    if (!failure.entry.empty()) sentence += " (entry '" + failure.entry + "')";
    std::fprintf(stderr, "cabx: %s: %s\n", failure.name.c_str(), sentence.c_str());
}

bool TestFoldersSideBySide(const CabinetLocation& location, unsigned threads, int& exitStatus) {
    if (threads < 2) return false;
    ListScan scan;
    {
        cab::ErrorRecord error;
        cab::Decoder* decoder = CreateFileDecoder(&error);
        if (decoder == nullptr) return false;
        const int ok = cab::Copy(decoder, location.name.c_str(), location.folder.c_str(), 0, ScanNotify, nullptr, &scan);
        cab::Destroy(decoder);
        // A list that does not read is left to the one-pass test, which reports it.
        if (!ok || scan.ofASet) return false;
    }
    size_t folders = 0;
    for (uint16_t f : scan.folders) {
        if (f >= cab::FolderContinuedFromPrevious) return false;
        if (f + size_t{1} > folders) folders = f + size_t{1};
    }
    if (folders < 2) return false;

    FolderTest test(folders);
    test.location = &location;
    test.lines.resize(scan.folders.size());
    test.done.resize(scan.folders.size());
    const unsigned count = threads < folders ? threads : unsigned(folders);
    std::vector<Worker> workers(count);
    std::vector<std::thread> running;
    for (unsigned i = 0; i < count; ++i) {
        workers[i].test = &test;
        workers[i].id = int(i);
        running.emplace_back(RunWorker, std::ref(workers[i]));
    }
    for (std::thread& thread : running) thread.join();
    if (test.firstFailure != SIZE_MAX) {
        std::fflush(stdout);
        PrintFailure(test.failure);
        exitStatus = 1;
    } else {
        exitStatus = 0;
    }
    return true;
}
