// Locating the stub beside the running executable.
#include "tools/mksetup/stub_location.h"

#include <cstdio>

#include "config/paths.h"
#include "filerange/file_names.h"
#include "payload/pe_image.h"

#ifdef _WIN32
#include <windows.h>

#include "text/wide.h"
#else
#include <unistd.h>
#endif

namespace {

constexpr const char* StubName = "setup-stub.exe";

// The running executable's own path; argv[0] when the system does not tell.
std::string ExecutablePath(const char* argv0) {
#ifdef _WIN32
    wchar_t buffer[32768];
    DWORD got = GetModuleFileNameW(nullptr, buffer, DWORD(sizeof buffer / sizeof buffer[0]));
    // A count equal to the buffer size may be a cut-off path, so only a shorter count is accepted.
    // Otherwise the code falls back to argv0.
    if (got > 0 && got < sizeof buffer / sizeof buffer[0]) return Narrow(std::wstring_view(buffer, got));
#else
    char buffer[4096];
    ssize_t got = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink does not NUL-terminate, so the string is built from the returned length. A result
    // that fills the buffer may be truncated and is passed over.
    if (got > 0 && size_t(got) < sizeof buffer) return std::string(buffer, size_t(got));
#endif
    // A null argv0 gives an empty path, which FindDefaultStub turns into ".".
    return argv0 ? argv0 : "";
}

}  // namespace

bool StubIsFor(const std::string& path, uint16_t machine, std::string& whyNot) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        whyNot = "missing or unreadable";
        return false;
    }
    uint16_t found = 0;
    PeCertificateTable signature;
    // Both the machine and the certificate table must read from the same open file before it
    // counts as an image. The && skips the second read if the first fails.
    bool isImage = ReadPeMachine(file, found) && ReadPeCertificateTable(file, signature);
    std::fclose(file);
    if (!isImage) {
        whyNot = "not a Windows executable";
        return false;
    }
    // With machine 0, either i386 or amd64 is accepted. Otherwise only the exact machine passes,
    // so an x64 stub asked for as x86 fails with "built for x64, not x86".
    bool wanted = machine != 0 ? found == machine : found == PeMachineI386 || found == PeMachineAmd64;
    if (!wanted) {
        whyNot = "built for " + PeMachineName(found) + ", not " + (machine != 0 ? PeMachineName(machine) : "x86 or x64");
        return false;
    }
    // The payload follows the stub, so a signature in the stub covers none of it and would end
    // the installer's payload chain in the middle of the file.
    if (signature.size != 0) {
        whyNot = "signed (sign the installer that mksetup writes instead)";
        return false;
    }
    return true;
}

std::string FindDefaultStub(const char* argv0, uint16_t machine, std::vector<std::string>& tried) {
    std::string folder = DirectoryPart(ExecutablePath(argv0));
    // An empty directory part makes the candidates relative to the current folder, such as
    // "./setup-stub.exe".
    if (folder.empty()) folder = ".";
    tried.clear();
    for (const char* place : {"/", "/../win32/bin/", "/../win64/bin/"}) {
        std::string candidate = folder + place + StubName, whyNot;
        if (StubIsFor(candidate, machine, whyNot)) return candidate;
        // Candidates that failed before the match stay in tried even when a later one is returned.
        tried.push_back(candidate + " (" + whyNot + ")");
    }
    return std::string();
}

std::string UninstallerBesideStub(const std::string& stubPath) {
    std::string folder = DirectoryPart(stubPath);
    // With no folder in stubPath, the result is "./uninstall.exe".
    return (folder.empty() ? std::string(".") : folder) + "/uninstall.exe";
}
