// Sharing a cabinet's folders among decoder passes that run side by side: every pass walks the
// whole file list and decodes the entries of the folders it is the first to ask for, so each
// folder is decoded once, by one pass, from its start. Passes are numbered from 1. Over a set of
// cabinets the same is done with groups of folders (set_folders.h) in place of folders.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cab {

enum class FolderClaim { Mine, Others, Unknown };

class FolderClaims {
public:
    explicit FolderClaims(size_t folders = 0) : owner_(folders) {
        for (auto& owner : owner_) owner = 0;
    }

    size_t Folders() const { return owner_.size(); }

    // Mine when the pass took the folder now or before; Unknown for a folder index beyond those
    // counted, which means the list changed since it was read.
    FolderClaim Claim(size_t folder, int pass) {
        if (folder >= owner_.size()) return FolderClaim::Unknown;
        int owner = 0;
        if (owner_[folder].compare_exchange_strong(owner, pass) || owner == pass) return FolderClaim::Mine;
        return FolderClaim::Others;
    }

private:
    std::vector<std::atomic<int>> owner_;
};

}  // namespace cab
