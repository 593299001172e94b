// What the mksetup tests share: a small package (every page text, install.xml, defines.xml, a
// game of two files) in a folder of the test's own, a fake x86 stub, and running the native
// mksetup on them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payload/payload_chain.h"
#include "tests/tools/tool_test_support.h"

// props.xml with a text for every page and message id but skippedId.
std::string AllTexts(const std::string& skippedId = "");

inline constexpr char InstallXml[] =
    "<InstallConfig>\n"
    "  <RunExe>%InstallPath%\\game.exe</RunExe>\n"
    "  <InstallLog>%InstallPath%\\install.log</InstallLog>\n"
    "</InstallConfig>\n";
inline constexpr char DefinesXml[] =
    "<Defines>\n"
    "  <Define><Name>InstallPath</Name><Value>C:\\Games\\Test</Value></Define>\n"
    "</Defines>\n";

class Mksetup : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Put(const std::string& name, const std::string& content);
    tooltest::CommandResult Mk(const std::string& arguments);
    // Builds the package into output with the fake stub; extra options go before the folder.
    tooltest::CommandResult Build(const std::string& output, const std::string& extra = "");

    std::string package;
    std::string stub;
};

// The payload records of the installer at path, the stub's first.
std::vector<PayloadRecord> RecordsInFileOrder(const std::string& path);
