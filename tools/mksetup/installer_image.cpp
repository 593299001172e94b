// Writing the stub, the cabinet record and the defines records.
#include "tools/mksetup/installer_image.h"

#include <cstdio>

#include "payload/payload_chain.h"
#include "tools/cabwriter/source_files.h"
#include "tools/mksetup/stub_location.h"

namespace {

bool WriteTrailer(std::FILE* out, uint64_t length, PayloadRecordType type) {
    std::array<uint8_t, PayloadTrailerSize> trailer = PayloadTrailer(uint32_t(length), type);
    return std::fwrite(trailer.data(), 1, trailer.size(), out) == trailer.size();
}

// Copies a whole file as a record's data; length receives its size.
bool AppendFile(const std::string& path, std::FILE* out, uint64_t& length, std::string& error) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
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

bool WriteRecords(const InstallerInputs& inputs, const std::vector<cabwriter::CabinetEntry>& entries,
                  std::FILE* out, std::string& error) {
    uint64_t length = 0;
    if (!AppendFile(inputs.stubPath, out, length, error)) return false;
    if (!WriteTrailer(out, length, StubRecord)) return false;

    cabwriter::CabinetOptions options;
    options.compression = inputs.compression;
    options.progress = inputs.progress;
    if (!cabwriter::WriteCabinet(entries, options, out, length, error)) return false;
    if (length > uint64_t(MaxPayloadRecordLength)) {
        error = "the cabinet is too large for a payload record (" + std::to_string(length) + " bytes, 2 GB or more)";
        return false;
    }
    if (!WriteTrailer(out, length, CabinetRecord)) return false;

    for (const std::string& path : inputs.definesFiles) {
        if (!AppendFile(path, out, length, error)) return false;
        if (!WriteTrailer(out, length, DefinesRecord)) return false;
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

bool BuildInstaller(const InstallerInputs& inputs, const std::string& outputPath, std::string& error) {
    std::vector<cabwriter::CabinetEntry> entries;
    std::string whyNot;
    if (!StubIsFor(inputs.stubPath, inputs.machine, whyNot)) {
        error = "the installer stub '" + inputs.stubPath + "' is " + whyNot;
        return false;
    }
    if (!PackageEntries(inputs.packageFolder, entries, error)) return false;
    std::string temporary = outputPath + ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = "cannot create '" + temporary + "'";
        return false;
    }
    error.clear();
    bool ok = WriteRecords(inputs, entries, out, error);
    if (std::fclose(out) != 0) ok = false;
    if (ok) {
        std::remove(outputPath.c_str());  // rename does not replace a file on Windows
        ok = std::rename(temporary.c_str(), outputPath.c_str()) == 0;
        if (!ok) error = "cannot create '" + outputPath + "'";
    }
    if (!ok) {
        if (error.empty()) error = "write error on '" + outputPath + "'";
        std::remove(temporary.c_str());
    }
    return ok;
}
