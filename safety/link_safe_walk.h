// Walks that make, open and remove files and folders without ever following a link.
//
// A walk starts at the drive's root and opens each folder of a path in turn, never following a
// reparse point, and holds it open without letting anyone rename or delete it (FolderChain).
// Each entry it opens is judged by the handle it then acts on: what it is, and the whole path
// the system reached it by, which must be its parent's (held, already judged) and its own name.
// So a junction or symbolic link planted anywhere on the way is found, never entered, and what
// it points to is never written or deleted; a link that takes the place of a checked name after
// the check cannot change the object the handle holds.
//
// Folders the walk makes get their rights when they are made (FolderRightsPlan), never a
// moment with those of their parent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "safety/file_layer.h"

// The rights of the folders a walk makes.
struct FolderRightsPlan {
    // Made with GameFolderRights, as is every folder made above it; below it, inherited.
    std::string gameFolder;
    // Made with PlayerFolderRights (users may change what is inside); below them, inherited.
    std::vector<std::string> playerFolders;
};

// The descriptor text a new folder gets by plan; null: inherited from its parent.
const char* RightsForNewFolder(const FolderRightsPlan& plan, const std::string& folder);

enum class WalkResult {
    Reached,     // opened (or made) and judged sound
    Missing,     // the entry, or a folder above it, does not exist
    Link,        // a link stands where a folder or the entry is (never entered)
    Redirected,  // the system reached it by another path: a link above it
    NotAFolder,  // a file stands where a folder of the path must be
    NotAFile,    // a folder stands where a file must be
    Refused,     // the system refused (rights, in use, a name it cannot hold)
};

// For run logs and lists of what was left: what a result means.
const char* WalkResultText(WalkResult result);

struct HeldFolder {
    std::string path;       // as the walk reached it
    std::string finalPath;  // as the system names it (empty: it cannot tell)
    FileHandle handle = NoFileHandle;
};

// The folders a walk holds, from the drive's root down. Entries in one folder follow each other,
// so a chain is kept across the files of a pass: only the folders that differ are opened again.
struct FolderChain {
    explicit FolderChain(FileLayer& fileLayer) : layer(fileLayer) {}
    ~FolderChain() { Release(); }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

    // Lets go of every folder held.
    void Release();

    FileLayer& layer;
    const FolderRightsPlan* plan = nullptr;  // null: every folder made inherits its rights
    // Told of each folder made, with its rights (null: inherited), for the run log; may be null.
    void (*folderMade)(const std::string& folder, const char* rights) = nullptr;
    std::vector<HeldFolder> held;
};

// Holds every folder from the root of folder's drive down to folder; with make, the missing ones
// are made with the chain's plan.
WalkResult ReachFolder(FolderChain& chain, const std::string& folder, bool make);

// Makes a new file at path, its folders made as ReachFolder makes them, and opens it for writing.
// Whatever stands at path is deleted first as itself: a file (one with other names too loses
// only this one), or a link, whose target is not touched; a folder is not replaced.
WalkResult CreateFileReplacing(FolderChain& chain, const std::string& path, FileHandle& file);

// Opens the existing plain file at path (one name only) to write on at its end.
WalkResult OpenFileToAppend(FolderChain& chain, const std::string& path, FileHandle& file);

// Opens what is at path to remove it: its folder is held, the entry opened as itself and judged.
// Reached: file and facts are set, and the entry may be deleted through file.
WalkResult OpenToRemove(FolderChain& chain, const std::string& path, FileHandle& file, EntryFacts& facts);

// What a tree's removal asks of its caller.
enum class TreeVisit { Enter, Keep, Skip };  // Skip: not removed, and the caller has listed why
struct TreeRemoval {
    // Whether to go into path at all (Keep: a kept file keeps its folder too).
    std::function<TreeVisit(const std::string& path)> visit;
    // Removes a plain file; file is its open handle (passed on, the callee closes it) or
    // NoFileHandle when it could not be opened (in use?). True when it is gone.
    std::function<bool(const std::string& path, FileHandle file)> removeFile;
    // Told of an entry left alone: a link, something reached through one.
    std::function<void(const std::string& path, WalkResult why)> leave;
    // Told of a folder that could not go after its contents; holdsKept: it holds kept entries.
    std::function<void(const std::string& folder, bool holdsKept)> folderStays;
};

// Removes root and everything below it that the caller lets go. Links inside are not entered:
// they are left, with their targets, and listed. True when root is gone.
bool RemoveTree(FolderChain& chain, const std::string& root, TreeRemoval& removal);
