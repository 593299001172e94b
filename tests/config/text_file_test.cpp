// license.txt and readme.txt: the bytes tell their encoding (a byte-order mark, else valid UTF-8,
// else Windows-1252), and the text arrives as UTF-8 with LF line ends, whatever was written.
#include <gtest/gtest.h>

#include <string>

#include "config/text_file.h"
#include "tests/common/test_files.h"

namespace {

// A byte-order mark decides the encoding first; without one, the whole file must be valid UTF-8 or
// it is read as Windows-1252. Each invalid UTF-16 unit, such as a lone surrogate or an odd final
// byte, becomes U+FFFD.
TEST(ReadPlainText, TheBytesTellTheEncoding) {
    const struct {
        const char* what;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"ASCII with CR LF line ends", "Terms\r\nof use\r\n", "Terms\nof use\n"},
        {"valid UTF-8 without a mark", "Caf\xC3\xA9 \xE2\x84\xA2\n", "Caf\xC3\xA9 \xE2\x84\xA2\n"},
        {"Windows-1252: a byte that is no UTF-8", "Caf\xE9 \x99\r\n", "Caf\xC3\xA9 \xE2\x84\xA2\n"},
        {"a UTF-8 mark, removed", "\xEF\xBB\xBF" "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"a UTF-8 mark decides: a bad byte becomes U+FFFD", "\xEF\xBB\xBF" "Caf\xE9", "Caf\xEF\xBF\xBD"},
        {"UTF-16 little-endian with an emoji and CR LF", std::string("\xFF\xFE" "A\0\r\0\n\0\x3D\xD8\x00\xDE", 12),
         "A\n\xF0\x9F\x98\x80"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0\xE9\0\n", 6), "\xC3\xA9\n"},
        {"UTF-16 with a lone half and an odd byte", std::string("\xFF\xFE\x3D\xD8" "A\0" "B", 7),
         "\xEF\xBF\xBD" "A\xEF\xBF\xBD"},
        {"a CR on its own stays", "a\rb\r", "a\rb\r"},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases) {
        // The text is filled beforehand to show it is replaced, not appended to; an empty file
        // leaves "".
        std::string text = "left over";
        ASSERT_TRUE(ReadPlainText(WriteTestFile("license.txt", c.bytes), text)) << c.what;
        EXPECT_EQ(text, c.utf8) << c.what;
    }
}

TEST(ReadPlainText, AMissingFileFails) {
    std::string text;
    // A missing file makes ReadPlainText return false.
    EXPECT_FALSE(ReadPlainText(TestFilePath("missing.txt"), text));
}

}  // namespace
