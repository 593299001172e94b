// One CFFILE record as both writers lay it out: size, offset in the folder, folder, DOS date and
// time, attributes, then the NUL-terminated name. A name that is not plain ASCII is stored as
// UTF-8 with the format's UTF-8 flag among the attributes, so that other tools read it as such;
// an ASCII name's record is what it was before names were Unicode.
#pragma once

#include <cstdint>
#include <vector>

#include "cab/entry_name.h"
#include "tools/cabwriter/cabinet_writer.h"
#include "tools/cabwriter/little_endian.h"

namespace cabwriter {

inline void PutFileRecord(std::vector<uint8_t>& head, const CabinetEntry& entry, uint64_t folderOffset,
                          uint32_t folder) {
    PutU32(head, uint32_t(entry.size));
    PutU32(head, uint32_t(folderOffset));
    PutU16(head, folder);
    PutU16(head, entry.date);
    PutU16(head, entry.time);
    PutU16(head, cab::EntryNameAttributes(entry.name, entry.attribs));
    head.insert(head.end(), entry.name.begin(), entry.name.end());
    head.push_back(0);
}

}  // namespace cabwriter
