// Times and attributes for extracted entries (see entry_file.h). Failures are ignored: the
// entry's bytes are what matters, the rest is set where it can be.
#include "tools/cabx/entry_file.h"

#include <ctime>

#include "cab/dos_time.h"
#include "filerange/file_names.h"
#include "tools/threads/threads.h"

namespace {

// mktime reads the time zone into state the C library shares between threads; extraction
// passes side by side take turns.
Mutex TimeZoneLock;

// The entry's local time as the C library counts it.
std::time_t DosToTime(uint16_t date, uint16_t time) {
    const cab::DosMoment m = cab::DecodeDosDateTime(date, time);
    std::tm t = {};
    t.tm_mday = int(m.day);
    t.tm_mon = int(m.month) - 1;
    t.tm_year = int(m.year) - 1900;
    t.tm_sec = int(m.second);
    t.tm_min = int(m.minute);
    t.tm_hour = int(m.hour);
    t.tm_isdst = -1;
    LockHold hold(TimeZoneLock);
    return std::mktime(&t);
}

}  // namespace

void SetEntryTimeAndAttributes(const std::string& path, uint16_t date, uint16_t time, uint16_t attribs) {
    const std::time_t when = DosToTime(date, time);
    if (when != static_cast<std::time_t>(-1)) SetFileModified(path, int64_t(when));
    SetDosAttributes(path, attribs);
}
