// The judgement of an existing folder's access list: texts as Windows gives them for the folders
// an installer meets, and the ones this installer writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "safety/access_list.h"
#include "safety/folder_rights.h"

namespace {

// Each case pairs an access-list text with the answer OthersMayChange must give for the running
// administrator. Texts that are empty, cannot be parsed, or hold right letters the parser does not
// know all count as changeable, so any doubt ends in true. A deny entry never counts as a grant.
// An owner or group written before D: does not stop the list from being read.
TEST(AccessList, WhoMayChangeAFolder) {
    // Each case's name is streamed after EXPECT_EQ, so a failing case reports which folder text it
    // was.
    const struct {
        const char* name;
        std::string text;
        bool othersMayChange;
    } cases[] = {
        {"a game folder this installer made", GameFolderRights, false},
        {"its Workspace", AdministratorsOnlyRights, false},
        {"a saves folder", PlayerFolderRights, true},
        {"Program Files",
         "D:PAI(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)(A;CIIO;GA;;;S-1-5-80-"
         "956008885-3418522649-1831038044-1853292631-2271478464)(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)"
         "(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)",
         false},
        {"a folder made under C:\\ (inherits its rights)",
         "D:AI(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)(A;OICIID;0x1200a9;;;BU)"
         "(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
         true},
        {"only what is made inside open to users (inherit-only)", "D:P(A;OICI;FA;;;BA)(A;OICIIO;GW;;;BU)", true},
        {"users may add a folder", "D:P(A;OICI;FA;;;BA)(A;;0x4;;;BU)", true},
        {"users may change the rights", "D:P(A;OICI;FA;;;BA)(A;;WD;;;BU)", true},
        {"a single user may take the ownership", "D:P(A;OICI;FA;;;BA)(A;;WO;;;S-1-5-21-1-2-3-1001)", true},
        {"a deny entry grants nothing", "D:P(A;OICI;FA;;;SY)(D;OICI;FA;;;BU)", false},
        {"owner and group before the list", "O:BAG:SYD:P(A;OICI;FA;;;BA)(A;OICI;FR;;;WD)", false},
        {"no access list: everyone may do everything", "D:NO_ACCESS_CONTROL", true},
        {"nothing read", "", true},
        {"a damaged text", "D:P(A;OICI;FA;;;BA", true},
        {"unknown right letters", "D:P(A;;QQ;;;BU)", true},
        // Wine gives every folder the owner's full control and maps the Unix mode's other bits
        // to Everyone (WD): read and run for 0755, write too for 0777.
        {"Wine: a folder of the prefix", "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)(A;OICI;0x1200a9;;;WD)", false},
        {"Wine: a folder open to all", "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)(A;OICI;0x1301ff;;;WD)", true},
        {"another user's full control", "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1001)", true},
    };
    // The installer runs as the administrator S-1-5-21-0-0-0-1000.
    for (const auto& c : cases) EXPECT_EQ(OthersMayChange(c.text, "S-1-5-21-0-0-0-1000"), c.othersMayChange) << c.name;
}

// ParseAccessList fills one AccessEntry per parenthesised entry, in the order the entries appear.
// It also writes noAccessList, which is set to true here so the test shows the flag really is
// cleared.
TEST(AccessList, ReadsEachEntrysFields) {
    std::vector<AccessEntry> entries;
    bool noAccessList = true;
    // The PAI flags before the first entry are not an entry, so exactly two entries must come out.
    ASSERT_TRUE(ParseAccessList("D:PAI(A;OICIIO;0x1301bf;;;BU)(D;;FA;;;S-1-1-0)", entries, noAccessList));
    EXPECT_FALSE(noAccessList);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].allows);
    // The IO among the inheritance flags OICIIO is what sets inheritOnly on the first entry.
    EXPECT_TRUE(entries[0].inheritOnly);
    EXPECT_EQ(entries[0].rights, 0x1301bfu);
    EXPECT_EQ(entries[0].account, "BU");
    EXPECT_FALSE(entries[1].allows);
    // Right letters such as FA end up as the same kind of number as a hex mask written out in
    // full; here FA must read as 0x1f01ff.
    EXPECT_EQ(entries[1].rights, 0x1f01ffu);
    // Accounts are kept as text, both a short alias like BU and a full S-1- form.
    EXPECT_EQ(entries[1].account, "S-1-1-0");
}

}  // namespace
