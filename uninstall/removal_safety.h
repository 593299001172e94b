// What the uninstaller may remove. The install log is a file any program could have written, so
// every path and key it names passes these rules before anything is touched, and the folders and
// keys that removals leave empty are removed only where the same rules allow it.
//
// Paths: only a full path on a drive ("C:\..."), at most MaxRemovablePath bytes, without "..", wildcards,
// streams or characters no file name may hold. Never a drive root, nothing at or below the
// Windows folder (the system's own files), never a protected folder (Program Files, the user
// profiles, the shell folders) nor a folder that holds one. Windows ignores trailing dots and
// spaces of a name ("C:\Windows." is the Windows folder), so the rules compare names without them,
// and case-insensitively.
//
// Keys: only below "HKLM\" or "HKCU\", as the installer writes them; never a hive's root nor a key
// directly under it (HKLM\SOFTWARE); under SOFTWARE\Microsoft only the Add/Remove Programs entry
// of the log's own install name; nothing of the system's keys (HKLM\SYSTEM, SAM, SECURITY,
// HARDWARE, BCD00000000), of the policies (SOFTWARE\Policies) nor of the classes through which
// the system starts programs; SOFTWARE\Classes and SOFTWARE\WOW6432Node count as roots of
// their own.
//
// These rules are the second fence: the uninstall plan first confines every removal to what the
// install made (log_trust.h).
//
// Portable: the protected folders of the running system are handed in by the caller.
#pragma once

#include <string>
#include <vector>

enum class PathVerdict {
    Allowed,
    NotFullPath,      // relative, a network or device path, or no drive letter
    TooLong,          // more than MaxRemovablePath characters
    BadCharacters,    // wildcards, a stream (':'), control bytes, or " < > |
    ParentComponent,  // a ".." component, or a name of dots only
    DriveRoot,
    SystemFolder,     // the Windows folder or anything below it, or below Config.msi and the like
    ProtectedFolder,  // a protected folder itself, or a folder that holds one
};

// The longest path the uninstaller removes: the file API's long form holds 32,767 UTF-16 units
// with its "\\?\" prefix and terminator. Counted in UTF-8 bytes, never fewer than the units.
constexpr size_t MaxRemovablePath = 32767 - 5;

// The folders of the running system that no removal may touch, as the Win32 edge finds them.
struct ProtectedFolders {
    std::vector<std::string> system;    // nothing at or below these (the Windows folder)
    std::vector<std::string> folders;   // never these, nor a folder above one of them
};

// A path split into its names: the drive ("C:") first, "." and empty names left out, trailing
// dots and spaces of each name removed. The names keep their case.
struct SplitPath {
    std::vector<std::string> names;
};

// Splits and checks the form of path (not the protected folders). False with the verdict when the
// form itself is refused.
bool SplitFullPath(const std::string& path, SplitPath& split, PathVerdict& verdict);

// The names joined with '\' ("C:\Games\Zel"); the drive alone gives "C:\".
std::string JoinPath(const SplitPath& split);

// Whether path is folder or lies below it; names compared case-insensitively.
bool IsAtOrBelow(const SplitPath& path, const SplitPath& folder);
bool IsAtOrBelow(const std::string& path, const std::string& folder);

// The protected folders split once, for the checks of a whole log; the ones whose form is
// refused are left out (no path the rules allow can lie at or above them).
struct SplitProtectedFolders {
    std::vector<SplitPath> system;
    std::vector<SplitPath> folders;
};
SplitProtectedFolders SplitFolders(const ProtectedFolders& protectedFolders);

// The verdict on removing path (a file, a folder or a folder tree). The second form also gives
// the path split, as the verdict found it.
PathVerdict CheckRemovablePath(const std::string& path, const ProtectedFolders& protectedFolders);
PathVerdict CheckRemovablePath(const std::string& path, const SplitProtectedFolders& protectedFolders, SplitPath& split);
const char* PathVerdictText(PathVerdict verdict);

enum class RegistryRoot { LocalMachine, CurrentUser };

// A key of the log: its root and its names (the key path split at '\', empty names left out).
struct RegistryPath {
    RegistryRoot root = RegistryRoot::LocalMachine;
    std::vector<std::string> names;
};

// Splits "HKLM\..." or "HKCU\..." (the installer's prefixes, byte for byte). False for any other
// root.
bool SplitRegistryPath(const std::string& keyText, RegistryPath& key);
// The key path below the root, names joined with '\'.
std::string JoinKeyPath(const RegistryPath& key);
// The key as the log writes it, with its root prefix.
std::string KeyText(const RegistryPath& key);
bool IsAtOrBelow(const RegistryPath& key, const RegistryPath& ancestor);

enum class KeyVerdict {
    Allowed,
    UnknownRoot,     // neither "HKLM\" nor "HKCU\"
    NearHiveRoot,    // a hive root, a key directly under one, or the same for Classes and WOW6432Node
    SystemKey,       // below HKLM\SYSTEM, SAM, SECURITY or HARDWARE
    MicrosoftKey,    // below SOFTWARE\Microsoft, other than the install's own uninstall entry
    PolicyKey,       // below SOFTWARE\Policies
    SystemClass,     // below a class of SOFTWARE\Classes that starts programs (exefile, CLSID...)
};

// The verdict on removing the key keyText (or a value in it). installName is the log's; its
// Add/Remove Programs entry is the one key below SOFTWARE\Microsoft that may go.
KeyVerdict CheckRemovableKey(const std::string& keyText, const std::string& installName);
KeyVerdict CheckRemovableKey(const RegistryPath& key, const std::string& installName);
// The same for keyText, also giving it split, as the verdict found it.
KeyVerdict CheckRemovableKey(const std::string& keyText, const std::string& installName, RegistryPath& key);
const char* KeyVerdictText(KeyVerdict verdict);
