// Reading the machine type from a program image's PE headers (layout in pe_image.h).
#include "payload/pe_image.h"

#include "filerange/file_position.h"

namespace {

constexpr int64_t PeOffsetField = 0x3C;
constexpr uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr int64_t OptionalHeaderSizeField = 20;  // from the signature
constexpr int64_t OptionalHeaderStart = 24;      // from the signature
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
constexpr uint32_t CertificateDirectory = 4;
constexpr int64_t DirectorySize = 8;

// The file offset of the PE signature, after checking the DOS header and the signature.
bool FindPeHeaders(std::FILE* file, int64_t& headers) {
    uint16_t dosMagic = 0;
    uint32_t peOffset = 0, signature = 0;
    if (!ReadU16At(file, 0, dosMagic) || dosMagic != 0x5A4D) return false;  // "MZ"
    if (!ReadU32At(file, PeOffsetField, peOffset)) return false;
    if (!ReadU32At(file, peOffset, signature) || signature != PeSignature) return false;
    headers = peOffset;
    return true;
}

}  // namespace

bool ReadPeMachine(std::FILE* file, uint16_t& machine) {
    int64_t headers = 0;
    return FindPeHeaders(file, headers) && ReadU16At(file, headers + 4, machine);
}

bool ReadPeCertificateTable(std::FILE* file, PeCertificateTable& table) {
    table = PeCertificateTable();
    int64_t headers = 0;
    uint16_t optionalSize = 0, magic = 0;
    if (!FindPeHeaders(file, headers) || !ReadU16At(file, headers + OptionalHeaderSizeField, optionalSize)) return false;
    const int64_t optional = headers + OptionalHeaderStart;
    if (!ReadU16At(file, optional, magic)) return false;
    int64_t countField = 0;
    if (magic == Pe32Magic) countField = 92;
    else if (magic == Pe32PlusMagic) countField = 108;
    else return false;
    uint32_t directories = 0;
    if (countField + 4 > optionalSize || !ReadU32At(file, optional + countField, directories)) return false;
    const int64_t entry = countField + 4 + CertificateDirectory * DirectorySize;
    if (directories <= CertificateDirectory || entry + DirectorySize > optionalSize) return true;  // no such directory
    uint32_t offset = 0, size = 0;
    if (!ReadU32At(file, optional + entry, offset) || !ReadU32At(file, optional + entry + 4, size)) return false;
    table.offset = offset;
    table.size = size;
    return true;
}

std::string PeMachineName(uint16_t machine) {
    switch (machine) {
    case PeMachineI386: return "x86";
    case PeMachineAmd64: return "x64";
    default: {
        // Four upper-case hex digits, by hand: the C library's formatting is a large part of a
        // small program.
        static const char Digits[] = "0123456789ABCDEF";
        std::string text = "machine 0x";
        for (int shift = 12; shift >= 0; shift -= 4) text += Digits[(machine >> shift) & 0xF];
        return text;
    }
    }
}
