// Who may change what an existing folder holds, judged from its access list in the system's
// descriptor language (as ReadAccessListText gives it): the installer writes programs that an
// administrator later starts, so a folder it installs into must let no one else add, change or
// delete anything there, nor change who may.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of an access list.
struct AccessEntry {
    bool allows = true;        // A; false: D (deny) and the kinds that grant nothing here
    bool inheritOnly = false;  // IO: applies to what is made inside, not to the folder
    uint32_t rights = 0;       // the access mask, letters turned into their bits
    std::string account;       // an alias of the descriptor language ("BA") or a SID ("S-1-5-32-544")
};

// The entries of the access list (D:) of a descriptor text. noAccessList: the text grants
// everyone everything ("D:NO_ACCESS_CONTROL", or no D: part at all). False for a text that is
// not one.
bool ParseAccessList(const std::string& text, std::vector<AccessEntry>& entries, bool& noAccessList);

// True when someone other than the Administrators, SYSTEM, TrustedInstaller and the account the
// program runs as (runningAccount, a SID; an administrator, as the installer must be) may write in,
// append to, add files or folders to, delete in, change the rights of or take the ownership of
// the folder or of what is made inside it (inherit-only entries count: new files get them).
// The creator-owner placeholders count for nothing: they become the creator, the installer.
bool OthersMayChange(const std::vector<AccessEntry>& entries, const std::string& runningAccount);
// Whether this one entry lets someone else change the folder.
bool LetsOthersChange(const AccessEntry& entry, const std::string& runningAccount);

// The same for a descriptor text; a text that cannot be read counts as open to everyone.
bool OthersMayChange(const std::string& descriptorText, const std::string& runningAccount);
