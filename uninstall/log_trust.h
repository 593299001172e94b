// Whether the uninstaller may believe the log, and how far its removals reach.
//
// The log is a file: whoever can write where it lies can add lines to it. The Add/Remove
// Programs entry lies where only administrators write, and the install recorded there the log's
// full path, its SHA-256 once complete, the install folder and the Start-menu group. So:
//   - Verified: the entry of the log's InstallName names this log and its digest matches. The
//     removals reach the install folder, the Start-menu group and the shortcuts the log names;
//     the keys the install created (its CreatedRegKey lines) and its Add/Remove entry.
//   - Changed or OtherLog: the entry records a digest, but of other bytes or for another log (a
//     log changed after the install, or an InstallName borrowed from another install), or the
//     entry that records this log is not the one its InstallName names (a changed name, which
//     would otherwise escape the check). Nothing is removed.
//   - Unrecorded: the entry records no digest (an install older than the digest, or one killed
//     before its end), or there is no entry at all. The removals reach only the install folder
//     the entry records, and only when the log lies in it (and the Start-menu group the entry
//     records, when it names this log); otherwise only the folder that holds the log (an install
//     killed before its registry step keeps its log there). Of the keys only the Add/Remove
//     entry, when it names this log or the log lies in its folder: a key the log names may have
//     stood before the install, and a log without digest cannot say.
// Every path and key inside that reach still passes the removal rules (removal_safety.h), the
// second fence. Portable: the Win32 side reads the entry.
#pragma once

#include <string>
#include <vector>

#include "uninstall/install_log_reader.h"
#include "uninstall/removal_safety.h"

// The Add/Remove Programs entry of an install name, as the Win32 side finds it.
struct InstallRecord {
    bool found = false;
    std::string installFolder;   // InstallLocation
    std::string logPath;         // the log the install wrote; empty in older entries
    std::string logDigest;       // its SHA-256 in hex; empty until the log was complete
    std::string startMenuGroup;  // the shortcuts' folder; empty in older entries
    bool underLogsName = true;   // the entry of the log's InstallName; false: found as the one
                                 // entry that records this log, under another name
};

enum class LogTrust {
    Verified,
    Unrecorded,
    Changed,   // this log, other bytes
    OtherLog,  // the entry's digest is that of another log
};

// Whether the entry records a digest of the log at logPath (a full path).
bool RecordsDigestOf(const InstallRecord& record, const std::string& logPath);

// logPath is the log's full path, log as read from it (its sha256 set).
LogTrust CheckLogTrust(const InstallRecord& record, const std::string& logPath, const InstallLogContents& log);
// Whether the uninstall may go on: anything but a digest that does not fit.
inline bool MayUninstall(LogTrust trust) { return trust == LogTrust::Verified || trust == LogTrust::Unrecorded; }
// Why the uninstall stops, for the message and the report.
const char* LogTrustText(LogTrust trust);

// How far removals reach. A path or key outside is refused whatever the log says.
struct RemovalScope {
    std::vector<SplitPath> folders;  // files and trees at or below these
    std::vector<SplitPath> files;    // and these files themselves
    std::vector<RegistryPath> keys;  // keys at or below these (values pass the removal rules alone)
};

RemovalScope ScopeOfInstall(const InstallLogContents& log, const InstallRecord& record, LogTrust trust,
                            const std::string& logPath, const SplitProtectedFolders& protectedFolders);

bool InScope(const RemovalScope& scope, const SplitPath& path);
bool InScope(const RemovalScope& scope, const RegistryPath& key);
// Whether folder is or holds a folder or file of the scope: the folders above the install
// folder and the shortcuts, which may go once removals leave them empty.
bool HoldsReach(const RemovalScope& scope, const SplitPath& folder);
