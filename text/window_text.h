// Window and control texts as UTF-8: the wide calls, converted here, for the pages, the boxes
// and the uninstaller alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// At most longest UTF-16 units of the text (a character outside the Basic Multilingual Plane that
// would be split is left out).
std::string ReadWindowText(HWND window, size_t longest = SIZE_MAX);
void WriteWindowText(HWND window, const std::string& text);

// MessageBoxW with UTF-8 texts.
int MessageBoxUtf8(HWND owner, const std::string& text, const std::string& title, UINT type);

// A dialog's control by its id.
std::string ReadItemText(HWND dialog, int id, size_t longest = SIZE_MAX);
void WriteItemText(HWND dialog, int id, const std::string& text);
