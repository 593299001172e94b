// Building an installer file: the stub image followed by the payload records of
// payload/payload_chain.h, in this order:
//
//     [stub image][length][2]  [cabinet of cfg\ and files\][length][1]  [chunk table][length][5]
//     [defines text][length][0] ...
//
// one defines record per defines file, in the order given (the installer applies them in file
// order, so the last one given wins). A payload spread over slices has the first cabinet of the
// set in the installer, the others in data files beside it named after it (SETUP-01.bin, ...),
// and a slice table record after the cabinet record:
//
//     [stub image][length][2]  [first cabinet][length][1]  [slice table][length][4]
//     [chunk table][length][5]  [defines]...
//
// The chunk table (payload/chunk_table.h) holds the digests of the cabinet record's chunks and of
// every slice's, made as the cabinets are written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payload/chunk_table.h"
#include "payload/file_pieces.h"
#include "tools/cabwriter/cabinet_writer.h"

struct InstallerInputs {
    std::string stubPath;
    uint16_t machine = 0;                     // the stub's processor (pe_image.h); 0: x86 or x64
    std::string packageFolder;                // holds cfg/ and files/
    std::vector<std::string> definesFiles;
    std::string uninstallerPath;              // when set, packed as files\uninstall.exe; it must be
                                              // built for the stub's processor
    cabwriter::CompressionChoice compression;
    int64_t latestFileTime = -1;              // file times later than this are stored as this; -1: none
    std::function<void(uint64_t done, uint64_t total)> progress;
    unsigned threads = 0;                     // encoding threads; 0: one per processor
    uint64_t folderBytes = cabwriter::DefaultFolderBytes;  // CabinetOptions::folderBytes; 0: no limit
    // The most the installer and each data file beside it may take; 0: one file when the
    // payload fits one, else slices of DefaultSliceBytes.
    uint64_t sliceBytes = 0;
    // Files larger than this are stored as pieces (payload/file_pieces.h); lowered by tests.
    uint64_t pieceBytes = PieceBytes;
    // The size of the chunks the installer checks (payload/chunk_table.h); lowered by tests.
    uint32_t chunkBytes = DefaultChunkBytes;
};

// The slice size when none is asked for, just under 2 GB: every file stays within what a
// payload record, FAT32 and signing tools take.
constexpr uint64_t DefaultSliceBytes = uint64_t(2047) << 20;

// Room kept in the installer, besides its stub and defines records, for the slice table.
constexpr uint64_t SliceTableRoom = uint64_t(64) << 10;

// Writes the installer to outputPath (through a temporary file beside it, so that a failure
// leaves no half-written installer). The package is not validated here (see package_check.h).
bool BuildInstaller(const InstallerInputs& inputs, const std::string& outputPath, std::string& error);

// The cabinet entries of a package: cfg\... and files\..., sorted by name.
bool PackageEntries(const std::string& packageFolder, std::vector<cabwriter::CabinetEntry>& entries,
                    std::string& error);
