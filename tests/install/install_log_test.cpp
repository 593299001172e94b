// The install log stream: CR LF after every line, each line in the file as soon as it is
// written, nothing written when the log could not be opened.
#include <gtest/gtest.h>

#include "install/install_log.h"
#include "payload/sha256.h"
#include "tests/common/test_files.h"

namespace {

TEST(InstallLog, EveryLineReachesTheFileAtOnce) {
    std::string path = TestFilePath("install.log");
    ASSERT_TRUE(OpenInstallLog(path));
    EXPECT_TRUE(InstallLogIsOpen());
    WriteLogLine(LogLine::Begin);
    EXPECT_EQ(ReadTestFile(path), "<InstallLog>\r\n");  // read while the log is still open
    WriteLogLine(LogLine::File, "C:\\a & b\nc");
    EXPECT_EQ(ReadTestFile(path), "<InstallLog>\r\n\t<File>C:\\a &amp; b&cr;c</File>\r\n");
    CloseInstallLog();
}

TEST(InstallLog, OpeningTruncatesAnOldLog) {
    std::string path = WriteTestFile("old.log", "old contents that are longer\r\n");
    ASSERT_TRUE(OpenInstallLog(path));
    WriteLogLine(LogLine::End);
    CloseInstallLog();
    EXPECT_EQ(ReadTestFile(path), "</InstallLog>\r\n");
}

TEST(InstallLog, LinesAreDroppedWhenTheLogCannotBeOpened) {
    EXPECT_FALSE(OpenInstallLog(TestFilePath("missing-folder/install.log")));
    EXPECT_FALSE(InstallLogIsOpen());
    WriteLogLine(LogLine::Begin);  // does nothing, and does not crash
}

std::string DigestOf(const std::string& bytes) {
    Sha256 hash;
    Sha256Begin(hash);
    Sha256Update(hash, bytes.data(), bytes.size());
    return Sha256Hex(Sha256End(hash));
}

// The uninstaller trusts a log whose bytes have the digest the install recorded: the digest must
// be that of the file's bytes at every moment, from a fresh start for each log.
TEST(InstallLog, TheDigestIsThatOfTheLinesInTheFile) {
    std::string first = TestFilePath("first.log"), second = TestFilePath("second.log");
    ASSERT_TRUE(OpenInstallLog(first));
    EXPECT_EQ(InstallLogDigest(), DigestOf(""));
    WriteLogLine(LogLine::Begin);
    WriteLogLine(LogLine::InstallName, "Zel & Co");
    EXPECT_EQ(InstallLogDigest(), DigestOf(ReadTestFile(first)));
    for (int i = 0; i < 40; ++i) WriteLogLine(LogLine::File, "C:\\Games\\Zel\\file" + std::to_string(i));
    WriteLogLine(LogLine::End);
    EXPECT_EQ(InstallLogDigest(), DigestOf(ReadTestFile(first)));
    ASSERT_TRUE(OpenInstallLog(second));
    WriteLogLine(LogLine::End);
    CloseInstallLog();
    EXPECT_EQ(InstallLogDigest(), DigestOf("</InstallLog>\r\n"));
}

}  // namespace
