// The descriptor language's access lists: "D:" then flags (P protected, AI auto-inherited, AR),
// then entries "(type;flags;rights;object;inherited object;account)".
#include "safety/access_list.h"

#include <cstdlib>

#include "config/paths.h"

namespace {

// The rights' two-letter names and their bits.
struct RightName {
    const char* name;
    uint32_t bits;
};
const RightName RightNames[] = {
    {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
    {"RC", 0x00020000}, {"SD", 0x00010000}, {"WD", 0x00040000}, {"WO", 0x00080000},
    {"RP", 0x00000010}, {"WP", 0x00000020}, {"CC", 0x00000001}, {"DC", 0x00000002},
    {"LC", 0x00000004}, {"SW", 0x00000008}, {"LO", 0x00000080}, {"DT", 0x00000040},
    {"CR", 0x00000100}, {"FA", 0x001f01ff}, {"FR", 0x00120089}, {"FW", 0x00120116},
    {"FX", 0x001200a0}, {"KA", 0x000f003f}, {"KR", 0x00020019}, {"KW", 0x00020006},
    {"KX", 0x00020019},
};

// What lets a holder change a folder or what it holds: write or add a file (0x2), append or add
// a folder (0x4), write extended attributes (0x10), delete a child (0x40), write attributes
// (0x100), delete (DELETE), change the rights (WRITE_DAC), take the ownership (WRITE_OWNER),
// and the generic all and write.
constexpr uint32_t ChangingRights = 0x2 | 0x4 | 0x10 | 0x40 | 0x100 | 0x00010000 | 0x00040000 | 0x00080000 |
                                    0x10000000 | 0x40000000;

// The accounts that may: the Administrators, SYSTEM and TrustedInstaller; and the creator-owner
// placeholders (CREATOR OWNER, CREATOR GROUP and their server forms), which stand for whoever
// makes a new entry: the installer.
const char* const TrustedAccounts[] = {
    "BA", "S-1-5-32-544", "SY", "S-1-5-18",
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // NT SERVICE\TrustedInstaller
    "CO", "S-1-3-0", "CG", "S-1-3-1", "S-1-3-2", "S-1-3-3",
};

bool IsTrusted(const std::string& account) {
    std::string upper = UpperCase(account);
    for (const char* trusted : TrustedAccounts) {
        if (upper == trusted) return true;
    }
    return false;
}

bool ParseRights(const std::string& text, uint32_t& rights) {
    rights = 0;
    if (text.empty()) return false;
    if (text[0] >= '0' && text[0] <= '9') {
        char* end = nullptr;
        unsigned long value = std::strtoul(text.c_str(), &end, 0);
        if (*end != '\0') return false;
        rights = uint32_t(value);
        return true;
    }
    if (text.size() % 2 != 0) return false;
    for (size_t at = 0; at < text.size(); at += 2) {
        bool known = false;
        for (const RightName& name : RightNames) {
            if (text.compare(at, 2, name.name) == 0) {
                rights |= name.bits;
                known = true;
                break;
            }
        }
        if (!known) return false;
    }
    return true;
}

// One entry's six fields, separated by ";".
bool ParseEntry(const std::string& text, AccessEntry& entry) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (fields.size() != 6) return false;
    const std::string& type = fields[0];
    entry.allows = type == "A" || type == "OA" || type == "XA" || type == "ZA";
    entry.inheritOnly = false;
    for (size_t at = 0; at < fields[1].size(); at += 2) {
        if (fields[1].compare(at, 2, "IO") == 0) entry.inheritOnly = true;
    }
    entry.account = fields[5];
    return !entry.account.empty() && ParseRights(fields[2], entry.rights);
}

}  // namespace

bool ParseAccessList(const std::string& text, std::vector<AccessEntry>& entries, bool& noAccessList) {
    entries.clear();
    noAccessList = false;
    size_t start = text.find("D:");
    if (start == std::string::npos) {
        noAccessList = true;
        return !text.empty();
    }
    size_t at = start + 2;
    if (text.compare(at, 17, "NO_ACCESS_CONTROL") == 0) {
        noAccessList = true;
        return true;
    }
    while (at < text.size() && text[at] != '(' && text[at] != ':') ++at;  // its flags; ':' ends the part
    while (at < text.size() && text[at] == '(') {
        size_t end = text.find(')', at);
        if (end == std::string::npos) return false;
        AccessEntry entry;
        if (!ParseEntry(text.substr(at + 1, end - at - 1), entry)) return false;
        entries.push_back(entry);
        at = end + 1;
    }
    return true;
}

bool LetsOthersChange(const AccessEntry& entry, const std::string& runningAccount) {
    return entry.allows && (entry.rights & ChangingRights) && !IsTrusted(entry.account) &&
           UpperCase(entry.account) != UpperCase(runningAccount);
}

bool OthersMayChange(const std::vector<AccessEntry>& entries, const std::string& runningAccount) {
    for (const AccessEntry& entry : entries) {
        if (LetsOthersChange(entry, runningAccount)) return true;
    }
    return false;
}

bool OthersMayChange(const std::string& descriptorText, const std::string& runningAccount) {
    std::vector<AccessEntry> entries;
    bool noAccessList = false;
    return !ParseAccessList(descriptorText, entries, noAccessList) || noAccessList ||
           OthersMayChange(entries, runningAccount);
}
