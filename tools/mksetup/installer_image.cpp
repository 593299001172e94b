// Writing the stub, the cabinet record and the defines records.
#include "tools/mksetup/installer_image.h"

#include <cstdio>

#include "driver/payload_chain.h"
#include "driver/pe_image.h"
#include "tools/cabwriter/little_endian.h"
#include "tools/cabwriter/source_files.h"
#include "tools/mksetup/stub_location.h"

namespace {

// A record's length field is a signed 32-bit value.
constexpr uint64_t MaxRecordLength = INT32_MAX;

bool WriteTrailer(std::FILE* out, uint64_t length, PayloadRecordType type) {
    std::vector<uint8_t> trailer;
    cabwriter::PutU32(trailer, uint32_t(length));
    cabwriter::PutU32(trailer, type);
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
    if (ok && length > MaxRecordLength) {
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
    if (length > MaxRecordLength) {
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

namespace {

// The uninstaller as files\uninstall.exe, checked against the stub's processor: an installer's
// Add/Remove Programs entry and registry values live in the registry view of its processor, and
// only an uninstaller of the same one sees them there.
bool AddUninstaller(const InstallerInputs& inputs, std::vector<cabwriter::CabinetEntry>& entries, std::string& error) {
    uint16_t stubMachine = 0;
    std::FILE* stub = std::fopen(inputs.stubPath.c_str(), "rb");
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
