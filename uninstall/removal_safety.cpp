// The removal rules on paths and keys.
#include "uninstall/removal_safety.h"

#include <utility>

#include "config/paths.h"
#include "install/registry_names.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Equal as UpperCase makes them, compared in place: every path and key of a log is compared
// with each protected name.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

bool NamesStartWith(const std::vector<std::string>& names, const std::vector<std::string>& prefix) {
    if (names.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!SameName(names[i], prefix[i])) return false;
    }
    return true;
}

size_t CountSeparators(const std::string& text, size_t start, const char* separators) {
    size_t count = 0;
    for (size_t at = text.find_first_of(separators, start); at != std::string::npos; at = text.find_first_of(separators, at + 1)) ++count;
    return count;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bytes no name of a path to remove may hold: wildcards (a tree walk would expand them), the
// stream separator, the characters Windows refuses in names, and control bytes. A table: every
// byte of every path of a log is looked up.
struct BadByteTable {
    bool bad[256] = {};
    constexpr BadByteTable() {
        for (int c = 0; c < 0x20; ++c) bad[c] = true;
        for (unsigned char c : {'*', '?', '"', '<', '>', '|', ':'}) bad[c] = true;
    }
};
constexpr BadByteTable BadBytes;

// The drive's colon (the second byte) is the one ':' a path may hold.
bool HasBadCharacter(const std::string& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (BadBytes.bad[static_cast<unsigned char>(path[i])] && i != 1) return true;
    }
    return false;
}

// The names of text between separators, empty ones left out. Room for them is made once.
std::vector<std::string> SplitNames(const std::string& text, const char* separators) {
    std::vector<std::string> names;
    names.reserve(CountSeparators(text, 0, separators) + 1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Whether path lies at or below one of the folders (below: true), or holds one of them (below:
// false, the folder at or below path).
bool RelatesToAny(const SplitPath& path, const std::vector<SplitPath>& folders, bool below) {
    for (const SplitPath& folder : folders) {
        if (below ? IsAtOrBelow(path, folder) : IsAtOrBelow(folder, path)) return true;
    }
    return false;
}

std::vector<SplitPath> SplitEach(const std::vector<std::string>& paths) {
    std::vector<SplitPath> splits;
    for (const std::string& path : paths) {
        SplitPath split;
        PathVerdict ignored;
        if (SplitFullPath(path, split, ignored)) splits.push_back(std::move(split));
    }
    return splits;
}

// The classes through which the system starts programs, opens folders or finds its own
// objects: a key or value below one of them changes what every user's click runs.
bool IsSystemClass(const std::string& name) {
    static const char* const classes[] = {
        "*",        "AllFilesystemObjects", "AppID",   "batfile", "CLSID",  "cmdfile", "comfile",  "Directory",
        "Drive",    "exefile",              "Folder",  "htafile", "http",   "https",   "Interface", "JSFile",
        "lnkfile",  "ms-settings",          "Msi.Package", "piffile", "regfile", "scrfile", "TypeLib",
        "Unknown",  "VBSFile",              "WSFFile", "mscfile", "cplfile", "dllfile", "sysfile"};
    for (const char* systemClass : classes) {
        if (SameName(name, systemClass)) return true;
    }
    return false;
}

}  // namespace

bool SplitFullPath(const std::string& path, SplitPath& split, PathVerdict& verdict) {
    split.names.clear();
    if (path.size() < 3 || !IsDriveLetter(path[0]) || path[1] != ':' || !IsPathSeparator(path[2])) {
        verdict = PathVerdict::NotFullPath;
        return false;
    }
    if (path.size() > MaxRemovablePath) {
        verdict = PathVerdict::TooLong;
        return false;
    }
    if (HasBadCharacter(path)) {
        verdict = PathVerdict::BadCharacters;
        return false;
    }
    split.names.reserve(CountSeparators(path, 2, "\\/") + 1);
    split.names.push_back(path.substr(0, 2));
    // The names between separators; "." and empty ones are left out, and a name counts as
    // Windows resolves it, without its trailing dots and spaces.
    size_t start = 3;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end])) ++end;
        size_t length = end - start;
        bool dot = length == 1 && path[start] == '.';
        if (length > 0 && !dot) {
            size_t resolved = length;
            while (resolved > 0 && (path[start + resolved - 1] == '.' || path[start + resolved - 1] == ' ')) --resolved;
            if (resolved == 0) {  // "..", or a name of dots that Windows would read as one
                verdict = PathVerdict::ParentComponent;
                return false;
            }
            split.names.emplace_back(path, start, resolved);
        }
        start = end + 1;
    }
    verdict = PathVerdict::Allowed;
    return true;
}

std::string JoinPath(const SplitPath& split) {
    std::string path;
    for (size_t i = 0; i < split.names.size(); ++i) path += (i == 0 ? "" : "\\") + split.names[i];
    return split.names.size() == 1 ? path + "\\" : path;
}

bool IsAtOrBelow(const SplitPath& path, const SplitPath& folder) {
    return !folder.names.empty() && NamesStartWith(path.names, folder.names);
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    SplitPath splitPath, splitFolder;
    PathVerdict ignored;
    return SplitFullPath(path, splitPath, ignored) && SplitFullPath(folder, splitFolder, ignored) &&
           IsAtOrBelow(splitPath, splitFolder);
}

SplitProtectedFolders SplitFolders(const ProtectedFolders& protectedFolders) {
    return {SplitEach(protectedFolders.system), SplitEach(protectedFolders.folders)};
}

PathVerdict CheckRemovablePath(const std::string& path, const ProtectedFolders& protectedFolders) {
    SplitPath split;
    return CheckRemovablePath(path, SplitFolders(protectedFolders), split);
}

PathVerdict CheckRemovablePath(const std::string& path, const SplitProtectedFolders& protectedFolders, SplitPath& split) {
    PathVerdict verdict;
    if (!SplitFullPath(path, split, verdict)) return verdict;
    if (split.names.size() == 1) return PathVerdict::DriveRoot;
    if (RelatesToAny(split, protectedFolders.system, true)) return PathVerdict::SystemFolder;
    if (RelatesToAny(split, protectedFolders.system, false) || RelatesToAny(split, protectedFolders.folders, false)) {
        return PathVerdict::ProtectedFolder;
    }
    return PathVerdict::Allowed;
}

const char* PathVerdictText(PathVerdict verdict) {
    switch (verdict) {
    case PathVerdict::Allowed: return "allowed";
    case PathVerdict::NotFullPath: return "not a full path on a drive";
    case PathVerdict::TooLong: return "longer than the longest path Windows handles";
    case PathVerdict::BadCharacters: return "holds characters no file name may hold";
    case PathVerdict::ParentComponent: return "holds a \"..\" component";
    case PathVerdict::DriveRoot: return "a drive's root";
    case PathVerdict::SystemFolder: return "in the Windows folder or another of the system's own folders";
    case PathVerdict::ProtectedFolder: return "a system or user folder, or a folder that holds one";
    }
    return "refused";
}

bool SplitRegistryPath(const std::string& keyText, RegistryPath& key) {
    if (keyText.compare(0, RootPrefixLength, LocalMachinePrefix) == 0) {
        key.root = RegistryRoot::LocalMachine;
    } else if (keyText.compare(0, RootPrefixLength, CurrentUserPrefix) == 0) {
        key.root = RegistryRoot::CurrentUser;
    } else {
        return false;
    }
    key.names = SplitNames(keyText.substr(RootPrefixLength), "\\");
    return true;
}

std::string JoinKeyPath(const RegistryPath& key) {
    std::string path;
    for (size_t i = 0; i < key.names.size(); ++i) path += (i == 0 ? "" : "\\") + key.names[i];
    return path;
}

std::string KeyText(const RegistryPath& key) {
    return (key.root == RegistryRoot::LocalMachine ? LocalMachinePrefix : CurrentUserPrefix) + JoinKeyPath(key);
}

bool IsAtOrBelow(const RegistryPath& key, const RegistryPath& ancestor) {
    return key.root == ancestor.root && NamesStartWith(key.names, ancestor.names);
}

KeyVerdict CheckRemovableKey(const std::string& keyText, const std::string& installName) {
    RegistryPath key;
    return CheckRemovableKey(keyText, installName, key);
}

KeyVerdict CheckRemovableKey(const std::string& keyText, const std::string& installName, RegistryPath& key) {
    if (!SplitRegistryPath(keyText, key)) return KeyVerdict::UnknownRoot;
    return CheckRemovableKey(key, installName);
}

KeyVerdict CheckRemovableKey(const RegistryPath& key, const std::string& installName) {
    const std::vector<std::string>& names = key.names;
    if (names.size() < 2) return KeyVerdict::NearHiveRoot;
    if (key.root == RegistryRoot::LocalMachine) {
        for (const char* system : {"SYSTEM", "SAM", "SECURITY", "HARDWARE", "BCD00000000"}) {
            if (SameName(names[0], system)) return KeyVerdict::SystemKey;
        }
    }
    // Keys that stand for a root of their own: the shared file types and classes, and the
    // 32-bit programs' view of SOFTWARE, which holds the same kinds of keys as SOFTWARE itself.
    static const std::vector<std::string> ownRoots[] = {
        {"SOFTWARE", "Classes"}, {"SOFTWARE", "WOW6432Node"}, {"SOFTWARE", "WOW6432Node", "Classes"}};
    for (const std::vector<std::string>& root : ownRoots) {
        if (NamesStartWith(names, root) && names.size() <= root.size() + 1) return KeyVerdict::NearHiveRoot;
    }
    if (!SameName(names[0], "SOFTWARE")) return KeyVerdict::Allowed;
    size_t vendor = names.size() > 2 && SameName(names[1], "WOW6432Node") ? 2 : 1;
    if (SameName(names[vendor], "Policies")) return KeyVerdict::PolicyKey;
    if (SameName(names[vendor], "Classes") && IsSystemClass(names[vendor + 1])) return KeyVerdict::SystemClass;
    if (!SameName(names[vendor], "Microsoft")) return KeyVerdict::Allowed;
    RegistryPath entry;
    SplitRegistryPath(std::string(LocalMachinePrefix) + UninstallKeyPath(installName), entry);
    std::vector<std::string> parent = SplitNames(UninstallKeyParent, "\\");
    bool ownEntry = key.root == RegistryRoot::LocalMachine && vendor == 1 && !installName.empty() &&
                    entry.names.size() > parent.size() && names.size() == entry.names.size() &&
                    NamesStartWith(names, entry.names);
    return ownEntry ? KeyVerdict::Allowed : KeyVerdict::MicrosoftKey;
}

const char* KeyVerdictText(KeyVerdict verdict) {
    switch (verdict) {
    case KeyVerdict::Allowed: return "allowed";
    case KeyVerdict::UnknownRoot: return "not below HKLM\\ or HKCU\\";
    case KeyVerdict::NearHiveRoot: return "a registry root or a key directly under one";
    case KeyVerdict::SystemKey: return "one of the system's own keys";
    case KeyVerdict::MicrosoftKey: return "below SOFTWARE\\Microsoft and not this program's uninstall entry";
    case KeyVerdict::PolicyKey: return "below SOFTWARE\\Policies, the administrators' policies";
    case KeyVerdict::SystemClass: return "a class through which the system starts programs";
    }
    return "refused";
}
