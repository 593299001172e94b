// Walking the payload chain behind an installer's image (layout in payload_chain.h).
#include "payload/payload_chain.h"

#include <cstring>

#include "filerange/file_position.h"
#include "payload/pe_image.h"

namespace {

constexpr size_t CopyPieceSize = 4096;

// Leaves the file positioned at its end.
bool FileLength(std::FILE* file, int64_t& length) {
    if (!SeekFileEnd(file)) return false;
    length = FilePosition(file);
    return length >= 0;
}

}  // namespace

bool PayloadChainEnd(std::FILE* file, int64_t& end) {
    if (!FileLength(file, end)) return false;
    PeCertificateTable table;
    // Without a certificate table the chain runs to the file's last byte.
    if (!ReadPeCertificateTable(file, table) || table.size == 0) return true;  // not signed
    // Written as size > end - offset so that offset + size cannot overflow. A file of 1000 bytes
    // with a table at 900 of size 100 gives end 900.
    if (table.offset > end || table.size > end - table.offset || table.offset + table.size != end) return false;
    end = table.offset;
    return true;
}

// Bytes 0 to 3 hold the length, 4 to 7 the type, both least significant byte first. For example,
// length 0x1234 gives 34 12 00 00.
std::array<uint8_t, PayloadTrailerSize> PayloadTrailer(uint32_t length, PayloadRecordType type) {
    std::array<uint8_t, PayloadTrailerSize> trailer{};
    for (int i = 0; i < 4; ++i) {
        trailer[size_t(i)] = uint8_t(length >> (8 * i));
        trailer[size_t(4 + i)] = uint8_t(uint32_t(type) >> (8 * i));
    }
    return trailer;
}

bool WalkPayloadChain(std::FILE* file, const std::function<bool(const PayloadRecord&)>& visit) {
    int64_t chainEnd = 0;
    if (!PayloadChainEnd(file, chainEnd)) return false;
    int64_t p = chainEnd - 4;  // position of the last type field
    // The stub record's data starts at 0, so after it p becomes -4 and the loop ends. p at 0 or
    // below also means an empty chain.
    while (p > 0) {
        if (p < 4) return false;  // no room for a length field
        uint32_t type = 0, rawLength = 0;
        if (!ReadU32At(file, p, type) || !ReadU32At(file, p - 4, rawLength)) return false;
        // Read as int32, a length of 2^31 or more turns negative and fails below.
        int64_t length = static_cast<int32_t>(rawLength);
        // Data longer than p - 4 would begin before the file's start.
        if (length < 0 || length > p - 4) return false;
        // Only types 0, 1, 2, 4 and 5 pass; 3 and anything above 5 fail.
        if (type > StubRecord && type != SliceTableRecord && type != ChunkTableRecord) return false;
        PayloadRecord record;
        record.type = type;
        record.length = length;
        record.offset = p - 4 - length;
        if (!visit(record)) return false;
        // The previous record's type field sits 4 bytes before this record's data.
        p = p - length - PayloadTrailerSize;
    }
    return true;
}

bool CopyFileRange(std::FILE* from, int64_t offset, int64_t length, std::FILE* to) {
    if (!SeekFile(from, offset)) return false;
    char piece[CopyPieceSize];
    while (length > 0) {
        // A short read, including end of file, fails the copy. Pieces already written stay in
        // `to`.
        size_t want = length < int64_t(CopyPieceSize) ? size_t(length) : CopyPieceSize;
        if (std::fread(piece, 1, want, from) != want) return false;
        if (std::fwrite(piece, 1, want, to) != want) return false;
        length -= int64_t(want);
    }
    return true;
}

bool ReadRecordBytes(std::FILE* file, int64_t offset, int64_t length, std::string& bytes) {
    bytes.assign(static_cast<size_t>(length), '\0');
    if (!SeekFile(file, offset)) return false;
    // A length of zero skips the read and yields an empty string after a successful seek. length
    // must not be negative.
    return length == 0 || std::fread(&bytes[0], 1, bytes.size(), file) == bytes.size();
}

bool ReadRecordText(std::FILE* file, int64_t offset, int64_t length, std::string& text) {
    if (!ReadRecordBytes(file, offset, length, text)) return false;
    size_t nul = text.find('\0');
    // This drops the zero padding the packer adds after the last record's text.
    if (nul != std::string::npos) text.resize(nul);
    return true;
}
