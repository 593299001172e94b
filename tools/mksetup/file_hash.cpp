// Reading a file through SHA-256 in pieces of a megabyte.
#include "tools/mksetup/file_hash.h"

#include <cstdio>
#include <vector>

#include "filerange/file_names.h"

// Reads in 1 MiB pieces until fread returns nothing. ferror then tells a read error apart from the
// end of the file, and the digest is set in both cases.
bool HashFile(const std::string& path, Sha256Digest& digest, std::string& error) {
    std::FILE* in = OpenFile(path, "rb");
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    Sha256 hash;
    Sha256Begin(hash);
    std::vector<char> buffer(1 << 20);
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) Sha256Update(hash, buffer.data(), got);
    const bool ok = !std::ferror(in);
    std::fclose(in);
    if (!ok) error = "cannot read '" + path + "'";
    digest = Sha256End(hash);
    return ok;
}
