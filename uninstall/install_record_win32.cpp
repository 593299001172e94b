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

InstallRecord ReadView(const std::string& installName, REGSAM view) {
    InstallRecord record;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(UninstallKeyPath(installName)).c_str(), 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS) {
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

}  // namespace

InstallRecord ReadInstallRecord(const std::string& installName, const std::string& logPath) {
    if (installName.empty() || installName.find('\\') != std::string::npos) return InstallRecord();
    InstallRecord best;
    for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY), REGSAM(KEY_WOW64_32KEY)}) {
        InstallRecord record = ReadView(installName, view);
        if (!record.found) continue;
        if (RecordsDigestOf(record, logPath)) return record;
        if (!best.found || (best.logDigest.empty() && !record.logDigest.empty())) best = record;
    }
    return best;
}
