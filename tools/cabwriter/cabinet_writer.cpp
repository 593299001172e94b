// Writing a cabinet: plan the folders, write the header, folder and file lists, stream every
// folder's blocks through its encoder, then fill in the fields known only at the end (the block
// offsets of each folder, the cabinet size and the setID).
#include "tools/cabwriter/cabinet_writer.h"

#include <algorithm>
#include <memory>

#include "cab/cab_format.h"
#include "filerange/file_names.h"
#include "filerange/file_position.h"
#include "tools/cabwriter/file_record.h"
#include "tools/cabwriter/folder_encoding.h"
#include "tools/cabwriter/little_endian.h"
#include "tools/console/console_text.h"

namespace cabwriter {
namespace {

// cbCabinet, which the reader does not use and so has no constant of its own in cab_format.h.
constexpr uint32_t HeaderOffsetCabinetSize = 8;

bool WriteBytes(std::FILE* out, const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return true;
    error = "write error";
    return false;
}

}  // namespace

bool WriteCabinet(const std::vector<CabinetEntry>& entries, const CabinetOptions& options, std::FILE* out,
                  uint64_t& cabinetSize, std::string& error) {
    cabinetSize = 0;
    std::vector<FolderPlan> folders;
    FolderRules rules;
    rules.maxBlocks = std::min(std::max<uint32_t>(options.maxBlocksPerFolder, 1), MaxBlocksPerFolder);
    rules.folderBytes = options.folderBytes;
    if (!CheckEntries(entries, error) || !PlanFolders(entries, rules, folders, error)) return false;
    const std::unique_ptr<BlockEncoder> encoder = MakeBlockEncoder(options.compression, error);
    if (!encoder) return false;

    // CFHEADER, CFFOLDER and CFFILE, with the end-of-writing fields as zeros for now.
    std::vector<uint8_t> head;
    head.insert(head.end(), cab::HeaderSignature, cab::HeaderSignature + 4);
    PutU32(head, 0);  // reserved
    PutU32(head, 0);  // cbCabinet, filled in at the end
    PutU32(head, 0);  // reserved
    uint32_t coffFiles = cab::HeaderSize + uint32_t(folders.size()) * cab::FolderSize;
    PutU32(head, coffFiles);
    PutU32(head, 0);  // reserved
    PutU16(head, cab::SupportedVersion);
    PutU16(head, uint32_t(folders.size()));
    PutU16(head, uint32_t(entries.size()));
    PutU16(head, 0);  // flags: no reserve, no previous or next cabinet
    PutU16(head, 0);  // setID, filled in at the end
    PutU16(head, 0);  // iCabinet
    for (const FolderPlan& folder : folders) {
        PutU32(head, 0);  // coffCabStart, filled in at the end
        PutU16(head, folder.blocks);
        PutU16(head, encoder->typeCompress);
    }
    Fingerprint fingerprint;
    for (size_t f = 0; f < folders.size(); ++f) {
        uint64_t offset = 0;
        for (size_t i = folders[f].firstEntry; i < folders[f].firstEntry + folders[f].entryCount; ++i) {
            const CabinetEntry& entry = entries[i];
            size_t at = head.size();
            PutFileRecord(head, entry, offset, uint32_t(f));
            fingerprint.Add(head.data() + at, head.size() - at);
            offset += entry.size;
        }
    }

    int64_t start = FilePosition(out);
    if (start < 0) {
        error = "the output is not seekable";
        return false;
    }
    if (!WriteBytes(out, head, error)) return false;

    uint64_t position = head.size();
    BlockRecordSink sink;
    sink.begin = [&](size_t index, std::string& failure) {
        if (position > UINT32_MAX) {
            failure = "the cabinet would be larger than 4 GB";
            return false;
        }
        folders[index].dataStart = uint32_t(position);
        return true;
    };
    sink.store = [&](const std::vector<uint8_t>& record, uint32_t, std::string& failure) {
        if (!WriteBytes(out, record, failure)) return false;
        position += record.size();
        return true;
    };
    if (!EncodeFolders(entries, folders, options, sink, fingerprint, error)) return false;
    if (position > UINT32_MAX) {
        error = "the cabinet would be larger than 4 GB";
        return false;
    }

    // The fields known only now.
    SetU32(&head[HeaderOffsetCabinetSize], uint32_t(position));
    SetU16(&head[cab::HeaderOffsetSetId], options.fixedSetId ? options.setId : fingerprint.Fold());
    for (size_t f = 0; f < folders.size(); ++f) {
        SetU32(&head[cab::HeaderSize + f * cab::FolderSize + cab::FolderOffsetDataStart], folders[f].dataStart);
    }
    size_t patched = cab::HeaderSize + folders.size() * cab::FolderSize;
    if (!SeekFile(out, start) || std::fwrite(head.data(), 1, patched, out) != patched ||
        !SeekFile(out, start + int64_t(position))) {
        error = "write error";
        return false;
    }
    cabinetSize = position;
    return true;
}

bool WriteCabinetFile(const std::vector<CabinetEntry>& entries, const CabinetOptions& options,
                      const std::string& path, std::string& error) {
    std::FILE* out = OpenFile(path, "wb");
    if (!out) {
        error = "cannot create '" + path + "': " + LastSystemErrorText();
        return false;
    }
    uint64_t size = 0;
    bool ok = WriteCabinet(entries, options, out, size, error);
    if (std::fclose(out) != 0 && ok) {
        error = "write error on '" + path + "'";
        ok = false;
    }
    if (!ok) RemoveFile(path);
    return ok;
}

}  // namespace cabwriter
