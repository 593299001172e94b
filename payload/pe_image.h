// What a program image's PE headers say about the processor it was built for.
//
//     offset 0       "MZ"                      the DOS header
//     offset 0x3C    uint32 e_lfanew           where the PE headers start
//     e_lfanew       "PE\0\0"                  signature
//     e_lfanew + 4   uint16 Machine            the COFF header's first field
//
// mksetup checks a stub against the processor asked for and inspect prints it; both read it here.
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

// The name of a machine type as mksetup's --arch spells it ("x86", "x64"); for any other value
// its number, as "machine 0x01C4".
std::string PeMachineName(uint16_t machine);
