// The names of the pieces of a large file: the form read back, and names that only look like it.
#include <gtest/gtest.h>

#include "payload/file_pieces.h"

namespace {

TEST(FilePieces, NamesReadBackAndLookalikesAreNoPieces) {
    EXPECT_EQ(PieceName("files\\movie.pak", 2, 3), "files\\movie.pak|2|3");
    const struct {
        const char* entry;
        bool piece;
        const char* name;
        uint32_t index, count;
    } cases[] = {
        {"files\\movie.pak|1|2", true, "files\\movie.pak", 1, 2},
        {"files\\a|b.pak|4294967295|4294967295", true, "files\\a|b.pak", 4294967295u, 4294967295u},
        {"files\\movie.pak", false, "", 0, 0},
        {"files\\movie.pak|3|2", false, "", 0, 0},          // k past n
        {"files\\movie.pak|0|2", false, "", 0, 0},          // pieces count from 1
        {"files\\movie.pak|01|2", false, "", 0, 0},         // no leading zeros
        {"files\\movie.pak|1|4294967296", false, "", 0, 0}, // past 32 bits
        {"files\\movie.pak|1|", false, "", 0, 0},
        {"files\\movie.pak||2", false, "", 0, 0},
        {"|1|2", false, "", 0, 0},                          // no name
        {"files\\movie.pak|1|2x", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        std::string name;
        uint32_t index = 0, count = 0;
        EXPECT_EQ(ParsePieceName(c.entry, name, index, count), c.piece) << c.entry;
        if (!c.piece) continue;
        EXPECT_EQ(name, c.name) << c.entry;
        EXPECT_EQ(index, c.index) << c.entry;
        EXPECT_EQ(count, c.count) << c.entry;
    }
}

}  // namespace
