// Window texts through the wide API.
#include "text/window_text.h"

#include "text/wide.h"

std::string ReadWindowText(HWND window, size_t longest) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::string();
    // The extra unit is for the null that GetWindowTextW writes. The resize keeps only what it
    // copied, which may be less than length.
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, &text[0], length + 1)));
    if (text.size() > longest) {
        // A character outside the Basic Multilingual Plane is kept whole or not at all.
        const bool splitsPair = text[longest - 1] >= 0xD800 && text[longest - 1] <= 0xDBFF;
        // With longest 3 and the units a b D83D DE00, text[2] is a high half, so two units are
        // kept.
        text.resize(splitsPair ? longest - 1 : longest);
    }
    return Narrow(text);
}

// Wide reads text that is not valid UTF-8 as Windows-1252.
void WriteWindowText(HWND window, const std::string& text) { SetWindowTextW(window, Wide(text).c_str()); }

int MessageBoxUtf8(HWND owner, const std::string& text, const std::string& title, UINT type) {
    return MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), type);
}

std::string ReadItemText(HWND dialog, int id, size_t longest) { return ReadWindowText(GetDlgItem(dialog, id), longest); }

void WriteItemText(HWND dialog, int id, const std::string& text) { SetDlgItemTextW(dialog, id, Wide(text).c_str()); }
