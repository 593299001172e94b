// Files of 4 GB and more in a cabinet. An entry's size is 32 bits, so such a file is stored as
// consecutive entries, its pieces, named in a form no real file name can take ('|' is not
// allowed in Windows file names):
//
//     <name>|<k>|<n>      piece k of n (1 to n), in order, each of PieceBytes but the last
//
// for example "files\movie.pak|1|2" and "files\movie.pak|2|2". Readers that know the form (the
// installer, cabx) write the pieces one after the other into <name>, and name the file once;
// other readers show the pieces, which joined in order give the file.
#pragma once

#include <cstdint>
#include <string>

// The size of every piece but the last: under 4 GB, and a whole number of 32 KB blocks.
constexpr uint64_t PieceBytes = 0xFFFF0000;

std::string PieceName(const std::string& name, uint32_t index, uint32_t count);

// True, with the parts, when `entry` names a piece: the name before the form is not empty, k
// and n are decimal numbers without leading zeros and 1 <= k <= n.
bool ParsePieceName(const std::string& entry, std::string& name, uint32_t& index, uint32_t& count);

// True when `entry` names a piece after the first, which goes on where the one before ended: it
// must be written after it, by the same reader.
bool IsLaterPiece(const std::string& entry);
