// Path helpers: either separator counts, and the splits follow the last (or first from index 2).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/paths.h"
#include "tests/common/test_files.h"

namespace {

struct PathCase {
    std::string path, directory, fileName, root, stripped;
};

TEST(Paths, Splits) {
    const PathCase cases[] = {
        {"game.exe", "", "game.exe", "game.exe", "game.exe"},
        {"C:\\Games\\Zel\\game.exe", "C:\\Games\\Zel", "game.exe", "C:", "C:\\Games\\Zel\\game.exe"},
        {"C:/Games\\Zel/game.exe", "C:/Games\\Zel", "game.exe", "C:", "C:/Games\\Zel/game.exe"},
        {"C:\\Games/", "C:\\Games", "", "C:", "C:\\Games"},
        {"C:\\Games\\\\", "C:\\Games\\", "", "C:", "C:\\Games\\"},  // one separator stripped
        {"//server/share/x", "//server/share", "x", "//server", "//server/share/x"},
        {"\\x", "", "x", "\\x", "\\x"},
        {"C:", "", "C:", "C:", "C:"},
        {"", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.fileName) << c.path;
        EXPECT_EQ(RootPart(c.path), c.root) << c.path;
        EXPECT_EQ(StripTrailingSeparator(c.path), c.stripped) << c.path;
    }
}

TEST(Paths, UpperCaseTouchesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("Software\\zel-1.0 \xe9\xff"), "SOFTWARE\\ZEL-1.0 \xe9\xff");
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(Paths, MakeDirectoriesCreatesEveryLevel) {
    std::string base = TestFilePath("mkdirs");
    MakeDirectories(base + "/a/b/c/");          // trailing separator: the last create fails harmlessly
    EXPECT_TRUE(IsDirectory(base + "/a/b/c"));
    MakeDirectories(base + "/a/b/c");           // existing folders are no error
    MakeDirectories(base + "/x//y");
    EXPECT_TRUE(IsDirectory(base + "/x/y"));
}

// The one rule for entry names, of the installer's extraction and of cabx.
TEST(SplitRelativeName, KeepsEntriesInsideTheFolder) {
    struct Case {
        const char* name;
        bool ok;
        std::vector<std::string> components;
    } cases[] = {
        {"a.txt", true, {"a.txt"}},
        {"cfg\\sub\\deep\\a.txt", true, {"cfg", "sub", "deep", "a.txt"}},
        {"mixed/seps\\x", true, {"mixed", "seps", "x"}},
        {"double\\\\sep", true, {"double", "sep"}},
        {"..x\\y..z", true, {"..x", "y..z"}},
        {"..x\\y..", false, {}},  // a final dot: Windows would strip it
        {"", false, {}},
        {"\\root", false, {}},
        {"/root", false, {}},
        {"..\\up", false, {}},
        {"a\\..\\..\\up", false, {}},
        {"a/./b", false, {}},
        {"C:evil", false, {}},
        {"c:\\windows\\x", false, {}},
        {"file:stream", false, {}},
        {"dir\\", true, {"dir"}},
        {"\\", false, {}},
        // Unicode names stay as they are
        {"files\\donn\xC3\xA9" "es\\\xC3\xA9t\xC3\xA9.txt", true, {"files", "donn\xC3\xA9" "es", "\xC3\xA9t\xC3\xA9.txt"}},
        {"\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96/\xF0\x9F\x8E\xAE.dat", true, {"\xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96", "\xF0\x9F\x8E\xAE.dat"}},
        // The fullwidth solidus and reverse solidus are characters, never separators: "..／..／x"
        // and "..＼evil" are one component each, named as written
        {"..\xEF\xBC\x8F..\xEF\xBC\x8Fx", true, {"..\xEF\xBC\x8F..\xEF\xBC\x8Fx"}},
        {"a\\..\xEF\xBC\xBC" "evil", true, {"a", "..\xEF\xBC\xBC" "evil"}},
        // One bad component refuses the whole name
        {"files\\ok\\nul.txt", false, {}},
        {"files\\bad\x01\\x", false, {}},
        {"files\\caf\xE9", false, {}},  // not UTF-8: a cabinet's names are read to UTF-8 first
        {"a/b:c", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> components;
        EXPECT_EQ(SplitRelativeName(c.name, components), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(components, c.components) << c.name;
        }
    }
}

// One component, as the installer, cabx and mksetup take it.
TEST(IsSafeNameComponent, RefusesWhatWindowsWouldNotKeepAsWritten) {
    const struct {
        std::string component;
        bool safe;
    } cases[] = {
        {"game.exe", true},
        {"Sauvegarde d'\xC3\xA9t\xC3\xA9 (1) [x] {y} #%&+,;=@^`~!$", true},
        {"\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\xD0\xBD\xD1\x8B\xD0\xB9", true},  // Cyrillic
        {"\xCE\xA9.txt", true},                                                  // Greek
        {"\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.dat", true},              // CJK
        {"\xF0\x9F\x8E\xAE", true},                                           // outside the BMP
        {"\xEF\xBC\x8F", true},                                                // fullwidth solidus
        {"\xEF\xBC\xBC", true},                                                // fullwidth reverse solidus
        {".hidden", true},
        {"a.b.c", true},
        {" leading space", true},
        {"x\xC2\xA0", true},  // a no-break space at the end: past the C1 range, and Windows keeps it
        {"", false},
        // Traversal
        {".", false},
        {"..", false},
        {"...", false},
        // Invalid UTF-8
        {"caf\xE9", false},
        {"\xC0\xAF", false},                                                    // overlong '/'
        {"\xC1\x9C", false},                                                    // overlong '\'
        {"\xE0\x80\xAE\xE0\x80\xAE", false},                                // overlong ".."
        {"\xED\xA0\x80x", false},                                              // a surrogate half
        {"\xF4\x90\x80\x80", false},                                          // above U+10FFFF
        {"x\xE2\x82", false},                                                   // cut short
        // Control characters
        {std::string("nul\0byte", 8), false},
        {"tab\there", false},
        {"line\nbreak", false},
        {"esc\x1B", false},
        {"del\x7F", false},
        {"c1\xC2\x80", false},
        {"c1\xC2\x85x", false},
        {"c1\xC2\x9F", false},
        // Characters Windows forbids
        {"a<b", false}, {"a>b", false}, {"a:b", false}, {"a\"b", false}, {"a/b", false},
        {"a\\b", false}, {"a|b", false}, {"a?b", false}, {"a*b", false},
        // A final dot or space
        {"name.", false},
        {"name ", false},
        {"name. .", false},
        // Device names, in any case, with an extension, with the superscript digits
        {"CON", false}, {"prn", false}, {"Aux", false}, {"nul", false}, {"NUL.txt", false},
        {"nul.tar.gz", false}, {"con .txt", false}, {"CONIN$", false}, {"conout$.log", false},
        {"COM1", false}, {"com9.dat", false}, {"COM0", false}, {"lpt1", false}, {"LPT9.txt", false},
        {"COM\xC2\xB9", false}, {"com\xC2\xB2.txt", false}, {"LPT\xC2\xB3", false}, {"lpt\xC2\xB9.x", false},
        // ... and the names that only look like them
        {"CONSOLE", true}, {"NULL", true}, {"COM10", true}, {"LPT", true}, {"COM", true},
        {"COM\xC2\xB4", true}, {"xcon", true}, {"con_x.txt", true}, {" con", true}, {"a.nul", true},
        {"COM\xE2\x81\xB4", true},                                              // superscript four: no device
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeNameComponent(c.component), c.safe) << c.component;
}

}  // namespace
