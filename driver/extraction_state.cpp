// The single extraction state of the process.
#include "driver/extraction_state.h"

#include "text/utf8.h"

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

// Made before the program starts any thread (see installer_state.cpp).
std::string EntryNameText;
std::atomic<bool> DoneFlag{false};
ExtractionState TheExtraction;

}  // namespace

ExtractionState& Extraction() { return TheExtraction; }

std::string CurrentEntry() {
    EntryLock hold;
    return EntryNameText;
}

void SetCurrentEntry(const std::string& name) {
    EntryLock hold;
    EntryNameText.assign(Utf8Prefix(name, CurrentEntrySize - 1));
}

void ClearWorkerDone() { DoneFlag.store(false, std::memory_order_release); }
void PublishWorkerDone() { DoneFlag.store(true, std::memory_order_release); }
bool WorkerDone() { return DoneFlag.load(std::memory_order_acquire); }
