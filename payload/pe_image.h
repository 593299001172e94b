// What a program image's PE headers say: the processor it was built for, and where a signature
// (the certificate table) lies.
//
//     offset 0        "MZ"                     the DOS header
//     offset 0x3C     uint32 e_lfanew          where the PE headers start
//     e_lfanew        "PE\0\0"                 signature
//     e_lfanew + 4    uint16 Machine           the COFF header's first field
//     e_lfanew + 20   uint16 SizeOfOptionalHeader
//     e_lfanew + 24   the optional header: uint16 Magic, 0x10B (PE32) or 0x20B (PE32+);
//                     NumberOfRvaAndSizes at 92 (PE32) or 108 (PE32+), the data directories
//                     after it, 8 bytes each: uint32 address, uint32 size
//
// The fifth data directory (index 4) is the certificate table. Unlike the others its address
// is a file offset: signing appends the table at the end of the file and points here to it.
//
// mksetup checks a stub against the processor asked for and inspect prints it; the payload walk
// ends where a certificate table begins.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum PeMachine : uint16_t {
    PeMachineI386 = 0x014C,
    PeMachineAmd64 = 0x8664,
};

// Reads the Machine field of the PE image at the start of file. False when the file is too
// short or its headers are not those of a PE image.
bool ReadPeMachine(std::FILE* file, uint16_t& machine);

// Where the certificate table lies; both 0 when the image has none.
struct PeCertificateTable {
    int64_t offset = 0;
    int64_t size = 0;
};

// Reads the certificate table's place from the PE headers at the start of file. False when the
// file is no PE image (or its optional header is cut short or of an unknown kind).
bool ReadPeCertificateTable(std::FILE* file, PeCertificateTable& table);

// The name of a machine type as mksetup's --arch spells it ("x86", "x64"); for any other value
// its number, as "machine 0x01C4".
std::string PeMachineName(uint16_t machine);
