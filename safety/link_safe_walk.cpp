// The walks over a FileLayer. Paths are compared in upper case, as Windows compares names on
// its drives (ASCII letters only; other letters are compared as they are written).
#include "safety/link_safe_walk.h"

#include <algorithm>

#include "config/paths.h"
#include "safety/folder_rights.h"

namespace {

// A path's root as the walk opens it first ("C:\", "\\server\share\") and the names below it.
void SplitFromRoot(const std::string& path, std::string& root, std::vector<std::string>& names) {
    size_t rootEnd;
    if (path.size() > 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
        // \\server\share: the root takes two names
        size_t server = path.find_first_of("\\/", 2);
        size_t share = server == std::string::npos ? std::string::npos : path.find_first_of("\\/", server + 1);
        rootEnd = share == std::string::npos ? path.size() : share;
    } else {
        rootEnd = RootPart(path).size();
    }
    root = path.substr(0, rootEnd) + "\\";
    names.clear();
    size_t start = rootEnd;
    while (start < path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::string& folder, const std::string& name) {
    return IsPathSeparator(folder.back()) ? folder + name : folder + "\\" + name;
}

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

// path is folder or lies below it, name by name (either separator, doubled ones, any case).
bool IsAtOrBelowFolder(const std::string& path, const std::string& folder) {
    std::string pathRoot, folderRoot;
    std::vector<std::string> pathNames, folderNames;
    SplitFromRoot(path, pathRoot, pathNames);
    SplitFromRoot(folder, folderRoot, folderNames);
    if (!SameText(pathRoot, folderRoot) || pathNames.size() < folderNames.size()) return false;
    for (size_t i = 0; i < folderNames.size(); ++i) {
        if (!SameText(pathNames[i], folderNames[i])) return false;
    }
    return true;
}

// Whether the system's final path of an entry names the entry name inside the folder whose final
// path is parentFinal: the whole path must be the parent's, so that a link anywhere above shows.
// A name in its short form (PROGRA~1) comes back long; its parent still has to match. Either
// path empty: the system cannot tell, and the kinds of the entries opened are all there is.
bool FinalPathMatches(const std::string& parentFinal, const std::string& name, const std::string& finalPath) {
    if (parentFinal.empty() || finalPath.empty()) return true;
    std::string prefix = UpperCase(StripTrailingSeparator(parentFinal)) + "\\";
    std::string upper = UpperCase(finalPath);
    if (upper.compare(0, prefix.size(), prefix) != 0) return false;
    std::string last = upper.substr(prefix.size());
    if (last.empty() || last.find_first_of("\\/") != std::string::npos) return false;
    return last == UpperCase(name) || name.find('~') != std::string::npos;
}

WalkResult JudgeKind(const EntryFacts& facts, EntryKind wanted) {
    if (facts.kind == wanted) return WalkResult::Reached;
    if (facts.kind == EntryKind::Link) return WalkResult::Link;
    return wanted == EntryKind::Folder ? WalkResult::NotAFolder : WalkResult::NotAFile;
}

// Opens the root of a walk. A drive's root is taken as the system names it (a substituted
// drive names its real folder): the walk guards what lies below it.
WalkResult HoldRoot(FolderChain& chain, const std::string& root) {
    OpenedEntry opened = chain.layer.Open(root, OpenPurpose::Look);
    if (opened.handle == NoFileHandle) return opened.missing ? WalkResult::Missing : WalkResult::Refused;
    EntryFacts facts;
    if (!chain.layer.Facts(opened.handle, facts)) facts.kind = EntryKind::Missing;
    WalkResult kind = JudgeKind(facts, EntryKind::Folder);
    if (kind != WalkResult::Reached) {
        chain.layer.Close(opened.handle);
        return facts.kind == EntryKind::Missing ? WalkResult::Refused : kind;
    }
    chain.held.push_back({root, chain.layer.FinalPath(opened.handle), opened.handle});
    return WalkResult::Reached;
}

// Opens (or makes) the folder name in the last folder held, judges it and holds it.
WalkResult HoldChild(FolderChain& chain, const std::string& name, bool make) {
    const HeldFolder& parent = chain.held.back();
    const std::string path = Join(parent.path, name);
    const std::string parentFinal = parent.finalPath;
    FileHandle handle = NoFileHandle;
    for (int attempt = 0; attempt < 2 && handle == NoFileHandle; ++attempt) {
        OpenedEntry opened = chain.layer.Open(path, OpenPurpose::HoldFolder);
        if (opened.handle != NoFileHandle) {
            handle = opened.handle;
            EntryFacts facts;
            if (!chain.layer.Facts(handle, facts)) facts.kind = EntryKind::Missing;
            WalkResult kind = JudgeKind(facts, EntryKind::Folder);
            if (kind != WalkResult::Reached) {
                chain.layer.Close(handle);
                return facts.kind == EntryKind::Missing ? WalkResult::Refused : kind;
            }
            break;
        }
        if (!opened.missing) return WalkResult::Refused;
        if (!make) return WalkResult::Missing;
        const char* rights = chain.plan ? RightsForNewFolder(*chain.plan, path) : nullptr;
        bool exists = false;
        handle = chain.layer.MakeFolder(path, rights, exists);
        if (handle != NoFileHandle) {
            if (chain.folderMade) chain.folderMade(path, rights);
        } else if (!exists) {
            return WalkResult::Refused;
        }
        // made by someone else meanwhile: it is opened and judged as any existing folder
    }
    if (handle == NoFileHandle) return WalkResult::Refused;
    std::string finalPath = chain.layer.FinalPath(handle);
    if (!FinalPathMatches(parentFinal, name, finalPath)) {
        chain.layer.Close(handle);
        return WalkResult::Redirected;
    }
    chain.held.push_back({path, finalPath, handle});
    return WalkResult::Reached;
}

// Opens the entry name of the last folder held for purpose and judges it as a wanted kind (a
// Missing wanted: any kind).
WalkResult OpenInHeld(FolderChain& chain, const std::string& name, OpenPurpose purpose, FileHandle& file,
                      EntryFacts& facts) {
    file = NoFileHandle;
    const HeldFolder& parent = chain.held.back();
    OpenedEntry opened = chain.layer.Open(Join(parent.path, name), purpose);
    if (opened.handle == NoFileHandle) return opened.missing ? WalkResult::Missing : WalkResult::Refused;
    if (!chain.layer.Facts(opened.handle, facts) ||
        !FinalPathMatches(parent.finalPath, name, chain.layer.FinalPath(opened.handle))) {
        chain.layer.Close(opened.handle);
        return facts.kind == EntryKind::Missing ? WalkResult::Refused : WalkResult::Redirected;
    }
    file = opened.handle;
    return WalkResult::Reached;
}

bool RemoveTreeEntry(FolderChain& chain, const std::string& path, TreeRemoval& removal, bool& holdsKept);

// Removes what the folder at path holds (the chain holds it), as far as the caller lets go.
void RemoveContents(FolderChain& chain, const std::string& path, TreeRemoval& removal, bool& holdsKept) {
    std::vector<std::string> names;
    if (!chain.layer.List(path, names)) return;
    for (const std::string& name : names) {
        const std::string child = Join(path, name);
        switch (removal.visit(child)) {
            case TreeVisit::Keep: holdsKept = true; break;
            case TreeVisit::Skip: break;
            case TreeVisit::Enter: {
                bool childHoldsKept = false;
                RemoveTreeEntry(chain, child, removal, childHoldsKept);
                holdsKept = holdsKept || childHoldsKept;
                break;
            }
        }
    }
}

bool RemoveTreeEntry(FolderChain& chain, const std::string& path, TreeRemoval& removal, bool& holdsKept) {
    FileHandle file = NoFileHandle;
    EntryFacts facts;
    WalkResult opened = OpenToRemove(chain, path, file, facts);
    if (opened == WalkResult::Missing) return true;
    if (opened == WalkResult::Refused) return removal.removeFile(path, NoFileHandle);
    if (opened != WalkResult::Reached) {
        removal.leave(path, opened);
        return false;
    }
    if (facts.kind == EntryKind::File) return removal.removeFile(path, file);
    chain.layer.Close(file);
    if (facts.kind == EntryKind::Link) {
        removal.leave(path, WalkResult::Link);
        return false;
    }
    WalkResult reached = ReachFolder(chain, path, false);
    if (reached != WalkResult::Reached) {
        if (reached != WalkResult::Missing) removal.leave(path, reached);
        return reached == WalkResult::Missing;
    }
    RemoveContents(chain, path, removal, holdsKept);
    // The folder is let go of, then opened as itself again to delete it: a link put in its
    // place meanwhile is found as a link.
    if (OpenToRemove(chain, path, file, facts) == WalkResult::Reached) {
        bool deleted = facts.kind == EntryKind::Folder && chain.layer.Delete(file);
        chain.layer.Close(file);
        if (deleted) return true;
    }
    removal.folderStays(path, holdsKept);
    return false;
}

}  // namespace

const char* RightsForNewFolder(const FolderRightsPlan& plan, const std::string& folder) {
    for (const std::string& player : plan.playerFolders) {
        if (IsAtOrBelowFolder(folder, player)) return IsAtOrBelowFolder(player, folder) ? PlayerFolderRights : nullptr;
    }
    if (!plan.gameFolder.empty() && IsAtOrBelowFolder(plan.gameFolder, folder)) return GameFolderRights;
    return nullptr;
}

const char* WalkResultText(WalkResult result) {
    switch (result) {
        case WalkResult::Reached: return "reached";
        case WalkResult::Missing: return "missing";
        case WalkResult::Link: return "a link; what it points to was not touched";
        case WalkResult::Redirected: return "reached through a link; not touched";
        case WalkResult::NotAFolder: return "a file stands where a folder must be";
        case WalkResult::NotAFile: return "a folder stands where a file must be";
        case WalkResult::Refused: return "refused by the system";
    }
    return "";
}

void FolderChain::Release() {
    while (!held.empty()) {
        layer.Close(held.back().handle);
        held.pop_back();
    }
}

WalkResult ReachFolder(FolderChain& chain, const std::string& folder, bool make) {
    std::string root;
    std::vector<std::string> names;
    SplitFromRoot(folder, root, names);
    // Keep the folders held that lead to this one too.
    size_t keep = 0;
    if (!chain.held.empty() && SameText(chain.held[0].path, root)) {
        keep = 1;
        while (keep < chain.held.size() && keep - 1 < names.size() &&
               SameText(FileNamePart(chain.held[keep].path), names[keep - 1])) {
            ++keep;
        }
    }
    while (chain.held.size() > keep) {
        chain.layer.Close(chain.held.back().handle);
        chain.held.pop_back();
    }
    if (chain.held.empty()) {
        WalkResult rooted = HoldRoot(chain, root);
        if (rooted != WalkResult::Reached) return rooted;
    }
    for (size_t next = chain.held.size() - 1; next < names.size(); ++next) {
        WalkResult held = HoldChild(chain, names[next], make);
        if (held != WalkResult::Reached) return held;
    }
    return WalkResult::Reached;
}

WalkResult CreateFileReplacing(FolderChain& chain, const std::string& path, FileHandle& file) {
    file = NoFileHandle;
    WalkResult reached = ReachFolder(chain, DirectoryPart(path), true);
    if (reached != WalkResult::Reached) return reached;
    const std::string name = FileNamePart(path);
    const std::string full = Join(chain.held.back().path, name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool exists = false;
        FileHandle created = chain.layer.MakeFile(full, exists);
        if (created != NoFileHandle) {
            if (!FinalPathMatches(chain.held.back().finalPath, name, chain.layer.FinalPath(created))) {
                // made through a link that took a held folder's place: not where it belongs
                chain.layer.Delete(created);
                chain.layer.Close(created);
                return WalkResult::Redirected;
            }
            file = created;
            return WalkResult::Reached;
        }
        if (!exists) return WalkResult::Refused;
        FileHandle existing;
        EntryFacts facts;
        WalkResult opened = OpenInHeld(chain, name, OpenPurpose::Remove, existing, facts);
        if (opened == WalkResult::Missing) continue;  // gone meanwhile
        if (opened != WalkResult::Reached) return opened;
        if (facts.kind == EntryKind::Folder) {
            chain.layer.Close(existing);
            return WalkResult::NotAFile;
        }
        bool deleted = chain.layer.Delete(existing);
        chain.layer.Close(existing);
        if (!deleted) return WalkResult::Refused;
    }
    return WalkResult::Refused;
}

WalkResult OpenFileToAppend(FolderChain& chain, const std::string& path, FileHandle& file) {
    file = NoFileHandle;
    WalkResult reached = ReachFolder(chain, DirectoryPart(path), false);
    if (reached != WalkResult::Reached) return reached;
    EntryFacts facts;
    WalkResult opened = OpenInHeld(chain, FileNamePart(path), OpenPurpose::Append, file, facts);
    if (opened != WalkResult::Reached) return opened;
    WalkResult kind = JudgeKind(facts, EntryKind::File);
    // A second name may lie outside the game's folders: its file is not written through.
    if (kind == WalkResult::Reached && facts.hardLinks > 1) kind = WalkResult::Link;
    if (kind != WalkResult::Reached) {
        chain.layer.Close(file);
        file = NoFileHandle;
    }
    return kind;
}

WalkResult OpenToRemove(FolderChain& chain, const std::string& path, FileHandle& file, EntryFacts& facts) {
    file = NoFileHandle;
    WalkResult reached = ReachFolder(chain, DirectoryPart(path), false);
    if (reached != WalkResult::Reached) return reached;
    return OpenInHeld(chain, FileNamePart(path), OpenPurpose::Remove, file, facts);
}

bool RemoveTree(FolderChain& chain, const std::string& root, TreeRemoval& removal) {
    bool holdsKept = false;
    return RemoveTreeEntry(chain, StripTrailingSeparator(root), removal, holdsKept);
}
