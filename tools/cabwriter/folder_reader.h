// A cabinet folder as the writer plans it, and the reader of its uncompressed stream: the
// folder's entries' bytes back to back, from memory or from their source files, each of which
// must still have the size it was listed with.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/cabwriter/cabinet_writer.h"

namespace cabwriter {

struct FolderPlan {
    size_t firstEntry = 0;
    size_t entryCount = 0;
    uint64_t bytes = 0;       // uncompressed stream length
    uint32_t blocks = 0;
    uint32_t dataStart = 0;   // coffCabStart, known once the earlier folders are written
    uint16_t typeCompress = 0;  // known once the folder is encoded (see BlockEncoder)
};

class FolderReader {
public:
    FolderReader(const std::vector<CabinetEntry>& entries, const FolderPlan& folder)
        : entries_(entries), next_(folder.firstEntry), end_(folder.firstEntry + folder.entryCount) {}
    ~FolderReader() { CloseFile(); }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Fills buffer with exactly size bytes of the stream.
    bool Read(uint8_t* buffer, uint32_t size, std::string& error);

private:
    bool OpenNext(std::string& error);
    bool FinishEntry(std::string& error);
    bool Changed(const CabinetEntry& entry, std::string& error);
    void CloseFile();

    const std::vector<CabinetEntry>& entries_;
    size_t next_;
    size_t end_;
    size_t current_ = 0;
    uint64_t left_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace cabwriter
