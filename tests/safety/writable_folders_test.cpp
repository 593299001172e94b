// The define that names the game's other writable folders: names below the install folder only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "safety/writable_folders.h"

namespace {

TEST(WritableFolders, NamesBelowTheInstallFolderOnly) {
    const struct {
        const char* list;
        std::vector<std::string> folders, refused;
    } cases[] = {
        {"", {}, {}},
        {"mods", {"C:\\Games\\Demo\\mods"}, {}},
        {"mods;screenshots\\hi res;", {"C:\\Games\\Demo\\mods", "C:\\Games\\Demo\\screenshots\\hi res"}, {}},
        {"mods ", {}, {"mods "}},  // Windows would drop the space: another folder than the one named
        {"a/b", {"C:\\Games\\Demo\\a\\b"}, {}},
        {"..\\..\\Windows;C:\\Windows;\\Windows;mods\\..;.", {}, {"..\\..\\Windows", "C:\\Windows", "\\Windows", "mods\\..", "."}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> refused;
        EXPECT_EQ(WritableFolders("C:\\Games\\Demo\\", c.list, refused), c.folders) << c.list;
        EXPECT_EQ(refused, c.refused) << c.list;
    }
}

}  // namespace
