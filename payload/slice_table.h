// The slice table: an installer's record of the data files ("slices") beside it that hold the
// cabinets after the first of its cabinet set, in the set's order, each with its size and
// SHA-256. It lies in the installer's own payload, so that signing the installer covers them.
//
// Record data, little-endian:
//
//     count       uint32
//     per slice:  size    uint64   bytes of the file
//                 sha256  32 bytes the digest of the whole file
//                 name    1 to 255 bytes and a NUL: the file's name, as the cabinets name it;
//                         no separator, drive or "..": it lies beside the installer
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "payload/sha256.h"

struct Slice {
    std::string name;
    uint64_t size = 0;
    Sha256Digest sha256{};
};

std::string SliceTableBytes(const std::vector<Slice>& slices);

// False for data that is not a well-formed table (short, a name of no or too many bytes or one
// that names another folder, bytes left over other than the zero bytes that pad the last record).
bool ParseSliceTable(const std::string& data, std::vector<Slice>& slices);
