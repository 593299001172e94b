// The registry step. Log lines for a value are written before its key is examined, so the
// uninstaller also learns of a value whose writing failed; on failure the log stops inside the
// registry group, without its closing line.
#include "install/registry.h"

#include "config/config_document.h"
#include "config/paths.h"
#include "driver/messages.h"
#include "install/install_log.h"
#include "text/wide.h"

namespace {

enum RegValueType { TypeText = 0, TypeDword = 1, TypeBinary = 2 };

// The Add/Remove Programs entry this run wrote, below HKEY_LOCAL_MACHINE; empty until then. Made
// before any thread starts (a first-use local static would bring the run-time's thread library
// into the installer for its guard).
std::string TheWrittenUninstallKey;
std::string& WrittenUninstallKey() { return TheWrittenUninstallKey; }

// The topmost key of path below root that is missing; empty when the whole path exists (or a
// key on the way cannot be read, which then counts as existing: the uninstall must not remove a
// key it did not make).
std::string FirstMissingKey(HKEY root, const std::string& path) {
    std::string prefix;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            prefix += (prefix.empty() ? "" : "\\") + path.substr(start, end - start);
            RegistryKey key;
            if (RegOpenKeyExW(root, Wide(prefix).c_str(), 0, KEY_READ, key.Receive()) == ERROR_FILE_NOT_FOUND) return prefix;
        }
        start = end + 1;
    }
    return std::string();
}

// Creates or opens path below root as every key of this step is made: class "Key", kept across
// restarts, full access. created receives the topmost key this call made, empty when it made none.
bool CreateKey(HKEY root, const std::string& path, RegistryKey& key, std::string* created = nullptr) {
    std::string missing = created ? FirstMissingKey(root, path) : std::string();
    wchar_t keyClass[] = L"Key";
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, Wide(path).c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        key.Receive(), &disposition) != ERROR_SUCCESS) {
        return false;
    }
    if (created) *created = disposition == REG_CREATED_NEW_KEY ? missing : std::string();
    return true;
}

// REG_SZ: the text in UTF-16 and its terminating zero. Whether the write succeeded is not
// examined: a value that cannot be written does not stop the install.
void SetText(HKEY key, const std::string& name, const std::string& text) {
    const std::wstring wide = Wide(text);
    RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

void SetDword(HKEY key, const std::string& name, uint32_t number) {
    BYTE bytes[4] = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
    RegSetValueExW(key, Wide(name).c_str(), 0, REG_DWORD, bytes, sizeof bytes);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes one value of install.xml into the open key; false for an unknown type.
bool SetValue(HKEY key, int32_t typeNum, const std::string& name, const std::string& data) {
    switch (typeNum) {
    case TypeText:
        SetText(key, name, data);
        return true;
    case TypeDword:
        SetDword(key, name, RegistryDwordOf(data));
        return true;
    case TypeBinary: {
        BinaryData binary = RegistryBinaryOf(data);
        for (int i = 0; i < binary.malformedPairs; ++i) FatalMessage(SetupText(TextId::RegistryBinaryError));
        static const BYTE NoBytes = 0;  // a valid pointer for an empty value
        const BYTE* bytes = binary.bytes.empty() ? &NoBytes : binary.bytes.data();
        RegSetValueExW(key, Wide(name).c_str(), 0, REG_BINARY, bytes, static_cast<DWORD>(binary.bytes.size()));
        return true;
    }
    default:
        return false;
    }
}

bool WriteValue(const RegValue& value, const DefineTable& defines) {
    std::string keyText = defines.Expand(value.Key);
    std::string name = defines.Expand(value.Name);
    std::string data = defines.Expand(value.Value);

    WriteLogLine(LogLine::RegValueBegin);
    WriteLogLine(LogLine::RegKey, keyText);
    WriteLogLine(LogLine::RegName, name);
    WriteLogLine(LogLine::RegValueEnd);

    HKEY root = nullptr;
    if (!RegistryRootOf(keyText, root)) {
        FatalMessage(SetupText(TextId::RegistryInvalidKey, {{"key", keyText}}));
        return false;
    }
    RegistryKey key;
    std::string created;
    if (!CreateKey(root, keyText.substr(RootPrefixLength), key, &created)) {
        FatalMessage(SetupText(TextId::RegistryKeyFailed, {{"key", keyText}}));
        return false;
    }
    // Logged once made: a key that stood before the install (its publisher's) is never the
    // uninstall's to remove.
    if (!created.empty()) WriteLogLine(LogLine::CreatedRegKey, keyText.substr(0, RootPrefixLength) + created);
    if (!SetValue(key.get(), value.TypeNum, name, data)) {
        // The key just created stays, without the value.
        FatalMessage(SetupText(TextId::RegistryInvalidType, {{"name", name}}));
        return false;
    }
    return true;
}

// The Add/Remove Programs entry. A key that cannot be created is passed over in silence: the
// game is installed, only its entry in the list is missing.
void WriteUninstallEntry(const std::string& keyPath, const std::string& installName, const std::string& uninstallCommand,
                         const std::string& logPath, const DefineTable& defines, uint64_t installedBytes) {
    RegistryKey key;
    if (!CreateKey(HKEY_LOCAL_MACHINE, keyPath, key)) return;
    WrittenUninstallKey() = keyPath;
    SetText(key.get(), "DisplayName", installName);
    SetText(key.get(), "UninstallString", uninstallCommand);
    if (!uninstallCommand.empty()) SetText(key.get(), "QuietUninstallString", uninstallCommand + " /S");
    const struct {
        const char* value;
        const char* define;
    } fromDefines[] = {{"DisplayVersion", VersionDefine},
                       {"Publisher", PublisherDefine},
                       {"URLInfoAbout", WebAddressDefine},
                       {"DisplayIcon", IconDefine}};
    for (const auto& item : fromDefines) {
        const std::string text = defines.Expand(defines.Lookup(item.define));
        if (!text.empty()) SetText(key.get(), item.value, text);
    }
    SetText(key.get(), InstallLocationValue, StripTrailingSeparator(defines.Expand(defines.Lookup("InstallPath"))));
    // What the uninstaller confines itself to; the log's digest follows when the log is complete.
    SetText(key.get(), InstallLogValue, logPath);
    SetText(key.get(), StartMenuGroupValue, StripTrailingSeparator(defines.Expand(defines.Lookup("AppFolder"))));
    RegDeleteValueW(key.get(), Wide(InstallLogDigestValue).c_str());
    const uint64_t kilobytes = (installedBytes + 1023) / 1024;
    SetDword(key.get(), "EstimatedSize", kilobytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(kilobytes));
    SYSTEMTIME today;
    GetLocalTime(&today);
    SetText(key.get(), "InstallDate", std::to_string(today.wYear) + TwoDigits(today.wMonth) + TwoDigits(today.wDay));
    SetDword(key.get(), "NoModify", 1);
    SetDword(key.get(), "NoRepair", 1);
}

}  // namespace

bool RegistryRootOf(const std::string& keyText, HKEY& root) {
    if (keyText.compare(0, RootPrefixLength, LocalMachinePrefix) == 0) {
        root = HKEY_LOCAL_MACHINE;
        return true;
    }
    if (keyText.compare(0, RootPrefixLength, CurrentUserPrefix) == 0) {
        root = HKEY_CURRENT_USER;
        return true;
    }
    return false;
}

uint32_t RegistryDwordOf(const std::string& text) { return static_cast<uint32_t>(ReadDecimal(text)); }

BinaryData RegistryBinaryOf(const std::string& text) {
    BinaryData data;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string pair = UpperCase(text.substr(i, 2));
        int high = HexDigitValue(pair[0]);
        int low = pair.size() == 2 ? HexDigitValue(pair[1]) : -1;
        if (high >= 0 && low >= 0) {
            data.bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        } else {
            ++data.malformedPairs;
        }
        i += 2;
    }
    return data;
}

bool WriteRegistry(const InstallConfig& config, const DefineTable& defines, uint64_t installedBytes) {
    WriteLogLine(LogLine::RegistryBegin);
    for (const RegValue& value : config.Registry) {
        if (!WriteValue(value, defines)) return false;
    }
    std::string installName = defines.Expand(defines.Lookup("InstallName"));
    std::string keyPath = UninstallKeyPath(installName);
    WriteUninstallEntry(keyPath, installName, defines.Expand(config.UninstallCmd), defines.Expand(config.InstallLog), defines,
                        installedBytes);
    WriteLogLine(LogLine::RegistryEnd);
    WriteLogLine(LogLine::UninstallKey, keyPath);
    return true;
}

void RecordInstallLogDigest(const std::string& digest) {
    if (WrittenUninstallKey().empty()) return;
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(WrittenUninstallKey()).c_str(), 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS) {
        return;
    }
    SetText(key.get(), InstallLogDigestValue, digest);
}
