// The License page (dialog 101): the license text of the Workspace in a read-only box, and the
// buttons to agree (Next) or not (Cancel, with the question).
#include <string>

#include "config/text_file.h"
#include "driver/installer_state.h"
#include "res/resource.h"
#include "ui/page_dialog.h"
#include "text/wide.h"
#include "ui/pages.h"

namespace {

// The chosen language's license (Workspace\license.txt or its own) into the license box, with the CR LF line ends a multi-line edit box
// needs; a file that cannot be opened leaves the box empty. Windows line ends arrive as LF like
// Unix ones, and every LF gets its CR back here.
void LoadLicenseText(HWND page) {
    HWND box = GetDlgItem(page, IDC_LICENSE_TEXT);
    std::string read;
    if (!ReadPlainText(Installer().Workspace + "\\" + Installer().ChosenFiles.license, read)) return;
    std::string text;
    text.reserve(2 * read.size() + 1);
    for (size_t i = 0; i < read.size(); ++i) {
        const char c = read[i];
        if (c == '\r' && i + 1 < read.size() && read[i + 1] == '\n') continue;
        if (c == '\n') text += '\r';
        text += c;
    }
    SetWindowTextW(box, Wide(text).c_str());
}

bool LicenseCommand(HWND page, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDC_CANCEL:
        CancelWithQuestion(page);
        return true;
    case IDC_NEXT:
        EndDialog(page, wParam);
        return true;
    case IDC_LICENSE_TEXT:
        // Focus would show the whole text selected: put the caret at the start instead.
        if (HIWORD(wParam) == EN_SETFOCUS) SendDlgItemMessageW(page, IDC_LICENSE_TEXT, EM_SETSEL, 0, 0);
        return true;
    }
    return false;
}

}  // namespace

int ShowLicensePage() {
    // The text goes in before the placeholders are substituted, so that %Name% references in it
    // are expanded too.
    static const ButtonPage license = {LoadLicenseText, LicenseCommand, IDC_LICENSE_TEXT};
    return ShowButtonPage(IDD_LICENSE, license);
}
