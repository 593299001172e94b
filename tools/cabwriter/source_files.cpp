// Listing files on disk as cabinet entries.
#include "tools/cabwriter/source_files.h"

#include <algorithm>
#include <map>

#include "config/paths.h"
#include "filerange/file_names.h"
#include "text/utf8.h"

namespace cabwriter {
namespace {

// Only the bytes A to Z are folded, so a UTF-8 name's other letters keep their case, and
// SortEntries catches names that differ only in ASCII letter case.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

// Why the installer could not unpack a file of this name (one component of its path), or
// nothing when it can.
const char* RefusedNameReason(const std::string& component) {
    if (!IsValidUtf8(component)) return "its name is not valid UTF-8";
    if (!IsSafeNameComponent(component)) {
        return "Windows cannot hold its name (a control character, one of < > : \" / \\ | ? *, a final dot or "
               "space, or a device name such as CON, NUL or COM1)";
    }
    return nullptr;
}

// The files below folder (links to files count; links to folders are not followed), their
// names prefixed with namePrefix and joined with backslashes.
bool AddFilesBelow(const std::string& folder, const std::string& namePrefix, std::vector<CabinetEntry>& found,
                   std::string& error) {
    std::vector<std::string> names;
    if (!ListFolder(folder, names)) {
        error = "cannot list '" + folder + "'";
        return false;
    }
    // Each component is checked before the folder test, so a folder with a refused name fails the
    // listing even when it holds no files.
    for (const std::string& component : names) {
        const std::string path = folder + "/" + component;
        const std::string name = namePrefix + component;
        if (const char* reason = RefusedNameReason(component)) {
            error = "'" + ShownName(name) + "' cannot be installed: " + reason;
            return false;
        }
        if (IsPlainFolder(path)) {
            if (!AddFilesBelow(path, name + "\\", found, error)) return false;
            continue;
        }
        FileFacts facts;
        if (!ReadFileFacts(path, facts) || !facts.regular) continue;  // a dangling link, a link to a folder, a pipe
        // The length counts bytes of the whole prefixed name, backslashes included. It is checked
        // only for files, so a deep folder with no files never fails here.
        if (name.size() > MaxNameLength) {
            error = "name too long for a cabinet (" + std::to_string(name.size()) + " bytes, at most " +
                    std::to_string(MaxNameLength) + "): " + name;
            return false;
        }
        CabinetEntry entry;
        if (!EntryFromFile(path, name, entry, error)) return false;
        found.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

// The date packs the year minus 1980 into bits 9 to 15, the month into 5 to 8 and the day into 0
// to 4. The time packs hours, minutes and two-second steps, so 14:30:45 gives (14<<11)|(30<<5)|22
// = 29654. An unknown moment or one before 1980 gets the earliest stamp.
void DosDateTime(std::time_t moment, uint16_t& date, uint16_t& time) {
    std::tm local{};
#ifdef _WIN32
    bool known = localtime_s(&local, &moment) == 0;
#else
    bool known = localtime_r(&moment, &local) != nullptr;
#endif
    int year = known ? local.tm_year + 1900 : 1980;
    if (!known || year < 1980) {
        date = uint16_t((1 << 5) | 1);  // 1980-01-01
        time = 0;
        return;
    }
    // 2107 is 1980 plus 127, the largest year seven bits hold. Later moments take the last day and
    // two-second step the fields can express.
    if (year > 2107) {
        date = uint16_t((127 << 9) | (12 << 5) | 31);
        time = uint16_t((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = uint16_t(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // tm_sec may be 60 on a leap second; DOS counts two-second steps up to 29.
    time = uint16_t((local.tm_hour << 11) | (local.tm_min << 5) | std::min(local.tm_sec / 2, 29));
}

// Only entries stamped after `latest` change, and they take latest's own DOS stamp. Earlier
// entries keep theirs.
void ClampEntryTimes(std::vector<CabinetEntry>& entries, std::time_t latest) {
    uint16_t date = 0, time = 0;
    DosDateTime(latest, date, time);
    // DOS dates and times order as their fields do: years, months and days, then the time.
    for (CabinetEntry& entry : entries) {
        if (entry.date > date || (entry.date == date && entry.time > time)) {
            entry.date = date;
            entry.time = time;
        }
    }
}

// The entry is reset first, so fields not set here keep CabinetEntry's defaults. The size is the
// one at listing time, which FolderReader later holds the file to.
bool EntryFromFile(const std::string& path, const std::string& name, CabinetEntry& entry, std::string& error) {
    FileFacts facts;
    if (!ReadFileFacts(path, facts) || !facts.regular) {
        error = "cannot read '" + path + "'";
        return false;
    }
    entry = CabinetEntry();
    entry.name = name;
    entry.sourcePath = path;
    entry.size = facts.size;
    DosDateTime(std::time_t(facts.modified), entry.date, entry.time);
    entry.attribs = facts.dosAttributes;
    return true;
}

bool SortEntries(std::vector<CabinetEntry>& entries, std::string& error) {
    // Plain string comparison orders by bytes, so uppercase names sort before lowercase ones.
    std::sort(entries.begin(), entries.end(),
              [](const CabinetEntry& a, const CabinetEntry& b) { return a.name < b.name; });
    std::map<std::string, const CabinetEntry*> seen;
    for (const CabinetEntry& entry : entries) {
        // The map keys on the lowercased name, so a repeated identical name also collides. The
        // message names the entry seen first. The stored pointers stay valid because the vector is
        // not changed during the loop.
        auto inserted = seen.emplace(LowerAscii(entry.name), &entry);
        if (!inserted.second) {
            error = "'" + inserted.first->second->name + "' and '" + entry.name +
                    "' differ only in letter case; Windows would install them as one file";
            return false;
        }
    }
    return true;
}

bool AddFolderFiles(const std::string& folder, const std::string& namePrefix, std::vector<CabinetEntry>& entries,
                    std::string& error) {
    if (!IsFolder(folder)) {
        error = "'" + folder + "' is not a folder";
        return false;
    }
    // Files are gathered apart first, so a failure partway leaves `entries` as it was.
    std::vector<CabinetEntry> found;
    if (!AddFilesBelow(folder, namePrefix, found, error)) return false;
    entries.insert(entries.end(), found.begin(), found.end());
    // The whole list is sorted again, so the letter-case check also covers entries from earlier
    // calls.
    return SortEntries(entries, error);
}

}  // namespace cabwriter
