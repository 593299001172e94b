// The Add/Remove Programs entry of an install.
#include "uninstall/install_record_win32.h"

#include <windows.h>

#include "install/registry_names.h"
#include "text/wide.h"

namespace {

// A REG_SZ value; empty when missing or of another type.
std::string ReadText(HKEY key, const char* name) {
    std::wstring wideName = Wide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
        return std::string();
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value[0]), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::string();
    }
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return Narrow(value);
}

InstallRecord ReadEntry(const std::string& keyPath, REGSAM view) {
    InstallRecord record;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(keyPath).c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS) {
        return record;
    }
    record.found = true;
    record.installFolder = ReadText(key, InstallLocationValue);
    record.logPath = ReadText(key, InstallLogValue);
    record.logDigest = ReadText(key, InstallLogDigestValue);
    record.startMenuGroup = ReadText(key, StartMenuGroupValue);
    RegCloseKey(key);
    return record;
}

// The registry views an entry may lie in: the process's own, then both explicitly.
constexpr REGSAM Views[] = {0, KEY_WOW64_64KEY, KEY_WOW64_32KEY};

// An entry, under any name, that records a digest for logPath.
bool FindEntryOfLog(const std::string& logPath, InstallRecord& found) {
    for (REGSAM view : Views) {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(UninstallKeyParent).c_str(), 0, KEY_ENUMERATE_SUB_KEYS | view, &parent) !=
            ERROR_SUCCESS) {
            continue;
        }
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = 256;
            LONG result = RegEnumKeyExW(parent, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_MORE_DATA) continue;
            if (result != ERROR_SUCCESS) break;
            InstallRecord record = ReadEntry(UninstallKeyPath(Narrow(std::wstring_view(name, length))), view);
            if (RecordsDigestOf(record, logPath)) {
                RegCloseKey(parent);
                found = record;
                return true;
            }
        }
        RegCloseKey(parent);
    }
    return false;
}

}  // namespace

InstallRecord ReadInstallRecord(const std::string& installName, const std::string& logPath) {
    InstallRecord best;
    if (!installName.empty() && installName.find('\\') == std::string::npos) {
        for (REGSAM view : Views) {
            InstallRecord record = ReadEntry(UninstallKeyPath(installName), view);
            if (!record.found) continue;
            if (RecordsDigestOf(record, logPath)) return record;
            if (!best.found || (best.logDigest.empty() && !record.logDigest.empty())) best = record;
        }
    }
    // No entry of that name vouches for this log: one under another name may, and then the log's
    // name was changed (or borrowed), which the check must see.
    InstallRecord other;
    if (FindEntryOfLog(logPath, other)) {
        other.underLogsName = false;
        return other;
    }
    return best;
}
