// Payload sources for tests that run the extraction itself: a cabinet (or a byte range of a
// larger file) and the slices of its set, held open as the installer holds its own, with the
// digests of their bytes as they are when the table is made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver/payload_sources.h"
#include "filerange/file_range.h"
#include "tests/common/chunk_digests.h"
#include "tests/common/test_files.h"

// The test's own chunk size: small, so that a cabinet of a few hundred kilobytes has many chunks
// and a damaged one lies away from the lists the counting pass reads.
constexpr uint32_t TestChunkBytes = MinChunkBytes;

// The digests of the file's range and of each slice, read now.
inline ChunkTable TestChunkTable(const std::string& cabinet, const FileRange& range,
                                 const std::vector<std::string>& slicePaths) {
    std::string bytes = ReadTestFile(cabinet);
    if (range.offset > 0 || range.length >= 0) {
        bytes = range.offset > int64_t(bytes.size()) ? std::string() : bytes.substr(size_t(range.offset), range.length < 0 ? std::string::npos : size_t(range.length));
    }
    std::vector<std::string> files = {bytes};
    for (const std::string& path : slicePaths) files.push_back(ReadTestFile(path));
    return ChunkTableOf(files, TestChunkBytes);
}

// Opens the files; those that cannot be opened are left out (from the first missing one on), so
// an extraction of them fails as the installer's would.
inline PayloadSources OpenTestSources(const std::string& cabinet, const FileRange& range,
                                      const std::vector<std::string>& slicePaths, const ChunkTable& table) {
    PayloadSources sources;
    sources.chunkBytes = table.chunkBytes;
    std::vector<std::string> paths = {cabinet};
    paths.insert(paths.end(), slicePaths.begin(), slicePaths.end());
    for (size_t i = 0; i < paths.size() && i < table.files.size(); ++i) {
        PayloadSource source;
        source.handle = OpenHeldFile(paths[i]);
        if (!source.handle) break;
        source.path = paths[i];
        source.offset = i == 0 && range.offset > 0 ? range.offset : 0;
        source.chunks = table.files[i];
        sources.files.push_back(source);
    }
    return sources;
}
