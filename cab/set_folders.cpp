// SetFolders (see set_folders.h): the folders a record ties together are joined in a
// disjoint-set forest; Finish numbers its trees.
#include "cab/set_folders.h"

#include "cab/cab_format.h"

namespace cab {

uint32_t SetFolders::KeyOf(uint16_t cabinet, uint16_t folder) {
    switch (folder) {
        case FolderContinuedToNext: return Key(cabinet, LastFolder);
        // A cabinet's continued folder is its first; with 0xFFFF it is also its last, the only one.
        case FolderContinuedFromPrevious:
        case FolderContinuedBoth: return Key(cabinet, 0);
        default: return Key(cabinet, folder);
    }
}

int SetFolders::Node(uint32_t key) {
    const auto found = nodes_.find(key);
    if (found != nodes_.end()) return found->second;
    const int node = int(parent_.size());
    parent_.push_back(node);
    nodes_.emplace(key, node);
    return node;
}

int SetFolders::Root(int node) const {
    while (parent_[size_t(node)] != node) node = parent_[size_t(node)];
    return node;
}

// The tree whose root was made first stays the root, so that a group's number follows its
// earliest record.
void SetFolders::Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (a < b) {
        parent_[size_t(b)] = a;
    } else {
        parent_[size_t(a)] = b;
    }
}

void SetFolders::Note(uint16_t cabinet, uint16_t folder, bool withPrevious) {
    const int node = Node(KeyOf(cabinet, folder));
    const bool continued = folder == FolderContinuedFromPrevious || folder == FolderContinuedBoth;
    if (folder == FolderContinuedBoth) Join(node, Node(Key(cabinet, LastFolder)));
    if (continued && cabinet > 0) Join(node, Node(Key(uint16_t(cabinet - 1), LastFolder)));
    if (!continued && folder != FolderContinuedToNext) {
        auto highest = highestFolder_.emplace(cabinet, folder).first;
        if (highest->second < folder) highest->second = folder;
    }
    if (withPrevious && previous_ >= 0) Join(node, previous_);
    previous_ = node;
}

void SetFolders::Finish() {
    for (const auto& highest : highestFolder_) {
        const auto last = nodes_.find(Key(highest.first, LastFolder));
        if (last != nodes_.end()) Join(last->second, Node(Key(highest.first, uint32_t(highest.second))));
    }
    group_.assign(parent_.size(), -1);
    groups_ = 0;
    for (size_t node = 0; node < parent_.size(); ++node) {
        int& group = group_[size_t(Root(int(node)))];
        if (group < 0) group = int(groups_++);
        group_[node] = group;
    }
}

int SetFolders::GroupOf(uint16_t cabinet, uint16_t folder) const {
    const auto found = nodes_.find(KeyOf(cabinet, folder));
    return found == nodes_.end() || group_.empty() ? -1 : group_[size_t(found->second)];
}

}  // namespace cab
