// The dialog templates linked into the executable, read back from its resources: every page's
// size, window style, font and caption, and every control's id, class, text, position, size and
// the style bits that give it its behaviour (default button, multi-line, read-only, check box
// that toggles itself, borders, tab stops).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

// The predefined control classes, as atoms in a template.
constexpr uint16_t ButtonAtom = 0x80, EditAtom = 0x81, StaticAtom = 0x82, ComboAtom = 0x85;

// One control as read from an extended template item, in template order.
struct TemplateControl {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className;  // "#128" for an atom
    std::string text;
};

// The parts of a page's template that the tests compare; x and y of the dialog are not kept.
struct DialogTemplate {
    DWORD style = 0;
    short cx = 0, cy = 0;
    std::string caption, font;
    int pointSize = 0;
    std::vector<TemplateControl> controls;
};

// Reads the WORD-aligned parts of a dialog template.
class TemplateReader {
public:
    // Reads from resource memory byte by byte, so values come out little-endian whatever the
    // pointer's alignment.
    explicit TemplateReader(const uint8_t* data) : at_(data) {}
    uint16_t Word() {
        uint16_t v = at_[0] | at_[1] << 8;
        at_ += 2;
        return v;
    }
    DWORD Dword() { return Word() | DWORD(Word()) << 16; }
    // A name or an ordinal: 0xFFFF then the ordinal, or a zero-terminated UTF-16 text.
    std::string NameOrOrdinal() {
        // The bytes FF FF 80 00, for example, give "#128", the same form Atom produces for the
        // button class.
        if (at_[0] == 0xFF && at_[1] == 0xFF) {
            Word();
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    std::string Text() {
        std::string text;
        while (uint16_t c = Word()) text += c < 0x80 ? char(c) : '?';
        return text;
    }
    // Alignment is counted from the template's start, not from address zero.
    void AlignToDword(const uint8_t* base) {
        while ((at_ - base) % 4) ++at_;
    }

private:
    const uint8_t* at_;
};

// Reads an extended template (DLGTEMPLATEEX, the form that carries the shell font); false for
// a missing one or one in the old form.
bool LoadTemplate(int id, DialogTemplate& dialog) {
    // Searches the executable's own module for the template.
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return false;
    const auto* base = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    TemplateReader r(base);
    const uint16_t version = r.Word(), signature = r.Word();
    // Version 1 with signature 0xFFFF marks the extended form; an old DLGTEMPLATE starts with its
    // style instead and is rejected.
    if (version != 1 || signature != 0xFFFF) return false;
    r.Dword();  // help id
    r.Dword();  // extended style
    dialog.style = r.Dword();
    int count = r.Word();
    r.Word(), r.Word();  // x, y: centred anyway
    dialog.cx = short(r.Word());
    dialog.cy = short(r.Word());
    r.NameOrOrdinal();  // menu
    r.NameOrOrdinal();  // class
    dialog.caption = r.Text();
    // The font block is present only with DS_SETFONT, which DS_SHELLFONT includes; without it font
    // stays empty and pointSize 0.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = r.Word();
        r.Word();  // weight
        r.Word();  // italic and character set
        dialog.font = r.Text();
    }
    for (int i = 0; i < count; ++i) {
        // Each control item starts on a DWORD boundary of the template.
        r.AlignToDword(base);
        TemplateControl c;
        r.Dword();  // help id
        c.exStyle = r.Dword();
        c.style = r.Dword();
        c.x = short(r.Word()), c.y = short(r.Word()), c.cx = short(r.Word()), c.cy = short(r.Word());
        c.id = int(r.Dword());
        c.className = r.NameOrOrdinal();
        c.text = r.NameOrOrdinal();
        // The creation data's length is in bytes and is skipped a word at a time; a length of 4,
        // for example, skips two words.
        uint16_t extra = r.Word();
        for (int skip = 0; skip < extra; skip += 2) r.Word();
        dialog.controls.push_back(c);
    }
    return true;
}

// Atom(0x80) gives "#128", matching what NameOrOrdinal returns for an ordinal class.
std::string Atom(uint16_t atom) { return "#" + std::to_string(atom); }

// One control as the layout requires it; the class is either an atom's "#n" or a registered class
// name.
struct ExpectedControl {
    int id;
    std::string className;
    const char* text;
    short x, y, cx, cy;
    DWORD style;  // bits that must be set besides WS_CHILD | WS_VISIBLE
};

struct ExpectedDialog {
    int id;
    const char* caption;
    short cx, cy;
    std::vector<ExpectedControl> controls;
};

// The predefined classes in the "#n" form that TemplateReader yields for atoms.
const std::string Static = Atom(StaticAtom), Button = Atom(ButtonAtom), Edit = Atom(EditAtom), Combo = Atom(ComboAtom);
// The progress bar's class is named in the template rather than given as an atom.
const std::string Progress = "msctls_progress32";
// Push makes a plain push button with a tab stop; Box a bordered edit with a tab stop.
constexpr DWORD Push = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD Box = WS_BORDER | WS_TABSTOP;

// Controls are listed in template order because the test compares them index by index; texts keep
// their %NAME% placeholders as they stand in the template. Sizes are in dialog units.
const ExpectedDialog Dialogs[] = {
    {IDD_WELCOME, "%WELCOME_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%WELCOME_DIALOG_LINE1%", 8, 52, 159, 16, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%WELCOME_DIALOG_LINE2%", 8, 76, 240, 20, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%WELCOME_DIALOG_DIRECTORY%", 8, 104, 125, 8, SS_LEFT},
        {IDC_WELCOME_FOLDER, Static, "%InstallPath%", 8, 112, 241, 8, SS_LEFT | SS_PATHELLIPSIS},
        {IDC_STATIC_TEXT, Static, "%WELCOME_DIALOG_MENU_LOCATION%", 8, 125, 144, 8, SS_LEFT},
        {IDC_WELCOME_GROUP, Static, "%InstallGroup%", 8, 133, 241, 8, SS_LEFT | SS_ENDELLIPSIS},
        {IDC_CHANGE_SETTINGS, Button, "%BUTTON_CHANGE_SETTINGS%", 4, 156, 76, 16, Push | BS_MULTILINE},
        {IDC_NEXT, Button, "%BUTTON_NEXT%", 140, 156, 52, 16, BS_DEFPUSHBUTTON | WS_TABSTOP | BS_MULTILINE},
        {IDC_CANCEL, Button, "%BUTTON_CANCEL%", 200, 156, 52, 16, Push},
    }},
    {IDD_OPTIONS, "%OPTIONS_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%OPTIONS_DIALOG_LINE1%", 8, 52, 159, 16, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%OPTIONS_DIALOG_DIRECTORY%", 8, 76, 120, 8, SS_LEFT},
        {IDC_INSTALL_FOLDER, Edit, "", 8, 86, 188, 12, Box | ES_AUTOHSCROLL},
        {IDC_BROWSE, Button, "%BUTTON_BROWSE%", 200, 86, 48, 12, Push},
        {IDC_STATIC_TEXT, Static, "%OPTIONS_DIALOG_MENU_LOCATION%", 8, 112, 140, 8, SS_LEFT},
        {IDC_START_MENU_GROUP, Edit, "", 8, 122, 188, 12, Box | ES_AUTOHSCROLL},
        {IDC_BACK, Button, "%BUTTON_BACK%", 80, 156, 52, 16, Push},
        {IDC_NEXT, Button, "%BUTTON_NEXT%", 140, 156, 52, 16, Push},
        {IDC_CANCEL, Button, "%BUTTON_CANCEL%", 200, 156, 52, 16, Push},
    }},
    {IDD_LICENSE, "%LICENSE_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%LICENSE_DIALOG_LINE1%", 8, 52, 159, 16, SS_LEFT},
        {IDC_LICENSE_TEXT, Edit, "", 4, 72, 248, 76, Box | ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_NOHIDESEL},
        {IDC_CANCEL, Button, "%BUTTON_DONT_AGREE%", 4, 156, 120, 16, Push},
        {IDC_NEXT, Button, "%BUTTON_AGREE%", 132, 156, 120, 16, Push},
    }},
    {IDD_LAUNCH, "%LAUNCH_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%LAUNCH_DIALOG_LINE1%", 8, 52, 165, 16, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%LAUNCH_DIALOG_LINE2%", 8, 76, 208, 19, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%LAUNCH_DIALOG_LINE3%", 8, 97, 205, 21, SS_LEFT},
        {IDC_LAUNCH_CHECK, Button, "%LAUNCH_DIALOG_LAUNCH_CHECK%", 8, 124, 204, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_VIEW_README, Button, "%BUTTON_VIEW_README%", 4, 156, 76, 16, Push},
        {IDC_DONE, Button, "%BUTTON_DONE%", 200, 156, 52, 16, Push},
    }},
    {IDD_ABORT, "%ABORT_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%ABORT_DIALOG_LINE1%", 8, 52, 146, 16, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%ABORT_DIALOG_LINE2%", 8, 76, 228, 20, SS_LEFT},
        {IDC_STATIC_TEXT, Static, "%ABORT_DIALOG_LINE3%", 8, 113, 228, 24, SS_LEFT},
        {IDC_CANCEL, Button, "%BUTTON_EXIT%", 200, 156, 52, 16, Push},
    }},
    {IDD_LANGUAGE, "", 200, 76, {
        {IDC_LANGUAGE_TEXT, Static, "", 8, 8, 184, 20, SS_LEFT},
        {IDC_LANGUAGE_LIST, Combo, "", 8, 32, 184, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {IDOK, Button, "", 86, 54, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, Button, "", 142, 54, 50, 16, Push},
    }},
    {IDD_PREPARE, "Preparing Installer ...", 224, 29, {
        {IDC_PREPARE_BAR, Progress, "", 8, 8, 208, 16, WS_BORDER},
    }},
    {IDD_INSTALL, "%INSTALL_DIALOG_TITLE%", 256, 175, {
        {IDC_HEADING, Static, "%INSTALL_DIALOG_LINE1%", 8, 52, 157, 16, SS_LEFT},
        {IDC_EXTRACTING_LINE, Static, "%INSTALL_DIALOG_EXTRACTING%", 12, 80, 232, 8, SS_LEFT | SS_PATHELLIPSIS},
        {IDC_FILE_BAR, Progress, "", 16, 92, 224, 14, WS_BORDER},
        {IDC_STATIC_TEXT, Static, "%INSTALL_DIALOG_TOTAL_PROGRESS%", 12, 116, 232, 8, SS_LEFT},
        {IDC_TOTAL_BAR, Progress, "", 16, 128, 224, 14, WS_BORDER},
        {IDC_CANCEL, Button, "%BUTTON_CANCEL%", 200, 156, 52, 16, Push},
    }},
};

TEST(DialogTemplates, MatchTheirLayout) {
    // DS_SHELLFONT carries DS_SETFONT and DS_FIXEDSYS, so all three bits must be set; other bits
    // are allowed.
    const DWORD pageStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SHELLFONT;
    for (const ExpectedDialog& expected : Dialogs) {
        DialogTemplate dialog;
        // A missing template, or one in the old form, stops the whole test here.
        ASSERT_TRUE(LoadTemplate(expected.id, dialog)) << expected.id;
        EXPECT_EQ(dialog.style & pageStyle, pageStyle) << expected.id;
        EXPECT_EQ(dialog.caption, expected.caption) << expected.id;
        EXPECT_EQ(dialog.cx, expected.cx) << expected.id;
        EXPECT_EQ(dialog.cy, expected.cy) << expected.id;
        EXPECT_EQ(dialog.font, "MS Shell Dlg 2") << expected.id;
        EXPECT_EQ(dialog.pointSize, 8) << expected.id;
        // Stopping on a count mismatch keeps the loop below from indexing past the shorter list.
        ASSERT_EQ(dialog.controls.size(), expected.controls.size()) << expected.id;
        for (size_t i = 0; i < dialog.controls.size(); ++i) {
            const TemplateControl& c = dialog.controls[i];
            const ExpectedControl& e = expected.controls[i];
            std::string where = std::to_string(expected.id) + " control " + std::to_string(i);
            EXPECT_EQ(c.id, e.id) << where;
            EXPECT_EQ(lstrcmpiA(c.className.c_str(), e.className.c_str()), 0) << where << ": " << c.className;  // class names ignore case
            EXPECT_EQ(c.text, e.text) << where;
            EXPECT_EQ(c.x, e.x) << where;
            EXPECT_EQ(c.y, e.y) << where;
            EXPECT_EQ(c.cx, e.cx) << where;
            EXPECT_EQ(c.cy, e.cy) << where;
            // The low four bits of a button's style are its kind, not flags.
            if (e.className == Button) {
                // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON 1, so a mask test would accept any
                // button as Push; the kind is compared exactly.
                EXPECT_EQ(c.style & 0xF, e.style & 0xF) << where;
            }
            // Outside the kind bits the required style must be a subset of the actual one, so
            // extra bits such as WS_GROUP do not fail the test.
            EXPECT_EQ(c.style & e.style & ~DWORD(0xF), e.style & ~DWORD(0xF)) << where;
            // Every control must be a visible child, whatever its table entry lists.
            EXPECT_EQ(c.style & (WS_CHILD | WS_VISIBLE), DWORD(WS_CHILD | WS_VISIBLE)) << where;
        }
    }
}

// The Welcome page's heading and the captions of its folder and group lines are transparent.
TEST(DialogTemplates, WelcomeHeadingAndCaptionsAreTransparent) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadTemplate(IDD_WELCOME, dialog));
    // Indices 0, 2 and 4 are the heading and the two caption statics in the Welcome table; 1, 3
    // and 5 are the second line and the folder and group lines, which must stay opaque.
    for (size_t i : {0u, 2u, 4u}) EXPECT_TRUE(dialog.controls[i].exStyle & WS_EX_TRANSPARENT) << i;
    for (size_t i : {1u, 3u, 5u}) EXPECT_FALSE(dialog.controls[i].exStyle & WS_EX_TRANSPARENT) << i;
}

}  // namespace
