// What the single-cabinet writer and the cabinet-set writer share: checking the entries,
// planning the folders, encoding every folder's blocks into CFDATA records, and the fingerprint
// the setID is made from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/cabwriter/block_encoder.h"
#include "tools/cabwriter/cabinet_writer.h"
#include "tools/cabwriter/folder_reader.h"

namespace cabwriter {

// Names of 1 to MaxNameLength bytes without NUL, sizes below 4 GB, contents that match the size.
bool CheckEntries(const std::vector<CabinetEntry>& entries, std::string& error);

struct FolderRules {
    uint32_t maxBlocks = MaxBlocksPerFolder;  // blocks one folder may hold
    uint64_t folderBytes = 0;                 // close a folder past this many bytes; 0: no limit
    // A cabinet set: a folder holding a single entry may have more blocks than maxBlocks (its
    // blocks are spread over cabinets, each holding at most maxBlocks of them), and entries of
    // different top-level folders ("cfg", "files") never share a folder.
    bool forSet = false;
};

// Entries go into the current folder until the next one would take it past the rules' limits.
// A file never spans folders, so a file larger than folderBytes gets a folder of its own; an
// empty file stays in the current folder.
bool PlanFolders(const std::vector<CabinetEntry>& entries, const FolderRules& rules, std::vector<FolderPlan>& folders,
                 std::string& error);

// FNV-1a, for the setID: any change of the file list or of a block changes it.
struct Fingerprint {
    uint32_t hash = 2166136261u;
    void Add(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    }
    void Add(uint32_t value) {
        uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        Add(bytes, 4);
    }
    uint16_t Fold() const { return uint16_t(hash ^ (hash >> 16)); }
};

// Makes `record` a CFDATA record of `data` (no reserve): csum (over the data, then cbData and
// cbUncomp, seeded with the data's sum), cbData, cbUncomp, the data. Returns the checksum. A
// block's first part, whose rest opens the next cabinet, has an `uncompressed` of 0.
uint32_t MakeDataRecord(const uint8_t* data, uint32_t size, uint32_t uncompressed, std::vector<uint8_t>& record);

// Where the encoded blocks go, in cabinet order: `begin` before a folder's first block (with
// the folder's typeCompress: the method's, or the stored method's for a folder of a method that
// stores folders that do not shrink), `store`
// for each block as a whole CFDATA record (header and data; it depends on nothing but the block),
// with its uncompressed size. False, with the error set, stops the encoding.
struct BlockRecordSink {
    std::function<bool(size_t folder, uint16_t typeCompress, std::string& error)> begin;
    std::function<bool(const std::vector<uint8_t>& record, uint32_t size, std::string& error)> store;
};

// Encodes every folder with options.compression on options.threads threads (0: one per
// processor) and hands the records to the sink in order; the same bytes for any thread count.
// Reports progress as CabinetOptions says. The fingerprint takes every record's checksum.
bool EncodeFolders(const std::vector<CabinetEntry>& entries, const std::vector<FolderPlan>& folders,
                   const CabinetOptions& options, const BlockRecordSink& sink, Fingerprint& fingerprint,
                   std::string& error);

}  // namespace cabwriter
