// The real installer executable's start-up under Wine: it opens itself, finds the payload's
// cabinet there (and reads it there: nothing of it is copied), makes the Workspace in TMP, and
// ends with exit code 5 and its message when the payload cannot be read or the Workspace cannot
// be made, leaving nothing behind in TMP.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "driver/workspace.h"
#include "payload/payload_chain.h"
#include "tests/common/chunk_digests.h"
#include "tests/common/fake_pe.h"
#include "tests/common/test_bin_folder.h"
#include "tests/common/test_files.h"
#include "tests/win32/robot.h"

namespace {

std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Record(uint32_t type, const std::string& data) { return data + U32(uint32_t(data.size())) + U32(type); }

// A cabinet record as mksetup writes it, followed by the digests of its chunks, without which
// the stub reads nothing of it.
std::string CheckedCabinet(const std::string& data) {
    return Record(CabinetRecord, data) + Record(ChunkTableRecord, ChunkTableBytes(ChunkTableOf({data})));
}

// The stub's image as the first record of an installer.
std::string StubImage() {
    static std::string image = ReadTestFile(TestBinFolder() + "setup-stub.exe");
    return image + U32(uint32_t(image.size())) + U32(StubRecord);
}

bool IsEmptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool empty = true;
    do {
        std::string name = entry.cFileName;
        if (name != "." && name != "..") empty = false;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return empty;
}

class StubStartup : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "stub_test_" + std::to_string(GetCurrentProcessId()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        RemoveTree(root_);  // a folder of an earlier run (Wine reuses process ids)
        CreateDirectoryA(root_.c_str(), nullptr);
        tmp_ = root_ + "\\tmp";
        CreateDirectoryA(tmp_.c_str(), nullptr);
    }

    // Writes the installer and runs it with TMP set to tmp_ (or tmpValue), answering its boxes.
    DWORD RunInstaller(const std::string& bytes, std::vector<SeenBox>& boxes, const std::string& tmpValue = "",
                       int answer = IDOK) {
        std::string exe = root_ + "\\setup.exe";
        WriteBytes(exe, bytes);
        RobotProcess process;
        EXPECT_TRUE(StartProgram(exe, {"TMP=" + (tmpValue.empty() ? tmp_ : tmpValue)}, process));
        DWORD exitCode = 0;
        EXPECT_TRUE(AnswerBoxesUntilExit(process, 30000, boxes, exitCode, answer));
        return exitCode;
    }

    void TearDown() override {
        if (!HasFailure()) RemoveTree(root_);
    }

    std::string root_, tmp_;
};

// A payload that reads well but whose cabinet is no cabinet: the cfg\ files cannot be unpacked,
// which is fatal before props.xml is loaded (empty titles), and the run is abandoned.
TEST_F(StubStartup, CabinetThatIsNoCabinetAbandonsTheRun) {
    std::vector<SeenBox> boxes;
    DWORD code = RunInstaller(StubImage() + CheckedCabinet("MSCF not really") +
                              Record(DefinesRecord, "<Defines/>"), boxes, "", IDCANCEL);
    EXPECT_EQ(code, 10u);
    // The robot may also catch the Prepare page, or a window twice while it changes; what
    // matters is the fatal box with its empty title, then the AbortPage last.
    std::string seen;
    for (const SeenBox& box : boxes) seen += "[" + box.title + "|" + box.text + "] ";
    bool fatalShown = std::any_of(boxes.begin(), boxes.end(), [](const SeenBox& box) {
        return box.title.empty() && box.text == "Failed to decompress setup files!";
    });
    EXPECT_TRUE(fatalShown) << seen;
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "") << seen;  // the AbortPage, its texts not yet defined
    EXPECT_TRUE(IsEmptyFolder(tmp_));
}

TEST_F(StubStartup, UnreadablePayloadEndsWithCode5) {
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"unknown record type", Record(7, "x")},
        {"length reaching before the file", std::string("\xff\xff\xff\x7f", 4) + U32(CabinetRecord)},
        {"negative length", U32(0x80000000u) + U32(DefinesRecord)},
        // Nothing to check the cabinet's bytes against: mksetup always writes the table.
        {"no chunk table", ""},
        {"a chunk table for another cabinet", Record(ChunkTableRecord, ChunkTableBytes(ChunkTableOf({"CAB!"})))},
        {"a chunk table for a slice the payload has not", Record(ChunkTableRecord, ChunkTableBytes(ChunkTableOf({"CAB", "slice"})))},
    };
    for (const auto& c : cases) {
        std::vector<SeenBox> boxes;
        DWORD code = RunInstaller(StubImage() + Record(CabinetRecord, "CAB") + c.tail, boxes);
        EXPECT_EQ(code, 5u) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, "Unable to Read Installer Data") << c.what;
        EXPECT_EQ(boxes[0].title, "") << c.what;  // no props.xml yet: the title expands to nothing
        EXPECT_TRUE(IsEmptyFolder(tmp_)) << c.what;
    }
}

// A certificate table that is not the one signing appends at the end of the file: the chain
// cannot be found, and nothing outside the file is read.
TEST_F(StubStartup, CertificateTableNotEndingTheFileEndsWithCode5) {
    const std::string chain = StubImage() + Record(CabinetRecord, "MSCF not really");
    const std::string signature(64, 's');
    const struct {
        const char* what;
        uint32_t offset, size;
    } cases[] = {
        {"reaching past the end", uint32_t(chain.size()), uint32_t(signature.size()) + 8},
        {"ending before the end", uint32_t(chain.size()) - 8, uint32_t(signature.size())},
        {"outside the file", uint32_t(chain.size() + signature.size()) + 4096, 8},
    };
    for (const auto& c : cases) {
        std::string bytes = chain + signature;
        fakepe::SetCertificateDirectory(bytes, c.offset, c.size);
        std::vector<SeenBox> boxes;
        DWORD code = RunInstaller(bytes, boxes);
        EXPECT_EQ(code, 5u) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, "Unable to Read Installer Data") << c.what;
        EXPECT_TRUE(IsEmptyFolder(tmp_)) << c.what;
    }
}

TEST_F(StubStartup, TruncatedInstaller) {
    std::string whole = StubImage() + Record(CabinetRecord, std::string(10000, 'c'));
    std::vector<SeenBox> boxes;
    DWORD code = RunInstaller(whole.substr(0, whole.size() - 3000), boxes);
    EXPECT_EQ(code, 5u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to Read Installer Data");
    EXPECT_TRUE(IsEmptyFolder(tmp_));
}

// The folders in tmp whose names start with "zelcfg", but for the one named skip.
std::vector<std::string> WorkspacesIn(const std::string& tmp, const std::string& skip) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((tmp + "\\zelcfg*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        if (skip != entry.cFileName) found.push_back(tmp + "\\" + entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// The Workspace is made in the folder TMP names (also in double quotes), fresh, under a name of
// its own: a folder planted at the old predictable name is neither used nor touched. It holds
// nothing of the cabinet, which is read inside the installer: while the unpacking of a cabinet
// that is no cabinet fails, the folder is there and empty; after the run it is gone.
TEST_F(StubStartup, TheWorkspaceInTmpHoldsNoCopyOfTheCabinet) {
    std::string exe = root_ + "\\setup.exe";
    WriteBytes(exe, StubImage() + CheckedCabinet(std::string(4096 * 2 + 1, 'k')));
    CreateDirectoryA((tmp_ + "\\zelcfg0").c_str(), nullptr);  // another user's, at the old name
    RobotProcess process;
    ASSERT_TRUE(StartProgram(exe, {"TMP=\"" + tmp_ + "\""}, process));
    HWND box = WaitForWindow(process, nullptr, "#32770", 20000);  // the Prepare page or the error
    ASSERT_TRUE(box != nullptr);
    std::vector<std::string> workspaces = WorkspacesIn(tmp_, "zelcfg0");
    ASSERT_EQ(workspaces.size(), 1u);
    const DWORD attributes = GetFileAttributesA(workspaces[0].c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(IsEmptyFolder(workspaces[0]));
    EXPECT_TRUE(IsEmptyFolder(tmp_ + "\\zelcfg0"));
    std::vector<SeenBox> boxes;
    DWORD code = 0;
    ASSERT_TRUE(AnswerBoxesUntilExit(process, 30000, boxes, code, IDCANCEL));
    EXPECT_EQ(code, 10u);
    EXPECT_EQ(GetFileAttributesA(workspaces[0].c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA((tmp_ + "\\zelcfg0").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The Workspace gets rights for administrators and SYSTEM alone when it is made: the run log
// says which descriptor was handed to the call that made it, and what the system holds then.
// Wine 8 keeps no file DACL (it reads back the entries it makes up itself), so only the
// descriptor handed over can be checked here; on Windows the two agree.
TEST_F(StubStartup, TheWorkspaceIsMadeWithRightsForAdministratorsAlone) {
    std::string exe = root_ + "\\setup.exe", runLog = root_ + "\\run.log";
    WriteBytes(exe, StubImage() + CheckedCabinet("MSCF not really"));
    RobotProcess process;
    ASSERT_TRUE(StartCommandLine("\"" + exe + "\" /LOG=\"" + runLog + "\"", {"TMP=" + tmp_}, process));
    std::vector<SeenBox> boxes;
    DWORD code = 0;
    ASSERT_TRUE(AnswerBoxesUntilExit(process, 30000, boxes, code, IDCANCEL));
    const std::string log = ReadTestFile(runLog);
    const std::string made = "made with the rights D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY); the system holds ";
    size_t at = log.find(made);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.rfind("Workspace " + tmp_ + "\\zelcfg", at), std::string::npos) << log;
    std::string held = log.substr(at + made.size(), log.find_first_of("\r\n", at) - at - made.size());
    RecordProperty("AccessListReadBack", held);
    std::printf("the system holds for the Workspace: %s\n", held.c_str());
}

// A Workspace whose name would not fit the path buffers cannot be made: TMP names a folder
// whose path is too long. The run ends with code 5 and the message that says where, and
// nothing is written there.
TEST_F(StubStartup, AWorkspaceThatCannotBeMadeEndsWithCode5) {
    // 239 or 240 bytes: the folder itself can be made, the Workspace's name in it (245 bytes
    // at the most) cannot.
    std::string deep = tmp_;
    while (deep.size() + 2 <= 240) {
        deep += "\\" + std::string(std::min<size_t>(40, 240 - deep.size() - 1), 'd');
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep;
    }
    std::vector<SeenBox> boxes;
    DWORD code = RunInstaller(StubImage() + CheckedCabinet("MSCF not really"), boxes, deep);
    EXPECT_EQ(code, 5u);
    std::string seen;
    for (const SeenBox& box : boxes) seen += "[" + box.text + "] ";
    ASSERT_EQ(boxes.size(), 2u) << seen;
    EXPECT_EQ(boxes[0].text, "Unable to Create Cab in the folder named by TMP");
    EXPECT_EQ(boxes[1].text, "Unable to Read Installer Data");
    EXPECT_TRUE(IsEmptyFolder(deep));
}

}  // namespace
