// UTF-8 as RFC 3629 has it, and the conversions to and from UTF-16 and Windows-1252: every form
// that must be refused is, and nothing valid is lost or changed on the way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/common/utf16_bytes.h"
#include "text/utf8.h"

namespace {

struct Utf8Case {
    const char* what;
    std::string bytes;
    size_t validLength;  // bytes.size() when the whole text is valid
};

// A byte sequence cut after `validLength` bytes is exactly where the decoder stops.
TEST(Utf8, RefusesEveryFormThatIsNotUtf8) {
    const Utf8Case cases[] = {
        {"ASCII", "plain", 5},
        {"two bytes: é, the smallest and the largest", "\xC3\xA9\xC2\x80\xDF\xBF", 6},
        {"three bytes: U+0800, €, U+FFFF", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", 9},
        {"four bytes: U+10000, an emoji, U+10FFFF", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", 12},
        {"the next to last and the last scalar below the surrogates", "\xED\x9F\xBF", 3},
        {"overlong '/' in two bytes", "a\xC0\xAF", 1},
        {"overlong U+007F in two bytes", "a\xC1\xBF", 1},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", 0},
        {"overlong '/' in three bytes", "ab\xE0\x80\xAF", 2},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"high surrogate half U+D800", "x\xED\xA0\x80", 1},
        {"low surrogate half U+DFFF", "\xED\xBF\xBF", 0},
        {"a surrogate pair encoded as two halves (CESU-8)", "\xED\xA0\xBD\xED\xB8\x80", 0},
        {"U+110000, above the last code point", "\xF4\x90\x80\x80", 0},
        {"lead byte F5, above every code point", "\xF5\x80\x80\x80", 0},
        {"bytes FE and FF never occur", "ok\xFE\xFF", 2},
        {"a stray continuation byte", "\xC3\xA9\x80", 2},
        {"two bytes cut short at the end", "abc\xC3", 3},
        {"three bytes cut short at the end", "\xE2\x82", 0},
        {"four bytes cut short at the end", "z\xF0\x9F\x98", 1},
        {"a lead byte followed by no continuation", "\xE2\x28\xA1", 0},
        {"a Windows-1252 é", "caf\xE9", 3},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(ValidUtf8Length(c.bytes), c.validLength) << c.what;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.validLength == c.bytes.size()) << c.what;
        std::u16string wide;
        EXPECT_EQ(Utf8ToUtf16(c.bytes, wide), c.validLength == c.bytes.size()) << c.what;
    }
}

TEST(Utf8, DecodesCodePointsAndTheirLengths) {
    const struct {
        std::string bytes;
        char32_t codePoint;
        size_t length;
    } cases[] = {
        {"A", U'A', 1}, {"\xC3\xA9", U'\u00E9', 2}, {"\xE2\x82\xAC", U'\u20AC', 3}, {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
    };
    for (const auto& c : cases) {
        char32_t codePoint = 0;
        size_t length = 0;
        ASSERT_TRUE(DecodeUtf8(c.bytes + "tail", 0, codePoint, length)) << c.bytes;
        EXPECT_EQ(codePoint, c.codePoint);
        EXPECT_EQ(length, c.length);
        std::string encoded;
        AppendUtf8(encoded, c.codePoint);
        EXPECT_EQ(encoded, c.bytes);
    }
}

TEST(Utf8, AsciiLengthStopsAtTheFirstHighByte) {
    EXPECT_EQ(AsciiLength("abc"), 3u);
    EXPECT_EQ(AsciiLength("ab\x80"), 2u);
    EXPECT_EQ(AsciiLength("\xC3\xA9"), 0u);
    EXPECT_TRUE(IsAscii(""));
    EXPECT_FALSE(IsAscii("x\x7F\xFF"));
}

// Every one of the 256 bytes becomes a character of its own, so a Windows-1252 text can be told
// back from its UTF-8 form; and the block 0x80-0x9F, where Windows-1252 and ISO-8859-1 part,
// maps to Windows' characters.
TEST(Windows1252, EveryByteIsOneCharacterOfItsOwn) {
    std::set<std::string> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string utf8 = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        ASSERT_TRUE(IsValidUtf8(utf8)) << byte;
        char32_t codePoint;
        size_t length;
        ASSERT_TRUE(DecodeUtf8(utf8, 0, codePoint, length));
        EXPECT_EQ(length, utf8.size()) << byte;
        EXPECT_TRUE(seen.insert(utf8).second) << "byte " << byte << " shares its character";
        if (byte < 0x80 || byte >= 0xA0) {
            EXPECT_EQ(utf8, Latin1ToUtf8(std::string(1, static_cast<char>(byte)))) << byte;
        }
    }
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"\x80", "\xE2\x82\xAC"},                                           // euro sign
        {"\x99", "\xE2\x84\xA2"},                                           // trade mark sign
        {"\x9F", "\xC5\xB8"},                                               // Y with diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned: C1 controls
        {"caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(Latin1ToUtf8("\x80\x99"), "\xC2\x80\xC2\x99");
}

TEST(Windows1252, Utf8OrWindows1252KeepsUtf8AndReadsTheRestAsWindows1252) {
    EXPECT_EQ(Utf8OrWindows1252("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8OrWindows1252("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8OrWindows1252("\xC3\xA9 and caf\xE9"), "\xC3\x83\xC2\xA9 and caf\xC3\xA9");  // one bad byte decides
}

struct Utf16Case {
    const char* what;
    std::u16string units;
    std::string lenient;  // Utf16ToUtf8's text; the strict decoders refuse unless `valid`
    bool valid;
    std::string strictPrefix;  // what the strict decoder holds when it refuses
};

TEST(Utf16, PairsSurrogatesAndRefusesOrReplacesLoneHalves) {
    const Utf16Case cases[] = {
        {"Basic Multilingual Plane", u"A\u00E9\u20AC\u30BB", "A\xC3\xA9\xE2\x82\xAC\xE3\x82\xBB", true, ""},
        {"a surrogate pair is one character", u"x\U0001F600y", "x\xF0\x9F\x98\x80y", true, ""},
        {"the last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF", true, ""},
        {"a lone high half", u"a\xD83D" "b", "a\xEF\xBF\xBD" "b", false, "a"},
        {"a lone low half", u"ab\xDE00", "ab\xEF\xBF\xBD", false, "ab"},
        {"a high half at the end", u"\xD83D", "\xEF\xBF\xBD", false, ""},
        {"halves in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false, ""},
    };
    for (const Utf16Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.units), c.lenient) << c.what;
        for (bool bigEndian : {false, true}) {
            std::string strict;
            EXPECT_EQ(Utf16BytesToUtf8(Utf16Bytes(c.units, bigEndian), bigEndian, strict), c.valid) << c.what;
            EXPECT_EQ(strict, c.valid ? c.lenient : c.strictPrefix) << c.what;
            EXPECT_EQ(Utf16BytesToUtf8Lenient(Utf16Bytes(c.units, bigEndian), bigEndian), c.lenient) << c.what;
        }
        if (c.valid) {
            std::u16string back;
            ASSERT_TRUE(Utf8ToUtf16(c.lenient, back)) << c.what;
            EXPECT_EQ(back, c.units) << c.what;
        }
    }
}

TEST(Utf16, AnOddByteIsRefusedOrReplaced) {
    std::string strict;
    EXPECT_FALSE(Utf16BytesToUtf8(std::string("A\0B", 3), false, strict));
    EXPECT_EQ(strict, "A");
    EXPECT_EQ(Utf16BytesToUtf8Lenient(std::string("A\0B", 3), false), "A\xEF\xBF\xBD");
    EXPECT_TRUE(Utf16BytesToUtf8("", true, strict));
    EXPECT_EQ(strict, "");
}

TEST(Utf8, ReplaceInvalidUtf8KeepsEveryValidSequence) {
    EXPECT_EQ(ReplaceInvalidUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(ReplaceInvalidUtf8("caf\xE9!"), "caf\xEF\xBF\xBD!");
    EXPECT_EQ(ReplaceInvalidUtf8("\xED\xA0\x80" "a"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "a");
    EXPECT_EQ(ReplaceInvalidUtf8("\xF0\x9F\x98\x80\xF0\x9F"), "\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A name in a message: text in any script as it is; a name that is no text, or that holds a
// control character a terminal would act on, with every byte beyond printable ASCII escaped.
TEST(Utf8, ShownNameEscapesOnlyWhatIsNoPlainText) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"files\\game.exe", "files\\game.exe"},
        {"donn\xC3\xA9""es\\\xE3\x82\xBB \xF0\x9F\x8E\xAE", "donn\xC3\xA9""es\\\xE3\x82\xBB \xF0\x9F\x8E\xAE"},
        {"caf\xE9", "caf\\xE9"},                                // not UTF-8
        {"\x1B[2Jclear", "\\x1B[2Jclear"},                      // an escape sequence
        {"del\x7F", "del\\x7F"},
        {"\xC3\xA9\xC2\x9B""c1", "\\xC3\\xA9\\xC2\\x9Bc1"},  // U+009B, a C1 control: the whole name escaped
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << EscapedBytes(c.name);
}

TEST(ByteOrderMark, NamesTheEncodingAndItsLength) {
    const struct {
        std::string bytes;
        MarkedEncoding encoding;
        size_t length;
    } cases[] = {
        {"\xEF\xBB\xBF<a/>", MarkedEncoding::Utf8, 3},
        {"\xFF\xFE<\0", MarkedEncoding::Utf16LittleEndian, 2},
        {"\xFE\xFF\0<", MarkedEncoding::Utf16BigEndian, 2},
        {"\xEF\xBB", MarkedEncoding::None, 0},  // cut short
        {"<a/>", MarkedEncoding::None, 0},
        {"", MarkedEncoding::None, 0},
    };
    for (const auto& c : cases) {
        size_t length = 99;
        EXPECT_EQ(ByteOrderMark(c.bytes, length), c.encoding) << EscapedBytes(c.bytes);
        EXPECT_EQ(length, c.length) << EscapedBytes(c.bytes);
    }
}

}  // namespace
