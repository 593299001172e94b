// A file system in memory that has what Wine cannot make: junctions and symbolic links (followed
// when they stand above the name opened, opened as themselves at its end, as the real system
// does with FILE_FLAG_OPEN_REPARSE_POINT), files with several names, folders whose final path
// the system gives as another (a link it does not show as such), and a standard user who swaps
// entries while the walk goes on. Paths are kept in upper case.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/paths.h"
#include "safety/file_layer.h"

struct FakeNode {
    EntryKind kind = EntryKind::Folder;
    std::string target;           // a link's: where it leads (upper case)
    uint32_t hardLinks = 1;
    std::string finalPath;        // when set: the final path the system gives instead
    const char* rights = nullptr; // the descriptor a folder was made with
    int generation = 0;           // which make this node is, to tell a replaced file from the old
    std::string name;             // as it was made, for listings
};

class FakeFileLayer : public FileLayer {
public:
    std::map<std::string, FakeNode> nodes;
    bool knowsFinalPaths = true;  // false: Windows XP
    // Called before every open or create with the path asked for: the other user's moment.
    std::function<void(const std::string& path)> beforeAccess;
    int holdOpens = 0;  // folders opened to be held

    void Add(const std::string& path, EntryKind kind, const std::string& target = "", uint32_t hardLinks = 1) {
        FakeNode node;
        node.kind = kind;
        node.target = UpperCase(target);
        node.hardLinks = hardLinks;
        node.generation = ++made_;
        node.name = FileNamePart(path);
        nodes[UpperCase(path)] = node;
    }
    bool Has(const std::string& path) const { return nodes.count(UpperCase(path)) != 0; }
    const FakeNode& At(const std::string& path) { return nodes.at(UpperCase(path)); }

    // What another user does: replaces what is at path (reached as the system would) by node.
    // Fails as Windows does while the walk holds that entry or anything below it open.
    bool Swap(const std::string& path, EntryKind kind, const std::string& target = "") {
        std::string real;
        if (!Resolve(path, real)) return false;
        for (const auto& open : open_) {
            if (IsAtOrBelow(open.second.path, real)) return false;
        }
        Erase(real);
        Add(real, kind, target);
        return true;
    }

    OpenedEntry Open(const std::string& path, OpenPurpose purpose) override {
        if (beforeAccess) beforeAccess(path);
        OpenedEntry opened;
        std::string real;
        if (!Resolve(path, real) || !nodes.count(real)) {
            opened.missing = true;
            return opened;
        }
        if (purpose == OpenPurpose::HoldFolder) ++holdOpens;
        opened.handle = Hand(real);
        return opened;
    }
    bool Facts(FileHandle handle, EntryFacts& facts) override {
        auto node = nodes.find(open_.at(handle).path);
        if (node == nodes.end()) return false;
        facts.kind = node->second.kind;
        facts.hardLinks = node->second.hardLinks;
        return true;
    }
    std::string FinalPath(FileHandle handle) override {
        if (!knowsFinalPaths) return std::string();
        const std::string& real = open_.at(handle).path;
        auto node = nodes.find(real);
        return node != nodes.end() && !node->second.finalPath.empty() ? node->second.finalPath : real;
    }
    FileHandle MakeFolder(const std::string& path, const char* rights, bool& alreadyExists) override {
        FileHandle handle = Make(path, EntryKind::Folder, alreadyExists);
        if (handle != NoFileHandle) nodes[open_.at(handle).path].rights = rights;
        return handle;
    }
    FileHandle MakeFile(const std::string& path, bool& alreadyExists) override {
        return Make(path, EntryKind::File, alreadyExists);
    }
    bool Delete(FileHandle handle) override {
        const std::string& real = open_.at(handle).path;
        for (const auto& node : nodes) {
            if (node.first != real && IsAtOrBelow(node.first, real)) return false;  // not empty
        }
        return nodes.erase(real) != 0;
    }
    bool List(const std::string& folder, std::vector<std::string>& names) override {
        std::string real;
        if (!Resolve(folder, real)) return false;
        for (const auto& node : nodes) {
            if (DirectoryPart(node.first) == real) names.push_back(node.second.name);
        }
        return true;
    }
    void Close(FileHandle handle) override { open_.erase(handle); }

    size_t OpenHandles() const { return open_.size(); }

private:
    struct Handle { std::string path; };
    std::map<FileHandle, Handle> open_;
    FileHandle next_ = 1;
    int made_ = 0;

    static bool IsAtOrBelow(const std::string& path, const std::string& folder) {
        return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                                  path[folder.size()] == '\\');
    }
    FileHandle Hand(const std::string& real) {
        open_[next_] = {real};
        return next_++;
    }
    void Erase(const std::string& real) {
        for (auto node = nodes.begin(); node != nodes.end();) {
            node = IsAtOrBelow(node->first, real) ? nodes.erase(node) : std::next(node);
        }
    }
    // The real path of path: each link above its last name followed, the last name kept as it
    // is. False when a folder above it is missing.
    bool Resolve(const std::string& path, std::string& real) const {
        std::string upper = UpperCase(StripTrailingSeparator(path));
        size_t start = upper.find('\\');
        real = upper.substr(0, start == std::string::npos ? upper.size() : start);
        while (start != std::string::npos) {
            auto here = nodes.find(real);
            if (here == nodes.end()) return false;
            if (here->second.kind == EntryKind::Link) real = here->second.target;
            size_t end = upper.find('\\', start + 1);
            real += upper.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end;
        }
        return true;
    }
    FileHandle Make(const std::string& path, EntryKind kind, bool& alreadyExists) {
        if (beforeAccess) beforeAccess(path);
        alreadyExists = false;
        std::string real;
        if (!Resolve(path, real) || !nodes.count(DirectoryPart(real))) return NoFileHandle;
        if (nodes.count(real)) {
            alreadyExists = true;
            return NoFileHandle;
        }
        Add(real, kind);
        nodes[real].name = FileNamePart(path);
        return Hand(real);
    }
};
