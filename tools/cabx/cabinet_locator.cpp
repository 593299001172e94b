// Finding the cabinet in a cabinet file or an installer (see cabinet_locator.h).
#include "tools/cabx/cabinet_locator.h"

#include <cstdio>
#include <cstring>

#include "filerange/file_names.h"
#include "payload/payload_chain.h"

namespace {

// The folder keeps its trailing separator so that folder + name gives the path back; "a/b.cab"
// gives "a/" and "b.cab", and a bare "b.cab" gives an empty folder.
void SplitPath(const std::string& file, std::string& folder, std::string& name) {
#ifdef _WIN32
    const size_t cut = file.find_last_of("/\\");
#else
    const size_t cut = file.find_last_of('/');
#endif
    folder = cut == std::string::npos ? "" : file.substr(0, cut + 1);
    name = cut == std::string::npos ? file : file.substr(cut + 1);
}

}  // namespace

bool LocateCabinet(const std::string& file, CabinetLocation& location, std::string& why) {
    // Folder and name are set before anything can fail, so the location always holds them.
    SplitPath(file, location.folder, location.name);
    std::FILE* f = OpenFile(file, "rb");
    if (f == nullptr) {
        why = "cannot open '" + file + "'";
        return false;
    }
    char signature[4] = {};
    // A file shorter than four bytes fails the read and goes on to the payload walk like any
    // non-cabinet.
    const bool isCabinet = std::fread(signature, 1, 4, f) == 4 && std::memcmp(signature, "MSCF", 4) == 0;
    if (isCabinet) {
        std::fclose(f);
        return true;
    }
    bool found = false;
    const bool walked = WalkPayloadChain(f, [&](const PayloadRecord& record) {
        // Of several cabinet records, the one at the lowest offset wins; the callback returns true
        // so the walk visits every record.
        if (record.type == CabinetRecord && (!found || record.offset < location.offset)) {
            found = true;
            location.offset = record.offset;
            location.length = record.length;
        }
        return true;
    });
    std::fclose(f);
    if (!found) {
        // The walk result tells a readable chain that holds no cabinet apart from a chain that
        // could not be read.
        why = walked ? "'" + file + "' is neither a cabinet nor an installer with one"
                     : "'" + file + "' is not a cabinet, and its payload chain cannot be read";
        return false;
    }
    // RunCommand registers the offset and length only when this is set.
    location.inInstaller = true;
    return true;
}
