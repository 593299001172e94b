// The language box (dialog 109): the package's languages by their own names in a drop-down list,
// the preselected one chosen, OK and Cancel. It opens before the package's texts are read, so
// its own texts are the installer's, in the run's start language.
#include <windows.h>

#include "driver/messages.h"
#include "lang/language_tags.h"
#include "res/resource.h"
#include "text/wide.h"
#include "text/window_text.h"
#include "ui/page_dialog.h"
#include "ui/page_fit.h"
#include "ui/pages.h"

namespace {

// The box's state, passed as the dialog's init parameter and kept under DWLP_USER; languages
// points at the caller's list, and chosen holds the preselected tag until OK replaces it with the
// picked one.
struct LanguageBoxState {
    const std::vector<std::string>* languages;
    std::string chosen;
};

void FillLanguageBox(HWND box, const LanguageBoxState& state) {
    WriteWindowText(box, SetupText(TextId::LanguageBoxTitle));
    WriteItemText(box, IDC_LANGUAGE_TEXT, SetupText(TextId::LanguageBoxText));
    WriteItemText(box, IDOK, SetupText(TextId::LanguageBoxOk));
    WriteItemText(box, IDCANCEL, SetupText(TextId::LanguageBoxCancel));
    HWND list = GetDlgItem(box, IDC_LANGUAGE_LIST);
    const std::vector<std::string>& languages = *state.languages;
    // Items are added in the list's own order, so combo index i stands for languages[i]; IDOK maps
    // the selection back through that index.
    for (size_t i = 0; i < languages.size(); ++i) {
        const Language* language = FindLanguage(languages[i]);
        // A tag FindLanguage does not know is shown as the tag itself.
        const std::string name = language ? language->ownName : languages[i];
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
        // Only a tag equal to chosen gets selected; with no match nothing is selected.
        if (languages[i] == state.chosen) SendMessageW(list, CB_SETCURSEL, i, 0);
    }
}

INT_PTR CALLBACK LanguageBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored first so every later message finds the state; a message before WM_INITDIALOG
        // finds null and gets FALSE.
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        FillLanguageBox(box, *reinterpret_cast<LanguageBoxState*>(lParam));
        // Fitted after filling, so the final texts are the ones measured.
        FitPageTexts(box);
        return TRUE;
    }
    auto* state = reinterpret_cast<LanguageBoxState*>(GetWindowLongPtrW(box, DWLP_USER));
    if (message != WM_COMMAND || !state) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        const LRESULT selected = SendDlgItemMessageW(box, IDC_LANGUAGE_LIST, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected; the range check then leaves chosen as it
        // was.
        if (selected >= 0 && static_cast<size_t>(selected) < state->languages->size()) {
            state->chosen = (*state->languages)[selected];
        }
        EndDialog(box, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(box, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

bool ShowLanguageBox(const std::vector<std::string>& languages, std::string& chosen) {
    // A copy of chosen: the caller's string changes only when the box ends with OK.
    LanguageBoxState state = {&languages, chosen};
    // Any other result counts as a cancel, including the PageCancel that ShowPage returns when the
    // box cannot be shown.
    if (ShowPage(IDD_LANGUAGE, LanguageBoxProcedure, reinterpret_cast<LPARAM>(&state)) != IDOK) return false;
    chosen = state.chosen;
    return true;
}
