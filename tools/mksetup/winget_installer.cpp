// Reading an installer file for its winget manifest.
#include "tools/mksetup/winget_installer.h"

#include <cstdio>

#include "config/entry_defines.h"
#include "config/paths.h"
#include "filerange/file_names.h"
#include "payload/payload_location.h"
#include "payload/pe_image.h"
#include "tools/mksetup/file_hash.h"
#include "tools/mksetup/installer_defines.h"
#include "tools/mksetup/package_check.h"
#include "tools/mksetup/winget_fields.h"

namespace {

// The schema's longest ProductCode, DisplayName, Publisher and DisplayVersion.
constexpr size_t MaxProductCodeLength = 255;
// These limits are used with the expanded defines in DescribeForWinget's length checks.
constexpr size_t MaxPublisherLength = 256;
constexpr size_t MaxDisplayVersionLength = 128;

// The stub's processor and the payload, read as the installer reads its own file.
bool ReadInstallerFile(const std::string& path, uint16_t& machine, PayloadChainResult& payload, std::string& error) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        error = "cannot open '" + path + "'";
        return false;
    }
    const bool isProgram = ReadPeMachine(file, machine);
    // The payload is read only when the file is a PE image. A payload without a cabinet is refused
    // like a missing one.
    const bool hasPayload = isProgram && ReadPayloadChain(file, payload) && payload.hasCabinet;
    std::fclose(file);
    if (!hasPayload) {
        error = "'" + path + "' is not an installer: " +
                (isProgram ? "no payload with a cabinet follows its program image" : "it is no Windows program");
        return false;
    }
    // The machine is checked after the payload, so a non-program file gets the "not an installer"
    // message first.
    if (machine != PeMachineI386 && machine != PeMachineAmd64) {
        error = "'" + path + "' is built for " + PeMachineName(machine) + "; the installer is built for x86 or x64";
        return false;
    }
    // An installer split into slice files cannot be used, because the manifest describes a single
    // downloaded file.
    if (!payload.slices.empty()) {
        error = "'" + path + "' keeps its payload in " + std::to_string(payload.slices.size()) +
                " data files beside it (" + payload.slices[0].name +
                ", ...), and winget downloads one file from one address: build the installer as one file, "
                "without --slice-size (its payload must stay under 2 GB)";
        return false;
    }
    return true;
}

// A define's value as the installer uses it: expanded (the documents were read into UTF-8 in
// the encoding they declare).
std::string ExpandedDefine(const DefineTable& defines, const char* name) { return defines.Expand(defines.Lookup(name)); }

}  // namespace

// The steps run in order: read the file, read its defines, find its languages, fill the fields,
// check lengths, settle the version, then hash. Hashing the whole file comes last, so it runs only
// after every other check has passed.
bool DescribeForWinget(const WingetRequest& request, WingetManifest& manifest, std::vector<std::string>& warnings,
                       std::string& error) {
    const std::string& path = request.installerPath;
    uint16_t machine = 0;
    PayloadChainResult payload;
    if (!ReadInstallerFile(path, machine, payload, error)) return false;
    DefineTable defines;
    std::vector<std::string> cfgNames;
    if (!ReadInstallerDefines(path, payload.attachedDefines, defines, error, &cfgNames)) return false;

    // Resetting manifest clears fields left from an earlier call before PackageLanguagesOf fills
    // the languages.
    manifest = WingetManifest();
    if (!PackageLanguagesOf(defines, cfgNames, manifest.languages, error)) {
        // The path is put in front of the error so the message says which installer's languages
        // failed.
        error = "'" + path + "': " + error;
        return false;
    }
    manifest.packageIdentifier = request.packageIdentifier;
    manifest.installerUrl = request.installerUrl;
    manifest.architecture = PeMachineName(machine);
    // The product code is the expanded install name. An install name that expands to nothing is
    // refused just below.
    manifest.productCode = ExpandedDefine(defines, InstallNameDefine);
    manifest.publisher = ExpandedDefine(defines, PublisherDefine);
    manifest.displayVersion = ExpandedDefine(defines, VersionDefine);
    if (manifest.productCode.empty()) {
        error = "'" + path + "': " + InstallNameDefine +
                " is empty, so the installer's Add/Remove Programs entry has no name winget could find it by";
        return false;
    }
    // The raw, unexpanded value is compared with DefaultInstallName. Only that case gives the
    // shared-name warning, and the build still goes ahead.
    if (defines.Lookup(InstallNameDefine) == DefaultInstallName) {
        warnings.push_back("'" + path + "' does not define " + InstallNameDefine +
                           ": its Add/Remove Programs entry is '" + DefaultInstallName +
                           "', which every such installer shares");
    }
    // The checks stop at the first failure, so error holds the message for the first value that is
    // too long.
    if (!CheckLength(InstallNameDefine, manifest.productCode, MaxProductCodeLength, error) ||
        !CheckLength(PublisherDefine, manifest.publisher, MaxPublisherLength, error) ||
        !CheckLength(VersionDefine, manifest.displayVersion, MaxDisplayVersionLength, error)) {
        return false;
    }

    // A version given with --version takes priority. Otherwise the installer's display version is
    // used, and both being empty is refused below.
    manifest.packageVersion = request.packageVersion.empty() ? manifest.displayVersion : request.packageVersion;
    if (manifest.packageVersion.empty()) {
        error = "'" + path + "' defines no " + VersionDefine + "; give the package's version with --version";
        return false;
    }
    // Only a version taken from the installer's defines is checked against the version pattern
    // here. The error then also suggests --version.
    if (request.packageVersion.empty() && !CheckPackageVersion(manifest.packageVersion, error)) {
        error = std::string(VersionDefine) + ": " + error + "; give a version with --version";
        return false;
    }

    Sha256Digest digest;
    if (!HashFile(path, digest, error)) return false;
    // The hex digest is upper-cased before it goes into the manifest.
    manifest.installerSha256 = UpperCase(Sha256Hex(digest));
    return true;
}
