// Loading the three configuration documents: the shared section rules, their exact error texts
// (message, line, file), and each document's own entry rules.
#include <gtest/gtest.h>

#include <cstdio>

#include "config/define_table.h"
#include "tests/common/test_files.h"
#include "config/property_table.h"
#include "config/install_config.h"

namespace {

// Selects which of the three loaders LoadResult drives. Only the loading call differs: DefineTable
// uses LoadFile, the others use Load.
enum class Doc { Defines, Properties, Install };

// Loads content as the given document from a file; returns "ok" or the error text with the
// file's path replaced by "F".
std::string LoadResult(Doc doc, const std::string& content) {
    // Every row writes "document.xml". Rows run as separate tests, and TestFilePath gives each
    // test and process its own file.
    std::string path = WriteTestFile("document.xml", content);
    std::string error;
    bool ok = false;
    if (doc == Doc::Defines) {
        DefineTable table;
        ok = table.LoadFile(path);
        // ErrorText is read even on success; that value is simply discarded below.
        error = table.ErrorText();
    } else if (doc == Doc::Properties) {
        PropertyTable table;
        ok = table.Load(path);
        error = table.ErrorText();
    } else {
        InstallConfig config;
        ok = config.Load(path);
        error = config.ErrorText();
    }
    // Success collapses to "ok", so the expected column holds either "ok" or the full error text.
    if (ok) return "ok";
    size_t at = error.find(path);
    // Only the first occurrence of the path is replaced, and the reports carry it once as "in File
    // '<path>'".
    if (at != std::string::npos) error.replace(at, path.size(), "F");
    return error;
}

// One row holds a label, the loader to use, the document content, and "ok" or the exact error
// text.
struct ErrorCase {
    const char* what;
    Doc doc;
    std::string content;
    std::string result;
};

// Lets gtest name a failing row by its label instead of printing its fields.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class DocumentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DocumentErrors, ReportExactly) {
    // The label is repeated after the mismatch so the failing row is identifiable without reading
    // the parameter index.
    EXPECT_EQ(LoadResult(GetParam().doc, GetParam().content), GetParam().result) << GetParam().what;
}

const ErrorCase ErrorCases[] = {
    // Shared section rules
    {"indentation and comments between elements", Doc::Defines,
     "<?xml version=\"1.0\"?>\n<Defines>\n  <!-- c -->\n  <Define><Name>a</Name></Define>\n</Defines>\n", "ok"},
    {"text inside a container, trimmed", Doc::Defines,
     "<Defines>\n  stray   words \n<Define/></Defines>", "Element Not Expected 'stray words' on Line 3 in File 'F'"},
    {"text outside the root", Doc::Install, "hello <InstallConfig/>", "Element Not Expected 'hello' on Line 1 in File 'F'"},
    {"element name differing in case", Doc::Install,
     "<InstallConfig>\n\n<runexe>x</runexe></InstallConfig>", "Invalid Section 'runexe' on Line 3 in File 'F'"},
    {"wrong root", Doc::Properties, "\n<Props></Props>", "Invalid Section 'Props' on Line 2 in File 'F'"},
    {"element inside a text field (defines)", Doc::Defines,
     "<Defines><Define><Name>a<b/></Name></Define></Defines>", "Unexpected Section: b on Line 1 in File 'F'"},
    {"element inside a text field (install)", Doc::Install,
     "<InstallConfig><RunExe><x>", "Unexpected Section: x on Line 1 in File 'F'"},
    {"element inside a text field (properties, quoted)", Doc::Properties,
     "<Properties>\n<String id=\"A\">a <b>x</b></String></Properties>", "Unexpected Section: 'b' on Line 2 in File 'F'"},
    {"syntax error passes the reader's message", Doc::Install,
     "<InstallConfig>\n<RunExe>a > b</RunExe>\n</InstallConfig>", "Unexpected '>' on Line 2 in File 'F'"},
    {"mismatched end tag", Doc::Defines,
     "<Defines>\n<Define>\n</Defines>", "End 'Defines' Doesn't Match Start 'Define' on Line 3 in File 'F'"},
    {"ending before the root's end tag loads", Doc::Install, "<InstallConfig><RunExe>a</RunExe>\n", "ok"},
    {"ending inside a text fails", Doc::Install, "<InstallConfig><RunExe>a", "Unexpected End of File on Line 1 in File 'F'"},
    {"empty document loads", Doc::Properties, "", "ok"},
    // Define document
    {"define with an unknown field", Doc::Defines,
     "<Defines><Define><Nam>a</Nam></Define></Defines>", "Invalid Section 'Nam' on Line 1 in File 'F'"},
    {"text directly in Define", Doc::Defines, "<Defines><Define>x</Define></Defines>", "Element Not Expected 'x' on Line 1 in File 'F'"},
    // Property document
    {"StringArray accepts only String", Doc::Properties,
     "<Properties><StringArray id=\"L\"><Item/></StringArray></Properties>", "Invalid Section 'Item' on Line 1 in File 'F'"},
    {"text directly in StringArray", Doc::Properties,
     "<Properties><StringArray>t</StringArray></Properties>", "Element Not Expected 't' on Line 1 in File 'F'"},
    {"a duplicate StringArray is still checked", Doc::Properties,
     "<Properties><StringArray id=\"L\"></StringArray><StringArray id=\"L\"><X/></StringArray></Properties>",
     "Invalid Section 'X' on Line 1 in File 'F'"},
    {"a '/' after a quoted value leaves the element open", Doc::Properties,
     "<Properties><StringArray id=\"L\"/><StringArray id=\"M\"></StringArray></Properties>",
     "Invalid Section 'StringArray' on Line 1 in File 'F'"},
    // Install document
    {"ExFileInfo with whitespace only", Doc::Install, "<InstallConfig><ExFileInfo>\n  <!-- x -->\n</ExFileInfo></InstallConfig>", "ok"},
    {"ExFileInfo with a child", Doc::Install,
     "<InstallConfig><ExFileInfo><File/></ExFileInfo></InstallConfig>", "Invalid Section 'File' on Line 1 in File 'F'"},
    {"Registry accepts only RegValue", Doc::Install,
     "<InstallConfig><Registry><Shortcut/></Registry></InstallConfig>", "Invalid Section 'Shortcut' on Line 1 in File 'F'"},
    {"Shortcuts accepts only Shortcut", Doc::Install,
     "<InstallConfig><Shortcuts><RegValue/></Shortcuts></InstallConfig>", "Invalid Section 'RegValue' on Line 1 in File 'F'"},
    {"RegValue fields", Doc::Install,
     "<InstallConfig><Registry><RegValue><Dest/></RegValue></Registry></InstallConfig>", "Invalid Section 'Dest' on Line 1 in File 'F'"},
    {"Shortcut fields", Doc::Install,
     "<InstallConfig><Shortcuts><Shortcut><Key/></Shortcut></Shortcuts></InstallConfig>", "Invalid Section 'Key' on Line 1 in File 'F'"},
    {"PreExec fields", Doc::Install,
     "<InstallConfig><PreExec><Args/></PreExec></InstallConfig>", "Invalid Section 'Args' on Line 1 in File 'F'"},
    {"text inside PostExec", Doc::Install,
     "<InstallConfig><PostExec>run</PostExec></InstallConfig>", "Element Not Expected 'run' on Line 1 in File 'F'"},
};

// Each row runs as its own test under the Sections prefix.
INSTANTIATE_TEST_SUITE_P(Sections, DocumentErrors, ::testing::ValuesIn(ErrorCases));

// A file that cannot be opened gives only the message with the path. There is no line and no "in
// File" part, unlike every parse error.
TEST(Documents, MissingFileReportsOnlyThePath) {
    DefineTable defines;
    EXPECT_FALSE(defines.LoadFile("/nonexistent/defines.xml"));
    EXPECT_EQ(defines.ErrorText(), "Unable to open file /nonexistent/defines.xml");
    PropertyTable props;
    EXPECT_FALSE(props.Load("/nonexistent/props.xml"));
    EXPECT_EQ(props.ErrorText(), "Unable to open file /nonexistent/props.xml");
    InstallConfig config;
    EXPECT_FALSE(config.Load("/nonexistent/install.xml"));
    EXPECT_EQ(config.ErrorText(), "Unable to open file /nonexistent/install.xml");
}

// The second text is valid, yet the load still fails and the first error text stays. Once a
// DefineTable has failed, later loads do not clear it.
TEST(Documents, AFailedDocumentStaysFailed) {
    DefineTable defines;
    EXPECT_FALSE(defines.LoadText("<Oops/>"));
    EXPECT_FALSE(defines.LoadText("<Defines/>"));
    EXPECT_EQ(defines.ErrorText(), "Invalid Section 'Oops' on Line 1");
}

// The define read before <Bad/> stays in the table even though the load as a whole fails.
TEST(Documents, ContentReadBeforeAnErrorStays) {
    DefineTable defines;
    EXPECT_FALSE(defines.LoadText("<Defines><Define><Name>a</Name><Value>1</Value></Define><Bad/></Defines>"));
    EXPECT_EQ(defines.Lookup("a"), "1");
}

// Several rules are shown here. The first TITLE wins and "Second" is dropped. A String without an
// id is stored under the empty id. In MSG, the line break and the run of spaces fold to single
// spaces, and &cr; becomes a line feed after folding. %InstallPath% is stored unexpanded. The
// first StringArray L wins, and the id on a String inside an array is ignored. Strings ends with
// four entries: TITLE, the empty id, MSG and EMPTY.
TEST(PropertyTable, EntryRules) {
    std::string path = WriteTestFile("props.xml",
        "<Properties version=\"2\">\n"
        "  <String id=\"TITLE\">First</String>\n"
        "  <String id=\"TITLE\">Second</String>\n"
        "  <String>no id</String>\n"
        "  <String id=\"MSG\" lang=\"en\">Line one\n     continues&cr;next  %InstallPath%</String>\n"
        "  <!-- between entries -->\n"
        "  <StringArray id=\"L\"><String id=\"ignored\">a</String><String>b</String></StringArray>\n"
        "  <StringArray id=\"L\"><String>c</String></StringArray>\n"
        "  <String id=\"EMPTY\"></String>\n"
        "</Properties>\n");
    PropertyTable props;
    ASSERT_TRUE(props.Load(path)) << props.ErrorText();
    EXPECT_EQ(props.Strings["TITLE"], "First");
    EXPECT_EQ(props.Strings[""], "no id");
    EXPECT_EQ(props.Strings["MSG"], "Line one continues\nnext %InstallPath%");
    EXPECT_EQ(props.Strings["EMPTY"], "");
    EXPECT_EQ(props.StringArrays["L"], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(props.Strings.size(), 4u);
}

TEST(InstallConfig, RecordsAndLists) {
    // Single-valued fields such as RunExe keep the last occurrence. List fields keep every
    // occurrence, including empty ones. Repeated Registry, Shortcuts and PostExec sections add to
    // one list each.
    std::string path = WriteTestFile("install.xml",
        "<InstallConfig>\n"
        "  <RunExe>first.exe</RunExe><RunExe>%InstallPath%game.exe</RunExe>\n"
        "  <InstallLog>%InstallPath%install.log</InstallLog>\n"
        "  <UninstallCmd>uninst.exe</UninstallCmd>\n"
        "  <UninstallDeltree>a</UninstallDeltree><UninstallDeltree>b</UninstallDeltree>\n"
        "  <UserDirectory></UserDirectory>\n"
        "  <UninstallDelRegKey>HKLM\\Software\\G</UninstallDelRegKey><UserRegKey>HKCU\\G</UserRegKey>\n"
        "  <Registry>\n"
        "    <RegValue><Key>HKLM\\K</Key><TypeNum>1</TypeNum><Name>N</Name><Value>V</Value></RegValue>\n"
        "    <RegValue><Key>k2</Key><TypeNum>  -7x</TypeNum></RegValue>\n"
        "  </Registry>\n"
        "  <Registry><RegValue><TypeNum>abc</TypeNum><TypeNum>4</TypeNum></RegValue><RegValue/></Registry>\n"
        "  <Shortcuts><Shortcut><Dest>d</Dest><Target>t</Target><Args>&quot;C:\\a b&quot;</Args></Shortcut>\n"
        "             <Shortcut></Shortcut></Shortcuts>\n"
        "  <PreExec><Exe>setup.exe</Exe><Params>/q</Params><Directory>%InstallPath%</Directory><SilentFail>1</SilentFail></PreExec>\n"
        "  <PostExec><Exe>x</Exe><SilentFail>yes</SilentFail></PostExec><PostExec/>\n"
        "  <ExFileInfo/>\n"
        "</InstallConfig>\n");
    InstallConfig config;
    ASSERT_TRUE(config.Load(path)) << config.ErrorText();
    EXPECT_EQ(config.RunExe, "%InstallPath%game.exe");
    EXPECT_EQ(config.InstallLog, "%InstallPath%install.log");
    EXPECT_EQ(config.UninstallCmd, "uninst.exe");
    EXPECT_EQ(config.UninstallDeltree, (std::vector<std::string>{"a", "b"}));
    // An empty <UserDirectory></UserDirectory> still adds an entry, here the empty string.
    EXPECT_EQ(config.UserDirectory, (std::vector<std::string>{""}));
    EXPECT_EQ(config.UninstallDelRegKey, (std::vector<std::string>{"HKLM\\Software\\G"}));
    EXPECT_EQ(config.UserRegKey, (std::vector<std::string>{"HKCU\\G"}));
    // Both Registry sections contribute two records each: 2 + 2 = 4.
    ASSERT_EQ(config.Registry.size(), 4u);
    EXPECT_EQ(config.Registry[0].Key, "HKLM\\K");
    EXPECT_EQ(config.Registry[0].TypeNum, 1);
    EXPECT_EQ(config.Registry[0].Name, "N");
    EXPECT_EQ(config.Registry[0].Value, "V");
    // TypeNum goes through ReadDecimal, so "  -7x" skips the leading spaces, reads -7 and stops at
    // 'x'.
    EXPECT_EQ(config.Registry[1].TypeNum, -7);
    EXPECT_EQ(config.Registry[2].TypeNum, 4);  // the last occurrence wins
    // An empty <RegValue/> still adds a record, and its TypeNum stays 0.
    EXPECT_EQ(config.Registry[3].TypeNum, 0);
    ASSERT_EQ(config.Shortcuts.size(), 2u);
    // &quot; is decoded in field text, so the quotes reach Args as plain characters.
    EXPECT_EQ(config.Shortcuts[0].Args, "\"C:\\a b\"");
    EXPECT_EQ(config.Shortcuts[1].Dest, "");
    ASSERT_EQ(config.PreExec.size(), 1u);
    EXPECT_EQ(config.PreExec[0].Exe, "setup.exe");
    EXPECT_EQ(config.PreExec[0].Params, "/q");
    EXPECT_EQ(config.PreExec[0].Directory, "%InstallPath%");
    // SilentFail is read as a number, and "1" gives true.
    EXPECT_TRUE(config.PreExec[0].SilentFail);
    // <PostExec/> with no fields still counts as the second record.
    ASSERT_EQ(config.PostExec.size(), 2u);
    EXPECT_FALSE(config.PostExec[0].SilentFail);  // not a number: false
}

// ReadDecimal skips leading whitespace, takes one sign, and reads digits until the first
// non-digit. It gives 0 when no digit follows, as in "- 1" where a space separates the sign.
// Values beyond the int32_t range clamp to its limits: 2147483648 gives 2147483647, and
// -99999999999 gives INT32_MIN.
TEST(ReadDecimal, FollowsTheCLibrary) {
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42}, {"-1", -1}, {"+5", 5}, {" \t7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"- 1", 0}, {"2147483647", 2147483647}, {"2147483648", 2147483647},
        {"-2147483648", INT32_MIN}, {"-99999999999", INT32_MIN}, {"%N%", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadDecimal(text), value) << text;
}

}  // namespace
