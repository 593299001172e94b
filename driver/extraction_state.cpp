// The single extraction state of the process.
#include "driver/extraction_state.h"

namespace {

// Held only while the entry name is copied, so a waiter spins for a moment at most. (A system
// mutex would bring the run-time's thread and error machinery into the installer for this.)
std::atomic_flag EntryLockFlag = ATOMIC_FLAG_INIT;

class EntryLock {
public:
    EntryLock() {
        while (EntryLockFlag.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~EntryLock() { EntryLockFlag.clear(std::memory_order_release); }
    EntryLock(const EntryLock&) = delete;
    EntryLock& operator=(const EntryLock&) = delete;
};

std::string& EntryName() {
    static std::string name;
    return name;
}

std::atomic<bool>& DoneFlag() {
    static std::atomic<bool> done{false};
    return done;
}

}  // namespace

ExtractionState& Extraction() {
    static ExtractionState state;
    return state;
}

std::string CurrentEntry() {
    EntryLock hold;
    return EntryName();
}

void SetCurrentEntry(const std::string& name) {
    EntryLock hold;
    EntryName().assign(name, 0, CurrentEntrySize - 1);
}

void ClearWorkerDone() { DoneFlag().store(false, std::memory_order_release); }
void PublishWorkerDone() { DoneFlag().store(true, std::memory_order_release); }
bool WorkerDone() { return DoneFlag().load(std::memory_order_acquire); }
