// The file system as the link-safe walks (safety/link_safe_walk.h) see it: a few operations on
// handles, none of which follows a link. The installer and the uninstaller run elevated in
// folders whose names a standard user may know in advance; a junction or symbolic link planted
// in such a folder would turn their writes and deletions to any place on the PC. The walks
// therefore never go through a path twice: they open each folder once, hold it, and judge each
// entry by the handle they act on.
//
// The Win32 layer (file_layer_win32.h) is the real one; tests give the walks a layer of their own
// that reports links, which Wine cannot make the Windows way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An open file or folder; NoFileHandle for none.
using FileHandle = uintptr_t;
constexpr FileHandle NoFileHandle = 0;

enum class EntryKind {
    Missing,
    Folder,
    File,
    Link,  // a reparse point (junction, symbolic link, mount point): opened as itself, never entered
};

// What an open entry is.
struct EntryFacts {
    EntryKind kind = EntryKind::Missing;
    uint32_t hardLinks = 1;  // names the file has; more than one: another name may be outside
};

// Why a handle is opened; the layer picks the access and the sharing.
enum class OpenPurpose {
    HoldFolder,  // a folder whose children are made or removed: nobody may rename or delete it
                 // meanwhile, so that no link can take its place
    Look,        // only to see what it is and where (a drive's root)
    Remove,      // to judge it and delete it through the handle (a link goes as the link)
    Append,      // a file the earlier pieces of a large file were written to
};

struct OpenedEntry {
    FileHandle handle = NoFileHandle;
    bool missing = false;  // the name does not exist (as opposed to a refusal)
};

class FileLayer {
public:
    // Opens path; a link at its end is opened as the link, never followed.
    virtual OpenedEntry Open(const std::string& path, OpenPurpose purpose) = 0;
    virtual bool Facts(FileHandle handle, EntryFacts& facts) = 0;
    // The whole path the system reached the entry by, every link above it resolved, without a
    // "\\?\" prefix; empty when the system cannot tell (Windows XP, which has no symbolic links).
    virtual std::string FinalPath(FileHandle handle) = 0;
    // Makes a folder that must be new (exists: alreadyExists set) with the rights of a descriptor
    // text, or inherited ones when rights is null; the folder is held as HoldFolder holds.
    virtual FileHandle MakeFolder(const std::string& path, const char* rights, bool& alreadyExists) = 0;
    // Makes a file that must be new, opened for writing.
    virtual FileHandle MakeFile(const std::string& path, bool& alreadyExists) = 0;
    // Deletes the entry through a handle opened for Remove (a read-only file too); the name goes
    // when the handle is closed. False when the system refuses (a folder that is not empty).
    virtual bool Delete(FileHandle handle) = 0;
    // The names in a folder held open, without "." and "..".
    virtual bool List(const std::string& folder, std::vector<std::string>& names) = 0;
    virtual void Close(FileHandle handle) = 0;

protected:
    ~FileLayer() = default;
};
