// Reading the machine type from a program image's PE headers (layout in pe_image.h).
#include "payload/pe_image.h"

#include "config/file_position.h"

namespace {

constexpr int64_t PeOffsetField = 0x3C;
constexpr uint32_t PeSignature = 0x00004550;  // "PE\0\0"

}  // namespace

bool ReadPeMachine(std::FILE* file, uint16_t& machine) {
    uint16_t dosMagic = 0;
    uint32_t peOffset = 0, signature = 0;
    if (!ReadU16At(file, 0, dosMagic) || dosMagic != 0x5A4D) return false;  // "MZ"
    if (!ReadU32At(file, PeOffsetField, peOffset)) return false;
    if (!ReadU32At(file, peOffset, signature) || signature != PeSignature) return false;
    return ReadU16At(file, int64_t(peOffset) + 4, machine);
}

std::string PeMachineName(uint16_t machine) {
    switch (machine) {
    case PeMachineI386: return "x86";
    case PeMachineAmd64: return "x64";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "machine 0x%04X", unsigned(machine));
        return text;
    }
    }
}
