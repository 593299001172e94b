// Writing the stub, the cabinet record and the defines records.
#include "tools/mksetup/installer_image.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "filerange/file_names.h"
#include "filerange/file_position.h"
#include "payload/payload_chain.h"
#include "payload/pe_image.h"
#include "payload/sha256.h"
#include "payload/chunk_table.h"
#include "payload/slice_table.h"
#include "tools/cabwriter/cabinet_set_writer.h"
#include "tools/console/console_text.h"
#include "tools/mksetup/cabinet_files.h"
#include "tools/cabwriter/source_files.h"
#include "tools/mksetup/stub_location.h"

namespace {

bool WriteTrailer(std::FILE* out, uint64_t length, PayloadRecordType type) {
    std::array<uint8_t, PayloadTrailerSize> trailer = PayloadTrailer(uint32_t(length), type);
    return std::fwrite(trailer.data(), 1, trailer.size(), out) == trailer.size();
}

// Copies a whole file as a record's data; length receives its size.
bool AppendFile(const std::string& path, std::FILE* out, uint64_t& length, std::string& error) {
    std::FILE* in = OpenFile(path, "rb");
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    length = 0;
    char buffer[65536];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (std::fwrite(buffer, 1, got, out) != got) {
            error = "write error";
            ok = false;
            break;
        }
        length += got;
    }
    if (ok && std::ferror(in)) {
        error = "cannot read '" + path + "'";
        ok = false;
    }
    std::fclose(in);
    if (ok && length > uint64_t(MaxPayloadRecordLength)) {
        error = "'" + path + "' is too large for a payload record (2 GB or more)";
        ok = false;
    }
    return ok;
}

// Closes a record whose length bytes of data were just written at position. The last record
// gets zero bytes after its data so that the file's length is a multiple of PayloadAlignment.
bool EndRecord(std::FILE* out, uint64_t& position, uint64_t length, PayloadRecordType type, bool last,
               std::string& error) {
    if (last) {
        const uint64_t padding = (PayloadAlignment - (position + length + PayloadTrailerSize) % PayloadAlignment) %
                                 PayloadAlignment;
        const char zeros[PayloadAlignment] = {};
        if (std::fwrite(zeros, 1, size_t(padding), out) != padding) return false;
        length += padding;
    }
    if (length > uint64_t(MaxPayloadRecordLength)) {
        error = std::string(type == CabinetRecord ? "the cabinet" : "a defines file") +
                " is too large for a payload record (" + std::to_string(length) + " bytes, 2 GB or more)";
        return false;
    }
    position += length + PayloadTrailerSize;
    return WriteTrailer(out, length, type);
}

// The digests of a cabinet record the single-cabinet writer has just written: it seeks back to
// fill in its block offsets, so its bytes are hashed once it is done, read back from the file.
bool HashWrittenRange(std::FILE* out, uint64_t offset, uint64_t length, uint32_t chunkBytes, ChunkedFile& file,
                      std::string& error) {
    ChunkHasher hasher;
    ChunkHasherBegin(hasher, chunkBytes);
    std::vector<char> buffer(1 << 20);
    bool ok = std::fflush(out) == 0 && SeekFile(out, int64_t(offset));
    while (ok && length > 0) {
        const size_t want = length < buffer.size() ? size_t(length) : buffer.size();
        ok = std::fread(buffer.data(), 1, want, out) == want;
        if (ok) ChunkHasherUpdate(hasher, buffer.data(), want);
        length -= want;
    }
    ok = ok && SeekFileEnd(out);
    if (!ok) error = "cannot read back the cabinet written";
    file = ChunkHasherEnd(hasher);
    return ok;
}

bool WriteChunkTable(const ChunkTable& table, std::FILE* out, uint64_t& position, bool last, std::string& error) {
    const std::string bytes = ChunkTableBytes(table);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        error = "write error";
        return false;
    }
    return EndRecord(out, position, bytes.size(), ChunkTableRecord, last, error);
}

// The most the chunk table of a set can take: the payload's bytes (with the cabinets' own
// overhead over the files' bytes, and more for data that does not compress) in chunks, and at
// most two cabinets per slice's worth of them, each of which may end in a partial chunk.
uint64_t ChunkTableRoom(const std::vector<cabwriter::CabinetEntry>& entries, uint64_t sliceBytes, uint32_t chunkBytes) {
    uint64_t payload = uint64_t(1) << 20;
    for (const cabwriter::CabinetEntry& entry : entries) payload += entry.size + 512;
    payload += payload / 64;
    const uint64_t cabinets = 2 * (payload / sliceBytes) + 2;
    return ChunkTableSize({payload}, chunkBytes) + cabinets * (8 + sizeof(Sha256Digest));
}

uint64_t FileSize(const std::string& path) {
    FileFacts facts;
    return ReadFileFacts(path, facts) ? facts.size : 0;
}

// The cabinet set: its first cabinet as the cabinet record, the others as slices beside
// `outputPath`, and the slice table record when there are any.
bool WriteSlicedCabinet(const InstallerInputs& inputs, const std::vector<cabwriter::CabinetEntry>& entries,
                        const cabwriter::CabinetOptions& options, uint64_t sliceBytes, const std::string& outputPath,
                        PendingFiles& pending, std::FILE* out, uint64_t& position, std::string& error) {
    // The installer keeps within a slice too: its stub, the first cabinet, the slice table and
    // the defines records, with their trailers and the padding after the last.
    const uint64_t chunkTableRoom = ChunkTableRoom(entries, sliceBytes, inputs.chunkBytes);
    uint64_t others = position + PayloadTrailerSize + SliceTableRoom + PayloadTrailerSize + chunkTableRoom +
                      PayloadTrailerSize + PayloadAlignment;
    for (const std::string& defines : inputs.definesFiles) others += FileSize(defines) + PayloadTrailerSize;
    if (others >= sliceBytes) {
        error = "a slice of " + std::to_string(sliceBytes) + " bytes cannot hold the installer's stub and records (" +
                std::to_string(others) + " bytes)";
        return false;
    }
    std::vector<Slice> slices;
    std::vector<std::string> slicePaths;
    cabwriter::CabinetSetOptions set;
    set.firstCabinetBytes = std::min<uint64_t>(sliceBytes - others, uint64_t(MaxPayloadRecordLength));
    set.cabinetBytes = sliceBytes;
    set.spoolPath = outputPath + ".blocks";
    set.name = [&](size_t index, size_t count) { return BaseName(SetFileName(outputPath, index, count, ".bin")); };
    size_t cabinets = 0;
    // Each cabinet is hashed as it is written, not read back afterwards: every slice whole, and
    // every cabinet in chunks.
    Sha256 sliceHash;
    ChunkHasher chunkHasher;
    ChunkTable chunks;
    chunks.chunkBytes = inputs.chunkBytes;
    set.wrote = [&](size_t index, const void* bytes, size_t size) {
        if (index > 0) Sha256Update(sliceHash, bytes, size);
        ChunkHasherUpdate(chunkHasher, bytes, size);
    };
    set.open = [&](size_t index, size_t count, std::string& failure) -> std::FILE* {
        cabinets = count;
        ChunkHasherBegin(chunkHasher, inputs.chunkBytes);
        if (index == 0) return out;
        Sha256Begin(sliceHash);
        slicePaths.push_back(SetFileName(outputPath, index, count, ".bin"));
        return pending.Create(slicePaths.back(), failure);
    };
    set.close = [&](size_t index, std::FILE* file, uint64_t size, std::string& failure) {
        chunks.files.push_back(ChunkHasherEnd(chunkHasher));
        // Never the last record: the chunk table follows.
        if (index == 0) return EndRecord(file, position, size, CabinetRecord, false, failure);
        if (std::fclose(file) != 0) {
            failure = "write error on '" + slicePaths.back() + "'";
            return false;
        }
        Slice slice;
        slice.name = BaseName(slicePaths.back());
        slice.size = size;
        slice.sha256 = Sha256End(sliceHash);
        slices.push_back(slice);
        return true;
    };
    if (!cabwriter::WriteCabinetSet(entries, options, set, error)) return false;
    if (ChunkTableBytes(chunks).size() > chunkTableRoom) {
        error = "the chunk table outgrew the room kept for it; give a larger --slice-size";
        return false;
    }
    if (slices.empty()) return WriteChunkTable(chunks, out, position, inputs.definesFiles.empty(), error);
    const std::string table = SliceTableBytes(slices);
    if (table.size() > SliceTableRoom) {
        error = "too many slices (" + std::to_string(slices.size()) + "); give a larger --slice-size";
        return false;
    }
    if (std::fwrite(table.data(), 1, table.size(), out) != table.size()) {
        error = "write error";
        return false;
    }
    return EndRecord(out, position, table.size(), SliceTableRecord, false, error) &&
           WriteChunkTable(chunks, out, position, inputs.definesFiles.empty(), error);
}

bool WriteRecords(const InstallerInputs& inputs, const std::vector<cabwriter::CabinetEntry>& entries,
                  const std::string& outputPath, PendingFiles& pending, std::FILE* out, std::string& error) {
    uint64_t position = 0, length = 0;
    if (!AppendFile(inputs.stubPath, out, length, error)) return false;
    if (!EndRecord(out, position, length, StubRecord, false, error)) return false;

    cabwriter::CabinetOptions options;
    options.compression = inputs.compression;
    options.threads = inputs.threads;
    options.folderBytes = inputs.folderBytes;
    options.progress = inputs.progress;
    uint64_t sliceBytes = inputs.sliceBytes;
    if (sliceBytes == 0) {
        uint64_t payload = position;
        for (const cabwriter::CabinetEntry& entry : entries) payload += entry.size;
        if (payload >= DefaultSliceBytes) sliceBytes = DefaultSliceBytes;
    }
    if (sliceBytes > 0) {
        if (!WriteSlicedCabinet(inputs, entries, options, sliceBytes, outputPath, pending, out, position, error)) {
            return false;
        }
    } else {
        const uint64_t cabinetStart = position;
        if (!cabwriter::WriteCabinet(entries, options, out, length, error)) return false;
        if (!EndRecord(out, position, length, CabinetRecord, false, error)) return false;
        ChunkTable chunks;
        chunks.chunkBytes = inputs.chunkBytes;
        chunks.files.resize(1);
        if (!HashWrittenRange(out, cabinetStart, length, inputs.chunkBytes, chunks.files[0], error)) return false;
        if (!WriteChunkTable(chunks, out, position, inputs.definesFiles.empty(), error)) return false;
    }

    for (size_t i = 0; i < inputs.definesFiles.size(); ++i) {
        if (!AppendFile(inputs.definesFiles[i], out, length, error)) return false;
        if (!EndRecord(out, position, length, DefinesRecord, i + 1 == inputs.definesFiles.size(), error)) return false;
    }
    return true;
}

}  // namespace

bool PackageEntries(const std::string& packageFolder, std::vector<cabwriter::CabinetEntry>& entries,
                    std::string& error) {
    entries.clear();
    return cabwriter::AddFolderFiles(packageFolder + "/cfg", "cfg\\", entries, error) &&
           cabwriter::AddFolderFiles(packageFolder + "/files", "files\\", entries, error);
}

namespace {

// The uninstaller as files\uninstall.exe, checked against the stub's processor: an installer's
// Add/Remove Programs entry and registry values live in the registry view of its processor, and
// only an uninstaller of the same one sees them there.
bool AddUninstaller(const InstallerInputs& inputs, std::vector<cabwriter::CabinetEntry>& entries, std::string& error) {
    uint16_t stubMachine = 0;
    std::FILE* stub = OpenFile(inputs.stubPath, "rb");
    bool read = stub && ReadPeMachine(stub, stubMachine);
    if (stub) std::fclose(stub);
    std::string whyNot;
    if (!read || !StubIsFor(inputs.uninstallerPath, stubMachine, whyNot)) {
        error = "the uninstaller '" + inputs.uninstallerPath + "' is " + (read ? whyNot : "not checked: the stub is unreadable");
        return false;
    }
    cabwriter::CabinetEntry entry;
    if (!cabwriter::EntryFromFile(inputs.uninstallerPath, "files\\uninstall.exe", entry, error)) return false;
    entries.push_back(entry);
    if (cabwriter::SortEntries(entries, error)) return true;
    error = "the package has its own files\\uninstall.exe; leave it out or drop --uninstaller (" + error + ")";
    return false;
}

}  // namespace

bool BuildInstaller(const InstallerInputs& inputs, const std::string& outputPath, std::string& error) {
    std::vector<cabwriter::CabinetEntry> entries;
    std::string whyNot;
    if (!StubIsFor(inputs.stubPath, inputs.machine, whyNot)) {
        error = "the installer stub '" + inputs.stubPath + "' is " + whyNot;
        return false;
    }
    if (!PackageEntries(inputs.packageFolder, entries, error)) return false;
    if (!inputs.uninstallerPath.empty() && !AddUninstaller(inputs, entries, error)) return false;
    if (inputs.latestFileTime >= 0) cabwriter::ClampEntryTimes(entries, std::time_t(inputs.latestFileTime));
    if (!SplitLargeEntries(entries, inputs.pieceBytes, error)) return false;
    std::string temporary = outputPath + ".part";
    std::FILE* out = OpenFile(temporary, "w+b");
    if (!out) {
        error = "cannot create '" + temporary + "': " + LastSystemErrorText();
        return false;
    }
    error.clear();
    PendingFiles slices;
    bool ok = WriteRecords(inputs, entries, outputPath, slices, out, error);
    if (std::fclose(out) != 0) ok = false;
    ok = ok && slices.Commit(error);
    if (ok) {
        ok = RenameFile(temporary, outputPath);
        if (!ok) error = "cannot create '" + outputPath + "': " + LastSystemErrorText();
    }
    if (!ok) {
        if (error.empty()) error = "write error on '" + outputPath + "'";
        RemoveFile(temporary);
    }
    return ok;
}
