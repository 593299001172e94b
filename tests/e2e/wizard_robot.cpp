// The end-to-end robot: packs a test package with the project's packer and drives the installer.
#include "tests/e2e/wizard_robot.h"

#include "config/paths.h"
#include "payload/payload_chain.h"
#include "driver/workspace.h"
#include "tests/common/chunk_digests.h"
#include "tests/common/test_files.h"
#include "tests/win32/robot_owned.h"
#include "text/wide.h"
#include "text/window_text.h"
#include "tools/mksetup/installer_image.h"

namespace {

// Every text the pages and boxes use, each distinct so that the robot can tell them apart.
const std::map<std::string, std::string> DefaultProps = {
    {"WELCOME_DIALOG_TITLE", "Welcome to Zel"},
    {"WELCOME_DIALOG_LINE1", "Welcome"},
    {"WELCOME_DIALOG_LINE2", "This installs %InstallName%."},
    {"WELCOME_DIALOG_DIRECTORY", "Folder:"},
    {"WELCOME_DIALOG_MENU_LOCATION", "Group:"},
    {"OPTIONS_DIALOG_TITLE", "Zel Options"},
    {"OPTIONS_DIALOG_LINE1", "Options"},
    {"OPTIONS_DIALOG_DIRECTORY", "Install in:"},
    {"OPTIONS_DIALOG_MENU_LOCATION", "Menu group:"},
    {"LICENSE_DIALOG_TITLE", "Zel License"},
    {"LICENSE_DIALOG_LINE1", "License"},
    {"INSTALL_DIALOG_TITLE", "Installing Zel"},
    {"INSTALL_DIALOG_LINE1", "Installing"},
    {"INSTALL_DIALOG_EXTRACTING", "Extracting"},
    {"INSTALL_DIALOG_TOTAL_PROGRESS", "Total"},
    {"LAUNCH_DIALOG_TITLE", "Zel Installed"},
    {"LAUNCH_DIALOG_LINE1", "Done"},
    {"LAUNCH_DIALOG_LINE2", "Installed in %InstallPath%."},
    {"LAUNCH_DIALOG_LINE3", "Have fun."},
    {"LAUNCH_DIALOG_LAUNCH_CHECK", "Start Zel"},
    {"ABORT_DIALOG_TITLE", "Zel Cancelled"},
    {"ABORT_DIALOG_LINE1", "Cancelled"},
    {"ABORT_DIALOG_LINE2", "Not installed."},
    {"ABORT_DIALOG_LINE3", "Bye."},
    {"BUTTON_NEXT", "Next"},
    {"BUTTON_BACK", "Back"},
    {"BUTTON_CANCEL", "Cancel"},
    {"BUTTON_CHANGE_SETTINGS", "Change Settings"},
    {"BUTTON_BROWSE", "Browse"},
    {"BUTTON_AGREE", "I Agree"},
    {"BUTTON_DONT_AGREE", "I Disagree"},
    {"BUTTON_VIEW_README", "View Readme"},
    {"BUTTON_DONE", "Done"},
    {"BUTTON_EXIT", "Exit"},
    {"FATAL_POPUP_TITLE", "Zel Error"},
    {"ABORT_POPUP_TITLE", "Cancel Zel?"},
    {"ABORT_POPUP_TEXT", "Really cancel?"},
    {"DX_UPGRADE_TITLE", "Zel DirectX"},
    {"DX_UPGRADE_TEXT", "Zel needs DirectX %MinDXVer%."},
    {"UNINSTALL_ENSURE_NOT_RUNNING_TITLE", "Zel Files In Use"},
    {"UNINSTALL_ENSURE_NOT_RUNNING_TEXT", "Close Zel and press OK."},
};

// Creates every missing parent folder first, so nested names such as "cfg\props.xml" or
// "data\level.dat" below a fresh root can be written in one call.
void WriteFileMakingFolders(const std::string& path, const std::string& contents) {
    MakeDirectories(DirectoryPart(path));
    WriteBytes(path, contents);
}

}  // namespace

// Any attributes at all count, so an existing folder also makes this true; a missing or
// unreachable path gives INVALID_FILE_ATTRIBUTES and false.
bool FileExists(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WaitForFile(const std::string& path, DWORD timeoutMs) {
    // Polls every 50 ms against the limit Patient derives from timeoutMs. The elapsed time is an
    // unsigned DWORD difference, so it stays right when GetTickCount wraps past 2^32 milliseconds.
    // The file is checked before the limit, so a file already present returns true at once.
    const DWORD start = GetTickCount(), patience = Patient(timeoutMs);
    while (!FileExists(path)) {
        if (GetTickCount() - start >= patience) return false;
        Sleep(50);
    }
    return true;
}

// props start as a copy of the whole DefaultProps set, so a test changes single ids on top of
// complete texts.
TestPackage::TestPackage() : props(DefaultProps) {
    // InstallPath ends in a backslash so install.xml can join it straight to names, as in
    // "%InstallPath%game.exe"; %Root% is left for InstallerRun to fill in when the package is
    // written.
    definesXml =
        "<Defines>\n"
        "  <Define><Name>InstallName</Name><Value>Zel Test</Value></Define>\n"
        "  <Define><Name>InstallPath</Name><Value>%Root%\\Games\\Zel\\</Value></Define>\n"
        "  <Define><Name>InstallGroup</Name><Value>Zel Group</Value></Define>\n"
        "</Defines>\n";
    // Paths derive from %InstallPath%, the registry key from %TestId% and the shortcut from %Root%
    // and %InstallGroup%, so the installer's output stays below the test's own folder and its own
    // key.
    installXml =
        "<InstallConfig>\n"
        "  <RunExe>%InstallPath%game.exe</RunExe>\n"
        "  <InstallLog>%InstallPath%install.log</InstallLog>\n"
        "  <UninstallCmd>%InstallPath%uninstall.exe</UninstallCmd>\n"
        "  <UninstallDeltree>%InstallPath%</UninstallDeltree>\n"
        "  <Registry>\n"
        "    <RegValue><Key>HKCU\\Software\\ZelE2E\\%TestId%</Key><TypeNum>0</TypeNum><Name>Path</Name><Value>%InstallPath%</Value></RegValue>\n"
        "  </Registry>\n"
        "  <Shortcuts>\n"
        "    <Shortcut><Dest>%Root%\\Menu\\%InstallGroup%\\Play</Dest><Target>%InstallPath%game.exe</Target></Shortcut>\n"
        "  </Shortcuts>\n"
        "</InstallConfig>\n";
    // The one data file: 70000 bytes of 'L' below a subfolder, the contents the tests read back
    // after an install.
    files["data\\level.dat"] = std::string(70000, 'L');
}

std::string TestPackage::PropsXml() const {
    std::string xml = "<Properties>\n";
    // std::map iterates in key order, so the strings come out sorted by id whatever order they
    // were set in; ids and texts are pasted in as they stand.
    for (const auto& [id, text] : props) xml += "  <String id=\"" + id + "\">" + text + "</String>\n";
    return xml + "</Properties>\n";
}

// The folder is removed and made again first, so nothing from an earlier run in the same folder,
// such as an old setup.exe or Workspace in tmp, survives into this one.
InstallerRun::InstallerRun(const std::string& folder, const TestPackage& package) : folder_(folder) {
    RemoveTree(folder_);
    CreateFolder(folder_);
    // tmp_ becomes the installer's TMP in Start; WorkspaceFiles and WorkspaceGone look for the
    // Workspace here.
    tmp_ = folder_ + "\\tmp";
    CreateFolder(tmp_);
    std::string root = folder_ + "\\package";
    // %Root% in the package's texts names the test's folder, %TestId% its last component (tests
    // that run side by side keep their registry values apart with it).
    std::string testId = FileNamePart(folder_);
    // Replaces each occurrence of %Root%, then of %TestId%. The search resumes past the inserted
    // value, so a value containing the name is not rescanned and the loop ends. Example: folder_
    // "C:\e2e\Run1" turns "%Root%\Menu" into "C:\e2e\Run1\Menu" and "ZelE2E\%TestId%" into
    // "ZelE2E\Run1".
    auto withRoot = [&](std::string text) {
        for (const auto& [name, value] : {std::make_pair(std::string("%Root%"), folder_), std::make_pair(std::string("%TestId%"), testId)}) {
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
                text.replace(at, name.size(), value);
                at += value.size();
            }
        }
        return text;
    };
    // The declaration goes only before the three XML documents; license.txt and readme.txt are
    // written byte for byte, with no substitution.
    WriteFileMakingFolders(root + "\\cfg\\props.xml", package.declaration + withRoot(package.PropsXml()));
    WriteFileMakingFolders(root + "\\cfg\\install.xml", package.declaration + withRoot(package.installXml));
    WriteFileMakingFolders(root + "\\cfg\\defines.xml", package.declaration + withRoot(package.definesXml));
    WriteFileMakingFolders(root + "\\cfg\\license.txt", package.license);
    WriteFileMakingFolders(root + "\\cfg\\readme.txt", package.readme);
    // Written after the generated documents, so an extraCfg entry named props.xml, install.xml or
    // defines.xml replaces the generated one.
    for (const auto& [name, contents] : package.extraCfg) WriteFileMakingFolders(root + "\\cfg\\" + name, withRoot(contents));
    for (const auto& [name, contents] : package.files) WriteFileMakingFolders(root + "\\files\\" + name, contents);
    if (package.withGame) {
        // Stored as game.exe, the name the default install.xml runs and points its shortcut at.
        WriteFileMakingFolders(root + "\\files\\game.exe", ReadTestFile(TestBinFolder() + "demo-game.exe"));
    }
    InstallerInputs inputs;
    inputs.stubPath = TestBinFolder() + "setup-stub.exe";
    inputs.packageFolder = root;
    inputs.compression.method = 1;  // MSZIP
    inputs.sliceBytes = package.sliceBytes;
    inputs.pieceBytes = package.pieceBytes;
    inputs.chunkBytes = package.chunkBytes;
    // Attached defines live beside setup.exe rather than in the package folder, as attached0.xml,
    // attached1.xml and so on, passed on in the order the test gave them.
    for (size_t i = 0; i < package.attachedDefines.size(); ++i) {
        std::string path = folder_ + "\\attached" + std::to_string(i) + ".xml";
        WriteBytes(path, withRoot(package.attachedDefines[i]));
        inputs.definesFiles.push_back(path);
    }
    exe_ = folder_ + "\\setup.exe";
    // Without raw entries the project's packer writes exe_ and fills error_ on failure; with them
    // the cabinet is assembled here instead.
    built_ = package.rawEntries.empty() ? BuildInstaller(inputs, exe_, error_)
                                        : BuildWithRawEntries(inputs, package.rawEntries);
}

// The installer with extra cabinet entries: the package's entries and the raw ones in one
// cabinet, behind the stub, laid out as the packer lays out an installer.
bool InstallerRun::BuildWithRawEntries(const InstallerInputs& inputs,
                                       const std::vector<std::pair<std::string, std::string>>& rawEntries) {
    std::vector<cabwriter::CabinetEntry> entries;
    // The package's own entries come first, collected the way the packer collects them; a failure
    // leaves its message in error_ and nothing is written.
    if (!PackageEntries(inputs.packageFolder, entries, error_)) return false;
    for (const auto& [name, contents] : rawEntries) {
        cabwriter::CabinetEntry entry;
        entry.name = name;
        entry.contents = contents;
        entry.size = contents.size();
        // 0x20 is the archive attribute; the raw name is used unchanged, so it can hold anything a
        // cabinet name can.
        entry.attribs = 0x20;
        entries.push_back(entry);
    }
    cabwriter::CabinetOptions options;
    std::string cabinetPath = folder_ + "\\raw.cab";
    if (!cabwriter::WriteCabinetFile(entries, options, cabinetPath, error_)) return false;
    // Appends an 8-byte trailer to the data: its size, then the record type, each as 32-bit
    // little-endian. Example: 5 bytes of type 2 get 05 00 00 00 02 00 00 00. Only the low 32 bits
    // of the size are kept.
    auto record = [](const std::string& data, uint32_t type) {
        std::string trailer(8, '\0');
        for (int i = 0; i < 4; ++i) {
            trailer[i] = static_cast<char>((data.size() >> (8 * i)) & 0xFF);
            trailer[4 + i] = static_cast<char>((type >> (8 * i)) & 0xFF);
        }
        return data + trailer;
    };
    // The cabinet is read back from disk so the chunk table is computed over exactly the bytes
    // placed in setup.exe.
    const std::string cabinet = ReadTestFile(cabinetPath);
    // Stub, cabinet and chunk table are written in that order, each behind its trailer; the chunk
    // table covers the one cabinet.
    WriteBytes(exe_, record(ReadTestFile(inputs.stubPath), StubRecord) + record(cabinet, CabinetRecord) +
                         record(ChunkTableBytes(ChunkTableOf({cabinet})), ChunkTableRecord));
    return true;
}

// Ends the installer process whatever state the test left it in, so a failed assertion does not
// leave it running.
InstallerRun::~InstallerRun() { Terminate(process_); }

bool InstallerRun::Start(const std::vector<std::string>& environment, const std::string& arguments) {
    std::vector<std::string> settings = environment;
    // TMP is appended after the caller's settings, so the Workspace is made below tmp_, where
    // WorkspaceFiles and WorkspaceGone look.
    settings.push_back("TMP=" + tmp_);
    return StartProgram(exe_, settings, process_, arguments);
}

bool InstallerRun::RenameExe(const std::string& name) {
    const std::string renamed = folder_ + "\\" + name;
    // MoveFileW fails when a file of that name already exists; exe_ changes only on success, so a
    // later Start uses the name the file really has.
    if (!MoveFileW(Wide(exe_).c_str(), Wide(renamed).c_str())) return false;
    exe_ = renamed;
    return true;
}

// "#32770" is the window class of standard dialog boxes, so both wizard pages and message boxes
// are found; a null caption matches any.
HWND InstallerRun::WaitAny(DWORD timeoutMs) { return WaitForWindow(process_, nullptr, "#32770", timeoutMs); }

HWND InstallerRun::Wait(const char* caption, DWORD timeoutMs) {
    return WaitForWindow(process_, caption, "#32770", timeoutMs);
}

bool InstallerRun::Press(const char* caption, const std::string& button) {
    // Waits with the default 30-second limit; false when the page never shows or the click fails.
    HWND page = Wait(caption);
    if (!page) return false;
    Sleep(100);  // let the page finish its set-up before the click
    return ClickButton(page, button);
}

std::string InstallerRun::Answer(const char* title, int buttonId) {
    HWND box = Wait(title);
    // A marker naming the missing title instead of an empty string, so an EXPECT_EQ on the result
    // shows which box never came.
    if (!box) return "<no box '" + std::string(title) + "'>";
    Sleep(100);
    // The text is read before answering, while the box still exists.
    std::string text = MessageBoxText(box);
    AnswerBox(box, buttonId);
    // A box still showing would be found again by the next Answer for the same title, and that
    // answer would never reach the window meant.
    WaitUntilGone(box, Patient(5000));
    return text;
}

void InstallerRun::SetText(HWND page, int controlId, const std::string& text) {
    WriteItemText(page, controlId, text);
}

std::string InstallerRun::Text(HWND page, int controlId) {
    // controlId is the dialog item's id within page.
    return WindowText(GetDlgItem(page, controlId));
}

DWORD InstallerRun::ExitCode(DWORD timeoutMs) {
    DWORD code = ~0u;
    // ~0u marks both "no process was started" and a timeout; in either case Terminate is called so
    // no installer outlives the check.
    if (!process_.process || !WaitForExit(process_, timeoutMs, code)) {
        Terminate(process_);
        return ~0u;
    }
    return code;
}

namespace {

// Walks folder recursively, recording each file under its path below the starting folder with
// backslashes; folders get no entry. Example: folder\data\level.dat of 70000 bytes becomes
// "data\level.dat" -> 70000. The size joins the high and low 32-bit halves of the find data.
void ListFiles(const std::string& folder, const std::string& below, std::map<std::string, uint64_t>& files) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = Narrow(entry.cFileName);
        // Without this, "." would recurse into the same folder and ".." into its parent.
        if (name == "." || name == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListFiles(folder + "\\" + name, below + name + "\\", files);
        } else {
            files[below + name] = (uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace

// Each entry in tmp_ whose name starts with zelcfg is walked with an empty prefix, so files of two
// such folders share one map and a shared relative path keeps the size listed last. An empty map
// means no such entry was found.
std::map<std::string, uint64_t> InstallerRun::WorkspaceFiles() const {
    std::map<std::string, uint64_t> files;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(Wide(tmp_ + "\\zelcfg*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        ListFiles(tmp_ + "\\" + Narrow(entry.cFileName), "", files);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return files;
}

bool InstallerRun::WorkspaceGone() const {
    WIN32_FIND_DATAW entry;
    // True when the search finds no zelcfg* entry below tmp_, and also when the search fails for
    // any other reason, such as tmp_ itself missing.
    HANDLE search = FindFirstFileW(Wide(tmp_ + "\\zelcfg*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return true;
    FindClose(search);
    return false;
}
