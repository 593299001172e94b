// Which folders of a cabinet set must be decoded together, so that passes running side by side
// can share the set out as they share one cabinet's folders (folder_claims.h).
//
// A folder is decoded from its first block, so every folder of every cabinet can go to a pass
// of its own, except where one goes on in the next cabinet: the last folder of a cabinet, the
// folder 0 of the next one that continues it (its entries listed with iFolder 0xFFFD or 0xFFFF)
// and so on are one stream, which the decoder follows from cabinet to cabinet as it writes the
// entry that crosses. Entries that must be written in order by one pass (the pieces of a large
// file, each appended to what the one before wrote) tie their folders together too. Each such
// group is what a pass claims.
//
// The groups are learned from the lists alone, before any pass runs: a walk that declines every
// entry hands each CopyFile and PartialFile record to Note, and Finish numbers the groups. The
// cabinet's count of folders is not in the records, so the folder that goes on into the next
// cabinet is taken to be the highest one an entry names; were it another, the two would only
// be decoded by one pass, never twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace cab {

class SetFolders {
public:
    // A record of the list of the cabinet whose iCabinet is `cabinet`, in the order the walk
    // meets them; `folder` is its iFolder as listed. withPrevious: the entry must be written
    // after the one noted before it, by the same pass.
    void Note(uint16_t cabinet, uint16_t folder, bool withPrevious = false);

    // Numbers the groups from 0, in the order their first record was noted. Nothing is noted
    // afterwards; from here on the object is only read, by any number of threads.
    void Finish();

    size_t Groups() const { return groups_; }

    // The group of an entry listed in that cabinet with that iFolder; -1 when no record of its
    // folder was noted (the list changed since it was read).
    int GroupOf(uint16_t cabinet, uint16_t folder) const;

private:
    // A node per folder of a cabinet that some record names; the last folder of a cabinet,
    // which its continued entries (0xFFFE, 0xFFFF) name, has a node of its own until Finish.
    static constexpr uint32_t LastFolder = 0x10000;
    static uint32_t Key(uint16_t cabinet, uint32_t folder) { return uint32_t(cabinet) << 17 | folder; }
    static uint32_t KeyOf(uint16_t cabinet, uint16_t folder);
    int Node(uint32_t key);
    int Root(int node) const;
    void Join(int a, int b);

    std::map<uint32_t, int> nodes_;
    std::vector<int> parent_;
    std::vector<int> group_;  // of each node, after Finish
    // Per cabinet: the highest folder an entry names as itself (not as continued).
    std::map<uint16_t, int> highestFolder_;
    int previous_ = -1;  // the node of the record noted last
    size_t groups_ = 0;
};

}  // namespace cab
