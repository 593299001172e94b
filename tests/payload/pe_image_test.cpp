// The names of program machine types in the tools' messages: the two the installer is built for
// by name, any other as its number in four upper-case hex digits.
#include <gtest/gtest.h>

#include <string>

#include "payload/pe_image.h"

namespace {

struct MachineCase {
    uint16_t machine;
    const char* name;
};

const MachineCase MachineCases[] = {
    {PeMachineI386, "x86"},
    {PeMachineAmd64, "x64"},
    {0x0000, "machine 0x0000"},
    {0x01C4, "machine 0x01C4"},  // ARM Thumb-2: leading zero kept
    {0xAA64, "machine 0xAA64"},  // ARM64: letters in upper case
    {0xFFFF, "machine 0xFFFF"},
};

TEST(PeMachineName, NamesAndNumbers) {
    for (const MachineCase& c : MachineCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PeMachineName(c.machine), c.name);
    }
}

}  // namespace
