// Trust in the log and the reach of its removals.
#include "uninstall/log_trust.h"

#include <utility>

#include "config/paths.h"
#include "install/registry_names.h"

namespace {

bool SplitsTo(const std::string& path, SplitPath& split) {
    PathVerdict ignored;
    return SplitFullPath(path, split, ignored);
}

// The same file, as the removal rules compare names.
bool SamePath(const std::string& a, const std::string& b) {
    SplitPath splitA, splitB;
    return SplitsTo(a, splitA) && SplitsTo(b, splitB) && splitA.names.size() == splitB.names.size() &&
           IsAtOrBelow(splitA, splitB);
}

// A folder of the scope: only one the removal rules would let go as a whole (never a drive's
// root, the Windows folder, Program Files or a profile), so that a recorded or guessed folder
// of that kind opens nothing.
void AddFolder(RemovalScope& scope, const std::string& folder, const SplitProtectedFolders& protectedFolders) {
    SplitPath split;
    if (!folder.empty() && CheckRemovablePath(folder, protectedFolders, split) == PathVerdict::Allowed) {
        scope.folders.push_back(std::move(split));
    }
}

void AddKey(RemovalScope& scope, const std::string& keyText) {
    RegistryPath key;
    if (SplitRegistryPath(keyText, key)) scope.keys.push_back(std::move(key));
}

}  // namespace

bool RecordsDigestOf(const InstallRecord& record, const std::string& logPath) {
    return record.found && !record.logDigest.empty() && SamePath(record.logPath, logPath);
}

LogTrust CheckLogTrust(const InstallRecord& record, const std::string& logPath, const InstallLogContents& log) {
    if (!record.found || record.logDigest.empty()) return LogTrust::Unrecorded;
    if (!RecordsDigestOf(record, logPath)) return LogTrust::OtherLog;
    if (!record.underLogsName) return LogTrust::Changed;
    return UpperCase(record.logDigest) == UpperCase(log.sha256) ? LogTrust::Verified : LogTrust::Changed;
}

const char* LogTrustText(LogTrust trust) {
    switch (trust) {
    case LogTrust::Verified: return "the log is the one the install wrote";
    case LogTrust::Unrecorded: return "the install recorded no digest of its log";
    case LogTrust::Changed: return "the log was changed after the install; nothing was removed";
    case LogTrust::OtherLog: return "the log names the Add/Remove Programs entry of another install; nothing was removed";
    }
    return "";
}

RemovalScope ScopeOfInstall(const InstallLogContents& log, const InstallRecord& record, LogTrust trust,
                            const std::string& logPath, const SplitProtectedFolders& protectedFolders) {
    RemovalScope scope;
    if (!MayUninstall(trust)) return scope;
    const std::string entry = std::string(LocalMachinePrefix) + UninstallKeyPath(log.installName);
    if (trust == LogTrust::Verified) {
        AddFolder(scope, record.installFolder, protectedFolders);
        AddFolder(scope, record.startMenuGroup, protectedFolders);
        for (const std::string& shortcut : log.shortcuts) {
            SplitPath split;
            if (SplitsTo(shortcut, split)) scope.files.push_back(std::move(split));
        }
        for (const std::string& key : log.createdRegKeys) AddKey(scope, key);
        AddKey(scope, entry);
        return scope;
    }
    SplitPath logSplit, installFolder;
    bool logInInstallFolder = record.found && SplitsTo(logPath, logSplit) &&
                              SplitsTo(record.installFolder, installFolder) && installFolder.names.size() > 1 &&
                              IsAtOrBelow(logSplit, installFolder);
    AddFolder(scope, logInInstallFolder ? record.installFolder : DirectoryPart(logPath), protectedFolders);
    // An install of today killed before its end: the entry names this log, and the group it
    // records is as much the administrator's as the install folder.
    const bool namesThisLog = record.found && SamePath(record.logPath, logPath);
    if (namesThisLog) AddFolder(scope, record.startMenuGroup, protectedFolders);
    if (logInInstallFolder || namesThisLog) AddKey(scope, entry);
    return scope;
}

bool InScope(const RemovalScope& scope, const SplitPath& path) {
    for (const SplitPath& folder : scope.folders) {
        if (IsAtOrBelow(path, folder)) return true;
    }
    for (const SplitPath& file : scope.files) {
        if (file.names.size() == path.names.size() && IsAtOrBelow(path, file)) return true;
    }
    return false;
}

bool InScope(const RemovalScope& scope, const RegistryPath& key) {
    for (const RegistryPath& reach : scope.keys) {
        if (IsAtOrBelow(key, reach)) return true;
    }
    return false;
}

bool HoldsReach(const RemovalScope& scope, const SplitPath& folder) {
    for (const std::vector<SplitPath>* list : {&scope.folders, &scope.files}) {
        for (const SplitPath& path : *list) {
            if (IsAtOrBelow(path, folder)) return true;
        }
    }
    return false;
}
