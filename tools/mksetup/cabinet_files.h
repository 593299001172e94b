// Cabinets written as files: one cabinet, or a cabinet set whose cabinets lie side by side,
// named after the first: "game.cab", "game-01.cab", "game-02.cab", ... (two digits, or as many as
// the count needs, so that the names sort in order). Every file is written under a temporary
// name and renamed once all are written, so that a failure leaves none of them behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/cabinet_writer.h"

// A slice size for --slice-size: bytes, or a whole number with K, M or G (2^10, 2^20, 2^30).
bool ParseByteSize(const std::string& text, uint64_t& bytes, std::string& error);

// The name of file `index` of a set of `count` written as `path` (its folder kept): `path`
// itself for index 0; else path's name without its extension, "-", the number, `extension`.
std::string SetFileName(const std::string& path, size_t index, size_t count, const std::string& extension);

// The part of a path after its last separator.
std::string BaseName(const std::string& path);

// Writes the entries as one cabinet at `path`, or, with sliceBytes > 0, as a set of cabinets of
// at most sliceBytes bytes each beside it (the first at `path`).
bool WriteCabinetFiles(const std::vector<cabwriter::CabinetEntry>& entries, const cabwriter::CabinetOptions& options,
                       const std::string& path, uint64_t sliceBytes, std::string& error);

// Replaces every entry larger than pieceBytes with its pieces (payload/file_pieces.h), in place:
// consecutive entries named "<name>|k|n", each of pieceBytes but the last. False for a name
// with '|', which no Windows file can have and the pieces' names keep to themselves.
bool SplitLargeEntries(std::vector<cabwriter::CabinetEntry>& entries, uint64_t pieceBytes, std::string& error);

// Writes files under temporary names and renames them all at the end.
class PendingFiles {
public:
    ~PendingFiles();
    // Creates path's temporary file; null (with the error set) when it cannot.
    std::FILE* Create(const std::string& path, std::string& error);
    // Renames every file written to its own name; false (with the error set) when one fails.
    bool Commit(std::string& error);

private:
    std::vector<std::string> paths_;
    bool committed_ = false;
};
