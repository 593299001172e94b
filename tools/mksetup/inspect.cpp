// Printing the payload chain of an installer file.
#include "tools/mksetup/inspect.h"

#include <algorithm>
#include <vector>

#include "cab/dos_time.h"
#include "filerange/file_names.h"
#include "payload/payload_chain.h"
#include "filerange/file_position.h"
#include "payload/pe_image.h"
#include "payload/chunk_table.h"
#include "payload/slice_table.h"
#include "lang/language_tags.h"
#include "tools/console/console_text.h"
#include "tools/mksetup/cabinet_listing.h"
#include "tools/mksetup/installer_defines.h"
#include "tools/mksetup/package_check.h"

namespace {

// Names the record types the inspection knows; any other type prints as "unknown" and is still
// listed.
const char* RecordTypeName(uint32_t type) {
    switch (type) {
    case DefinesRecord: return "defines";
    case CabinetRecord: return "cabinet";
    case StubRecord: return "stub";
    case SliceTableRecord: return "slices";
    case ChunkTableRecord: return "chunks";
    default: return "unknown";
    }
}

// A cabinet that cannot be listed prints its reason, indented, and the inspection goes on.
void PrintCabinetAt(std::FILE* file, int64_t offset, std::FILE* out) {
    CabinetListing listing;
    std::string error;
    if (!ListCabinet(file, offset, listing, error)) {
        PrintText(out, "    (%s)\n", error.c_str());
        return;
    }
    PrintText(out, "    %zu entries in %zu folder(s), setID 0x%04X\n", listing.entries.size(),
                 listing.folders.size(), unsigned(listing.setId));
    for (size_t i = 0; i < listing.folders.size(); ++i) {
        PrintText(out, "    folder %zu: %s, %u blocks\n", i, CompressionName(listing.folders[i].typeCompress).c_str(),
                     unsigned(listing.folders[i].blockCount));
    }
    for (const ListedEntry& entry : listing.entries) {
        PrintText(out, "    %12u  %s  %s  %s\n", unsigned(entry.size),
                     cab::FormatDosDateTime(entry.date, entry.time).c_str(), FormatAttributes(entry.attribs).c_str(),
                     entry.name.c_str());
    }
}

// A cabinet record holds a cabinet embedded in the installer, which is read from the record's
// offset.
void PrintCabinet(std::FILE* file, const PayloadRecord& record, std::FILE* out) { PrintCabinetAt(file, record.offset, out); }

// Each slice as the table gives it, whether it lies beside the installer as given, and its
// cabinet.
void PrintSlices(std::FILE* file, const PayloadRecord& record, const std::string& folder, std::FILE* out) {
    std::string data;
    std::vector<Slice> slices;
    // A record that does not read or parse as a slice table prints one line in place of its
    // slices.
    if (!ReadRecordBytes(file, record.offset, record.length, data) || !ParseSliceTable(data, slices)) {
        PrintText(out, "    (not a slice table)\n");
        return;
    }
    for (const Slice& slice : slices) {
        PrintText(out, "    slice %s: %llu bytes, sha256 %s\n", slice.name.c_str(), (unsigned long long)slice.size,
                     Sha256Hex(slice.sha256).c_str());
        // folder either ends with a separator or is empty, so slice names join onto it directly.
        std::FILE* sliceFile = OpenFile(folder + slice.name, "rb");
        int64_t size = -1;
        // size stays -1 when the file is missing or its end cannot be found.
        if (sliceFile && SeekFileEnd(sliceFile)) size = FilePosition(sliceFile);
        if (!sliceFile) {
            PrintText(out, "    (missing beside the installer)\n");
        } else if (size != int64_t(slice.size)) {
            PrintText(out, "    (%lld bytes beside the installer)\n", (long long)size);
        } else {
            PrintCabinetAt(sliceFile, 0, out);
        }
        if (sliceFile) std::fclose(sliceFile);
    }
}

// The chunk size, and how many chunks each file has: the cabinet record first, then the slices.
void PrintChunks(std::FILE* file, const PayloadRecord& record, std::FILE* out) {
    std::string data;
    ChunkTable table;
    if (!ReadRecordBytes(file, record.offset, record.length, data) || !ParseChunkTable(data, table)) {
        PrintText(out, "    (not a chunk table)\n");
        return;
    }
    PrintText(out, "    chunks of %u bytes\n", unsigned(table.chunkBytes));
    // Index 0 is the cabinet record's table; each index i above it is slice i, counted from 1.
    for (size_t i = 0; i < table.files.size(); ++i) {
        const std::string what = i == 0 ? "cabinet record" : "slice " + std::to_string(i);
        PrintText(out, "    %s: %llu bytes, %zu chunk(s)\n", what.c_str(), (unsigned long long)table.files[i].size,
                  table.files[i].digests.size());
    }
}

// The processor the program image was built for, from its PE headers.
void PrintStub(std::FILE* file, std::FILE* out) {
    uint16_t machine = 0;
    // ReadPeMachine is given the whole file, not the record's offset or length.
    if (ReadPeMachine(file, machine)) PrintText(out, "    machine: %s\n", PeMachineName(machine).c_str());
    else PrintText(out, "    (not a Windows executable)\n");
}

void PrintDefines(std::FILE* file, const PayloadRecord& record, std::FILE* out) {
    std::string text;
    if (!ReadRecordText(file, record.offset, record.length, text)) {
        PrintText(out, "    (unreadable)\n");
        return;
    }
    // Only the first line is shown: up to the first CR or LF, or the whole text when there is
    // neither.
    size_t end = text.find_first_of("\r\n");
    PrintText(out, "    first line: %s\n", text.substr(0, end).c_str());
}

// The package's languages, read as the installer reads them: cfg\ unpacked, its defines and the
// attached ones loaded.
void PrintLanguages(const std::string& path, const std::vector<std::string>& attachedDefines, std::FILE* out) {
    DefineTable defines;
    std::vector<std::string> cfgNames, languages;
    std::string error;
    if (!ReadInstallerDefines(path, attachedDefines, defines, error, &cfgNames) ||
        !PackageLanguagesOf(defines, cfgNames, languages, error)) {
        PrintText(out, "languages: (%s)\n", error.c_str());
        return;
    }
    PrintText(out, "languages:");
    // The first language is marked as the default, and the rest follow after commas, each with its
    // tag and its own name.
    for (size_t i = 0; i < languages.size(); ++i) {
        const Language* language = FindLanguage(languages[i]);
        PrintText(out, "%s %s %s%s", i ? "," : "", language->tag, language->ownName, i ? "" : " (default)");
    }
    PrintText(out, "\n");
}

}  // namespace

bool InspectInstaller(const std::string& path, std::FILE* out, std::string& error) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        error = "cannot open '" + path + "'";
        return false;
    }
    std::vector<PayloadRecord> records;
    // Every record the walk reaches is kept. ok is false when the chain breaks, and the records
    // read before the break are still printed.
    bool ok = WalkPayloadChain(file, [&](const PayloadRecord& record) {
        records.push_back(record);
        return true;
    });
    std::reverse(records.begin(), records.end());  // the walk runs from the end of the file
    PrintText(out, "%s: %zu record(s)%s\n", path.c_str(), records.size(),
                 ok ? "" : " readable; the chain is broken before them");
    std::vector<std::string> attachedDefines;
    bool hasCabinet = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const PayloadRecord& record = records[i];
        std::string text;
        if (record.type == DefinesRecord && ReadRecordText(file, record.offset, record.length, text)) {
            // Defines text is cut at its first NUL and kept in file order for PrintLanguages,
            // which loads it after cfg\.
            attachedDefines.push_back(text.substr(0, text.find('\0')));
        }
        hasCabinet = hasCabinet || record.type == CabinetRecord;
        PrintText(out, "record %zu: %-7s offset %lld, %lld bytes\n", i + 1, RecordTypeName(record.type),
                     (long long)record.offset, (long long)record.length);
        if (record.type == StubRecord) PrintStub(file, out);
        if (record.type == CabinetRecord) PrintCabinet(file, record, out);
        if (record.type == DefinesRecord) PrintDefines(file, record, out);
        if (record.type == ChunkTableRecord) PrintChunks(file, record, out);
        // The slice folder is path up to and including its last separator: "dist/setup.exe" gives
        // "dist/", and a bare "setup.exe" gives "" because npos + 1 wraps to 0.
        if (record.type == SliceTableRecord) PrintSlices(file, record, path.substr(0, path.find_last_of("/\\") + 1), out);
    }
    // The file is closed before PrintLanguages, which reads the installer again from its path.
    std::fclose(file);
    if (!ok) error = "'" + path + "' has no valid payload chain";
    if (ok && hasCabinet) PrintLanguages(path, attachedDefines, out);
    return ok;
}
