// What the stub tells Windows about itself before it runs: its manifest (administrator's rights,
// common controls 6, per-monitor DPI awareness, the Windows versions it supports; the
// uninstaller's too) and its version
// information, read back from the built setup-stub.exe through the system's own calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/common/test_bin_folder.h"

namespace {

std::string StubPath() { return TestBinFolder() + "setup-stub.exe"; }

// The installer and the uninstaller alike.
TEST(StubResources, ManifestAsksForWhatTheProgramsNeed) {
    for (const char* program : {"setup-stub.exe", "uninstall.exe"}) {
        SCOPED_TRACE(program);
        HMODULE module = LoadLibraryExA((TestBinFolder() + program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module != nullptr);
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
        ASSERT_TRUE(found != nullptr);
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        ASSERT_TRUE(data != nullptr);
        const std::string manifest(data, SizeofResource(module, found));
        FreeLibrary(module);
        for (const char* part : {
                 "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>",
                 "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                 ">true/pm</dpiAware>",
                 ">PerMonitorV2, PerMonitor</dpiAwareness>",
                 "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
                 "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
                 "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
             }) {
            EXPECT_NE(manifest.find(part), std::string::npos) << part;
        }
    }
}

TEST(StubResources, VersionInformationNamesTheProduct) {
    const std::string path = StubPath();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(1) << 16);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    for (const auto& [name, expected] : {std::make_pair("ProductName", "zelsetup"),
                                         std::make_pair("FileDescription", "Game installer"),
                                         std::make_pair("FileVersion", "1.0.0.0")}) {
        char* text = nullptr;
        std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length)) << name;
        EXPECT_STREQ(text, expected) << name;
    }
}

}  // namespace
