// The slice table's bytes (see slice_table.h).
#include "payload/slice_table.h"

#include <cstring>

#include "payload/record_fields.h"

namespace {

constexpr size_t MaxSliceName = 255;

}  // namespace

std::string SliceTableBytes(const std::vector<Slice>& slices) {
    std::string out;
    PutLittleEndian(out, slices.size(), 4);
    for (const Slice& slice : slices) {
        PutLittleEndian(out, slice.size, 8);
        out.append(reinterpret_cast<const char*>(slice.sha256.data()), slice.sha256.size());
        out += slice.name;
        out += '\0';
    }
    return out;
}

bool ParseSliceTable(const std::string& data, std::vector<Slice>& slices) {
    slices.clear();
    size_t at = 0;
    uint64_t count = 0;
    if (!TakeLittleEndian(data, at, 4, count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        Slice slice;
        if (!TakeLittleEndian(data, at, 8, slice.size) || data.size() - at < slice.sha256.size()) return false;
        std::memcpy(slice.sha256.data(), data.data() + at, slice.sha256.size());
        at += slice.sha256.size();
        const size_t nul = data.find('\0', at);
        if (nul == std::string::npos || nul == at || nul - at > MaxSliceName) return false;
        slice.name = data.substr(at, nul - at);
        // A plain file name beside the installer: nothing that names another folder or drive.
        if (slice.name.find_first_of("\\/:") != std::string::npos || slice.name == "." || slice.name == "..") return false;
        at = nul + 1;
        slices.push_back(std::move(slice));
    }
    // The last record of an installer ends in zero bytes of padding (payload_chain.h).
    return data.find_first_not_of('\0', at) == std::string::npos;
}
