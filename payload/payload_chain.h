// The payload behind the installer's program image.
//
// An installer file is the program image followed by records, each laid out as
//
//     +----------------+------------------+-----------------+
//     | data           | length           | type            |
//     | (length bytes) | int32, LE        | uint32, LE      |
//     +----------------+------------------+-----------------+
//
// and the chain is read backwards from the last byte: the last record's type field is the last
// four bytes of the file, and the record before a record ends where that record's data begins.
// The first record is the stub record, whose data is the program image itself (offset 0):
//
//     [program image][image length][2] [cabinet][cabinet length][1] [defines][length][0] ...
//
// An installer whose payload does not fit one file carries the first cabinet of a set, and a
// slice table (type 4) naming the data files beside it that hold the other cabinets. A chunk
// table (type 5) holds the digests the installer checks every read of them against.
//
// A signed installer carries its signature after the chain: the certificate table that signing
// appends, named by the image's PE headers (pe_image.h). The chain then ends where that table
// begins. Signing first pads the file to a multiple of 8 bytes, which would come between the
// chain and the table, so the packer pads the last record instead (zero bytes after its data:
// a cabinet says its own size, a defines text ends at its first NUL byte).
//
// The producer (mksetup) writes this layout; the installer, mksetup inspect and cabx read it.
// Both sides use the constants here.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Zero bytes the packer adds to the last record so that the file's length is a multiple of 8.
constexpr int64_t PayloadAlignment = 8;

enum PayloadRecordType : uint32_t {
    DefinesRecord = 0,  // a defines document as text, up to its first NUL byte
    CabinetRecord = 1,  // a complete cabinet file
    StubRecord = 2,     // the program image; skipped
    // 3 is no record type.
    SliceTableRecord = 4,  // the data files beside the installer that hold the rest of the
                           // cabinet set (slice_table.h)
    ChunkTableRecord = 5,  // digests of fixed-size chunks of the cabinet record and of every
                           // slice (chunk_table.h); an installer's stub refuses a payload
                           // without one, older installers have none
};

// Size of the length and type fields that close every record.
constexpr int64_t PayloadTrailerSize = 8;

// A record's length field is a signed 32-bit value.
constexpr int64_t MaxPayloadRecordLength = INT32_MAX;

// The length and type fields that close a record of length bytes.
std::array<uint8_t, PayloadTrailerSize> PayloadTrailer(uint32_t length, PayloadRecordType type);

struct PayloadRecord {
    uint32_t type = 0;
    int64_t offset = 0;   // file offset of the record's data
    int64_t length = 0;   // bytes of data
};

// Where the chain ends: the end of the file, or where the certificate table begins when the
// image has one that ends at the end of the file. False for a table that reaches outside the
// file or ends before its end (nothing outside the file is read).
bool PayloadChainEnd(std::FILE* file, int64_t& end);

// Walks the chain from its end (PayloadChainEnd) towards the start of the file, calling visit for
// every well-formed record, nearest the end first. visit returns false to stop the walk (the walk
// then fails). Fails where PayloadChainEnd does, on a length that is negative or reaches before
// the start of the file, on a type field with no room for a length before it, on an unknown type
// and on a read error. Records visited before the failure stay visited. A chain of 4 bytes or
// fewer is empty.
bool WalkPayloadChain(std::FILE* file, const std::function<bool(const PayloadRecord&)>& visit);

// Copies length bytes at offset of `from` to `to` in pieces of 4096 bytes.
bool CopyFileRange(std::FILE* from, int64_t offset, int64_t length, std::FILE* to);

// Reads a record's length bytes at offset.
bool ReadRecordBytes(std::FILE* file, int64_t offset, int64_t length, std::string& bytes);

// Reads length bytes at offset into text, stopping at the first NUL byte.
bool ReadRecordText(std::FILE* file, int64_t offset, int64_t length, std::string& text);
