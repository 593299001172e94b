// The folder workers and the writer's thread meet at one mutex: a worker takes a folder number
// and hands back the folder's encoded blocks; the writer waits for the next folder in order and
// reports progress whenever a worker has finished a block. The first failure stops everyone.
#include "tools/cabwriter/folder_workers.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "tools/threads/threads.h"

namespace cabwriter {
namespace {

struct EncodedFolder {
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint32_t> sizes;  // uncompressed bytes of each block
    bool done = false;
};

class FolderWorkers {
public:
    FolderWorkers(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
                  const CompressionChoice& choice, unsigned threads)
        : entries_(entries), folders_(folders), choice_(choice), ahead_(size_t(threads) * 2),
          results_(folders.size()) {}

    bool Run(unsigned threads, const FolderSink& sink, std::string& error) {
        ThreadGroup workers;
        const size_t count = std::min<size_t>(threads, folders_.size());
        for (size_t t = 0; t < count; ++t) {
            if (!workers.Start([this] { Work(); })) {
                Stop("no thread could be started to encode folders");
                break;
            }
        }
        bool ok = StoreInOrder(sink, error);
        if (!ok) Stop(error);
        workers.JoinAll();
        return ok;
    }

private:
    void Work() {
        std::string error;
        std::unique_ptr<BlockEncoder> encoder = MakeBlockEncoder(choice_, error);
        std::vector<uint8_t> input(BlockInputSize);
        for (;;) {
            size_t index;
            {
                LockHold lock(mutex_);
                changed_.WaitUntil(mutex_, [this] { return stop_ || next_ >= folders_.size() || next_ < stored_ + ahead_; });
                if (stop_ || next_ >= folders_.size()) return;
                index = next_++;
            }
            EncodedFolder folder;
            bool ok = encoder && encoder->Reset(error);
            FolderReader reader(entries_, folders_[index]);
            for (uint64_t left = folders_[index].bytes; ok && left > 0 && !stopping_;) {
                const uint32_t size = uint32_t(std::min<uint64_t>(left, BlockInputSize));
                if (!reader.Read(input.data(), size, error)) {
                    ok = false;
                    break;
                }
                left -= size;
                folder.blocks.emplace_back();
                folder.sizes.push_back(size);
                ok = encoder->EncodeBlock(input.data(), size, left == 0, folder.blocks.back(), error);
                encoded_ += size;
                changed_.WakeAll();
            }
            if (!ok) {
                Stop(error.empty() ? "a folder could not be encoded" : error);
                return;
            }
            LockHold lock(mutex_);
            folder.done = true;
            results_[index] = std::move(folder);
            changed_.WakeAll();
        }
    }

    bool StoreInOrder(const FolderSink& sink, std::string& error) {
        uint64_t reported = 0;
        for (size_t index = 0; index < folders_.size(); ++index) {
            EncodedFolder folder;
            {
                LockHold lock(mutex_);
                while (!stop_ && !results_[index].done) {
                    changed_.Wait(mutex_);
                    const uint64_t encoded = encoded_;
                    if (sink.progress && encoded != reported) {
                        reported = encoded;
                        mutex_.Unlock();
                        sink.progress(encoded);
                        mutex_.Lock();
                    }
                }
                if (stop_) {
                    error = failure_;
                    return false;
                }
                folder = std::move(results_[index]);
            }
            if (!sink.begin(index, error)) return false;
            for (size_t b = 0; b < folder.blocks.size(); ++b) {
                if (!sink.store(folder.blocks[b], folder.sizes[b], error)) return false;
            }
            LockHold lock(mutex_);
            stored_ = index + 1;
            changed_.WakeAll();
        }
        if (sink.progress && encoded_ != reported) sink.progress(encoded_);
        return true;
    }

    // The first failure wins; the workers see it at their next block or folder.
    void Stop(const std::string& error) {
        LockHold lock(mutex_);
        if (!stop_) failure_ = error;
        stop_ = true;
        stopping_ = true;
        changed_.WakeAll();
    }

    const std::vector<CabinetEntry>& entries_;
    const std::vector<FolderPlan>& folders_;
    const CompressionChoice choice_;
    const size_t ahead_;  // folders a worker may start beyond the one being stored

    Mutex mutex_;
    Condition changed_;
    std::vector<EncodedFolder> results_;
    size_t next_ = 0;    // the next folder a worker takes
    size_t stored_ = 0;  // folders the writer has stored
    bool stop_ = false;
    std::string failure_;
    std::atomic<bool> stopping_{false};  // stop_ for the workers' block loop, read without the lock
    std::atomic<uint64_t> encoded_{0};
};

}  // namespace

bool EncodeFoldersSideBySide(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
                             const CompressionChoice& choice, unsigned threads, const FolderSink& sink,
                             std::string& error) {
    threads = std::max(threads, 1u);
    FolderWorkers workers(entries, folders, choice, threads);
    return workers.Run(threads, sink, error);
}

}  // namespace cabwriter
