// Documents in the encoding they declare: a byte-order mark, else the XML declaration, else
// Windows-1252 as before. Every document comes out as UTF-8 with the lines of the file, and one
// that cannot be decoded fails with the encoding named and the line of the fault.
#include <gtest/gtest.h>

#include <string>

#include "config/define_table.h"
#include "config/document_encoding.h"
#include "config/property_table.h"
#include "tests/common/test_files.h"
#include "tests/common/utf16_bytes.h"
#include "text/utf8.h"

namespace {

// UTF-8 text as UTF-16 bytes in the given order, with or without the byte-order mark.
std::string Utf16(const std::string& utf8, bool bigEndian, bool mark = true) {
    // Utf8ToUtf16 reports through its return value whether the text converted, so a malformed row
    // is flagged here rather than turning into a document with fewer bytes than the row intends.
    std::u16string units;
    EXPECT_TRUE(Utf8ToUtf16(utf8, units));
    // The mark goes in as the code unit U+FEFF before byte order is applied. Utf16Bytes then
    // writes it as FF FE for little-endian and FE FF for big-endian, which are the two marks the
    // decoder tells apart.
    if (mark) units.insert(units.begin(), u'\uFEFF');
    return Utf16Bytes(units, bigEndian);
}

std::string Declared(const std::string& encoding) { return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n"; }

// This is the UTF-8 byte-order mark. The cases expect it to be removed from the decoded text and
// never to appear in the output.
const std::string Bom = "\xEF\xBB\xBF";
const std::string Cafe = "caf\xC3\xA9";          // café in UTF-8
const std::string Emoji = "\xF0\x9F\x8E\xAE";    // U+1F3AE, outside the Basic Multilingual Plane
// This text is used as content, as a String id and as an element name. That shows non-ASCII text
// survives decoding in all three places.
const std::string Zvyozdny = "\xD0\x97\xD0\xB2\xD1\x91\xD0\xB7\xD0\xB4\xD0\xBD\xD1\x8B\xD0\xB9";

// A success and a fault share one string column, so a single EXPECT_EQ catches a wrong text, a
// wrong fault, or success where failure was expected and the reverse.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string text;  // the UTF-8 text, or "!message@line" for a fault
};

// Without this overload, gtest would print a failing parameter as a byte dump. Argument-dependent
// lookup finds it in this namespace, so a failure is named by its label.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class DecodeDocumentCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeDocumentCases, DecodesOrNamesTheFault) {
    std::string text;
    DecodeFault fault;
    const bool ok = DecodeDocument(GetParam().bytes, text, fault);
    // A fault is folded into the same "!message@line" form the rows use. When a case expected text
    // but got a fault, the mismatch shows the message and line directly.
    EXPECT_EQ(ok ? text : "!" + fault.message + "@" + std::to_string(fault.line), GetParam().text) << GetParam().what;
}

const DecodeCase DecodeCases[] = {
    // Neither mark nor declared encoding: Windows-1252, as every document was read before
    {"no declaration: Windows-1252", "<a>caf\xE9 \x80 \x99</a>", "<a>" + Cafe + " \xE2\x82\xAC \xE2\x84\xA2</a>"},
    {"no declaration: UTF-8 bytes are read as Windows-1252 too", "<a>" + Cafe + "</a>", "<a>caf\xC3\x83\xC2\xA9</a>"},
    {"a declaration without an encoding", "<?xml version=\"1.0\"?>\n<a>\xE9</a>", "<?xml version=\"1.0\"?>\n<a>\xC3\xA9</a>"},
    {"a declaration that is not at the start", "<!-- c --><?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xE9</a>",
     "<!-- c --><?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9</a>"},
    {"a processing instruction is no declaration", "<?xml-stylesheet encoding=\"utf-8\"?><a>\xE9</a>",
     "<?xml-stylesheet encoding=\"utf-8\"?><a>\xC3\xA9</a>"},
    {"an empty document", "", ""},
    // Declared encodings
    {"utf-8", Declared("utf-8") + "<a>" + Cafe + Emoji + "</a>", Declared("utf-8") + "<a>" + Cafe + Emoji + "</a>"},
    {"names in any case, with their aliases", Declared("UTF8") + "<a>" + Zvyozdny + "</a>", Declared("UTF8") + "<a>" + Zvyozdny + "</a>"},
    {"single quotes, spaces around '=', whitespace before the declaration",
     "\n <?xml version='1.0' encoding = 'Utf-8' ?><a>" + Cafe + "</a>", "\n <?xml version='1.0' encoding = 'Utf-8' ?><a>" + Cafe + "</a>"},
    {"an unquoted value, as the reader takes attributes", "<?xml encoding=utf-8?><a>" + Cafe + "</a>",
     "<?xml encoding=utf-8?><a>" + Cafe + "</a>"},
    {"windows-1252", Declared("windows-1252") + "<a>\x80\xE9</a>", Declared("windows-1252") + "<a>\xE2\x82\xAC\xC3\xA9</a>"},
    {"cp1252", Declared("CP1252") + "<a>\x99</a>", Declared("CP1252") + "<a>\xE2\x84\xA2</a>"},
    {"iso-8859-1 keeps 0x80-0x9F as the C1 controls", Declared("ISO-8859-1") + "<a>\x80\xE9</a>",
     Declared("ISO-8859-1") + "<a>\xC2\x80\xC3\xA9</a>"},
    {"latin1", Declared("latin1") + "<a>\xFF</a>", Declared("latin1") + "<a>\xC3\xBF</a>"},
    {"us-ascii", Declared("us-ascii") + "<a>plain</a>", Declared("us-ascii") + "<a>plain</a>"},
    // Faults: the encoding named, the line of the fault
    {"invalid UTF-8 on line 3", Declared("utf-8") + "<a>\n" + Cafe + " caf\xE9</a>", "!Invalid Text For Encoding 'utf-8'@3"},
    {"an overlong form", Declared("utf-8") + "<a>\xC0\xAF</a>", "!Invalid Text For Encoding 'utf-8'@2"},
    {"an encoded surrogate half", Declared("utf8") + "<a>\xED\xA0\x80</a>", "!Invalid Text For Encoding 'utf8'@2"},
    {"UTF-8 cut short at the end", Declared("utf-8") + "<a/>\n\n\xE2\x82", "!Invalid Text For Encoding 'utf-8'@4"},
    {"a byte of 0x80 or above in us-ascii", Declared("ascii") + "\n<a>\xE9</a>", "!Invalid Text For Encoding 'ascii'@3"},
    {"an encoding the installer does not know", Declared("koi8-r") + "<a/>", "!Unknown Encoding 'koi8-r'@1"},
    {"the line of the declaration", "\n\n<?xml version=\"1.0\"\n encoding=\"EBCDIC\"?>", "!Unknown Encoding 'EBCDIC'@4"},
    {"an empty encoding", Declared("") + "<a/>", "!Unknown Encoding ''@1"},
    {"a name that is no text is shown escaped", Declared("\xFF\x01x") + "<a/>", "!Unknown Encoding '\\xFF\\x01x'@1"},
    {"utf-16 declared in a document without the mark", Declared("utf-16") + "<a/>",
     "!Encoding 'utf-16' Without Byte-Order Mark@1"},
    // Byte-order marks
    {"a UTF-8 mark, no declaration", Bom + "<a>" + Cafe + "</a>", "<a>" + Cafe + "</a>"},
    {"the UTF-8 mark wins over a declaration", Bom + Declared("windows-1252") + "<a>" + Cafe + "</a>",
     Declared("windows-1252") + "<a>" + Cafe + "</a>"},
    {"invalid UTF-8 after the mark", Bom + "<a>\n\xE9</a>", "!Invalid Text For Encoding 'UTF-8'@2"},
    {"UTF-16 little-endian", Utf16(Declared("utf-16") + "<a>" + Cafe + Emoji + Zvyozdny + "</a>", false),
     Declared("utf-16") + "<a>" + Cafe + Emoji + Zvyozdny + "</a>"},
    {"UTF-16 big-endian", Utf16(Declared("UTF-16") + "<a>" + Emoji + "</a>", true), Declared("UTF-16") + "<a>" + Emoji + "</a>"},
    {"UTF-16 with a mark and no declaration", Utf16("<a>" + Cafe + "</a>", false), "<a>" + Cafe + "</a>"},
    {"the UTF-16 mark wins over a declaration", Utf16(Declared("us-ascii") + "<a>" + Cafe + "</a>", true),
     Declared("us-ascii") + "<a>" + Cafe + "</a>"},
    {"UTF-16 without the mark, known by its '<?'", Utf16(Declared("utf-16") + "<a>" + Cafe + "</a>", false, false),
     Declared("utf-16") + "<a>" + Cafe + "</a>"},
    {"big-endian UTF-16 without the mark", Utf16(Declared("utf-16") + "<a/>", true, false), Declared("utf-16") + "<a/>"},
    {"an odd number of bytes in UTF-16", Utf16("<a>\n</a>", false) + "x", "!Invalid Text For Encoding 'UTF-16LE'@2"},
    {"a lone surrogate half in UTF-16", Utf16("<a>\n\n", true) + std::string("\xD8\x3D\0<", 4),
     "!Invalid Text For Encoding 'UTF-16BE'@3"},
};

// Each row becomes its own test under the Encodings prefix, so ctest can run the rows as separate
// processes.
INSTANTIATE_TEST_SUITE_P(Encodings, DecodeDocumentCases, ::testing::ValuesIn(DecodeCases));

// Through the documents: the reports carry the message, the line and the file like any other,
// and the line numbers of a decoded document are those of the file.
TEST(DocumentEncoding, DocumentsReportTheFaultWithLineAndFile) {
    const struct {
        const char* what;
        std::string bytes;
        std::string report;
    } cases[] = {
        {"invalid bytes", Declared("us-ascii") + "<Properties>\n<String id=\"A\">caf\xE9</String>",
         "Invalid Text For Encoding 'us-ascii' on Line 3 in File 'F'"},
        {"an unknown encoding", Declared("shift_jis") + "<Properties/>", "Unknown Encoding 'shift_jis' on Line 1 in File 'F'"},
        {"a syntax error in UTF-16 with CR LF line ends",
         Utf16(Declared("utf-16") + "<Properties>\r\n<String id=\"A\">" + Cafe + "</String>\r\n<String>x</Strin>", false),
         "End 'Strin' Doesn't Match Start 'String' on Line 4 in File 'F'"},
        {"an invalid section named in UTF-8", Bom + "<Properties>\n<" + Zvyozdny + "/>",
         "Invalid Section '" + Zvyozdny + "' on Line 2 in File 'F'"},
    };
    // Every case writes the same name. WriteBytes opens with "wb", so each iteration replaces the
    // previous document instead of appending to it.
    for (const auto& c : cases) {
        const std::string path = WriteTestFile("props.xml", c.bytes);
        PropertyTable props;
        EXPECT_FALSE(props.Load(path)) << c.what;
        std::string report = props.ErrorText();
        // The path differs per test and process, so it is swapped for 'F' before comparing. A
        // report that lacks the path fails on the whole text instead.
        const size_t at = report.find(path);
        if (at != std::string::npos) report.replace(at, path.size(), "F");
        EXPECT_EQ(report, c.report) << c.what;
    }
}

TEST(DocumentEncoding, TextsOfEveryEncodingArriveAsUtf8) {
    // The document uses CR LF line ends and a non-ASCII id, so the checks cover line-end handling
    // and non-ASCII keys as well as values.
    const std::string texts = "<Properties>\r\n<String id=\"T\">" + Cafe + " " + Zvyozdny + " " + Emoji +
                              "</String>\r\n<String id=\"" + Zvyozdny + "\">x</String></Properties>";
    // The same text is tried as UTF-8 with a mark, as UTF-16 little-endian and big-endian with
    // marks, and as UTF-8 selected only by the declaration.
    for (const std::string& bytes : {Bom + texts, Utf16(texts, false), Utf16(texts, true), Declared("utf-8") + texts}) {
        PropertyTable props;
        // ErrorText is streamed on failure, so the output shows which encoding's load broke.
        ASSERT_TRUE(props.Load(WriteTestFile("props.xml", bytes))) << props.ErrorText();
        EXPECT_EQ(props.Strings["T"], Cafe + " " + Zvyozdny + " " + Emoji);
        EXPECT_EQ(props.Strings[Zvyozdny], "x");
    }
    PropertyTable old;
    // This document has neither a mark nor a declaration, so its bytes are read as Windows-1252.
    ASSERT_TRUE(old.Load(WriteTestFile("old.xml", "<Properties><String id=\"T\">Caf\xE9\x99</String></Properties>")));
    // 0xE9 becomes the two bytes C3 A9 and 0x99 becomes the three bytes E2 84 A2.
    EXPECT_EQ(old.Strings["T"], "Caf\xC3\xA9\xE2\x84\xA2");
}

// Attached defines texts are read from memory: decoded the same way, reported without a file.
TEST(DocumentEncoding, AttachedDefinesAreDecodedToo) {
    DefineTable defines;
    // The defines text is given as UTF-16 little-endian bytes with a mark, straight from memory.
    // It goes through the same decoding as a file.
    ASSERT_TRUE(defines.LoadText(Utf16("<Defines><Define><Name>GameDir</Name><Value>" + Zvyozdny +
                                       " Pilot</Value></Define></Defines>", false)))
        << defines.ErrorText();
    EXPECT_EQ(defines.Lookup("GameDir"), Zvyozdny + " Pilot");
    // The same table takes a second text without a declaration. That text falls back to
    // Windows-1252 exactly as a file would.
    ASSERT_TRUE(defines.LoadText("<Defines><Define><Name>Old</Name><Value>\xE9t\xE9</Value></Define></Defines>"));
    EXPECT_EQ(defines.Lookup("Old"), "\xC3\xA9t\xC3\xA9");
    EXPECT_FALSE(defines.LoadText(Declared("utf-8") + "<Defines>\n\xFF"));
    // The text came from memory, so the report ends at the line and has no file part.
    EXPECT_EQ(defines.ErrorText(), "Invalid Text For Encoding 'utf-8' on Line 3");
}

}  // namespace
