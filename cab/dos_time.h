// The DOS date and time a cabinet stores for each entry, in local time:
//
//     date  bits 0-4 day, 5-8 month, 9-15 years since 1980
//     time  bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
//
// Decoded here for every reader of the fields (listings, extracted files' times).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace cab {

struct DosMoment {
    unsigned year, month, day, hour, minute, second;
};

inline DosMoment DecodeDosDateTime(uint16_t date, uint16_t time) {
    return {1980u + (date >> 9), (date >> 5) & 15u, date & 31u, unsigned(time >> 11), (time >> 5) & 63u,
            (time & 31u) * 2};
}

// "YYYY-MM-DD hh:mm:ss", the fields as stored (no range checks).
inline std::string FormatDosDateTime(uint16_t date, uint16_t time) {
    DosMoment m = DecodeDosDateTime(date, time);
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", m.year, m.month, m.day, m.hour, m.minute,
                  m.second);
    return text;
}

}  // namespace cab
