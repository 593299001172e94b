// The installer's pages told apart by their controls, not their captions, so that a robot serves
// any package in any language: each kind with the control only it has and the button a player
// presses to go on.
#pragma once

#include <windows.h>

#include "res/resource.h"

struct PageKind {
    const char* name;
    int marker;  // a control only this page has
    int press;   // the button to press, 0 to wait for the page to close itself
};

inline constexpr PageKind PageKinds[] = {
    {"prepare", IDC_PREPARE_BAR, 0},
    {"language", IDC_LANGUAGE_LIST, IDOK},
    {"welcome", IDC_WELCOME_FOLDER, IDC_CHANGE_SETTINGS},
    {"options", IDC_INSTALL_FOLDER, IDC_NEXT},
    {"license", IDC_LICENSE_TEXT, IDC_NEXT},
    {"install", IDC_TOTAL_BAR, 0},
    {"launch", IDC_LAUNCH_CHECK, IDC_DONE},
    {"abort", 0, IDC_CANCEL},
};
// A page with none of the markers: the AbortPage or a box.
inline constexpr const PageKind* OtherPage = &PageKinds[7];

inline const PageKind* KindOf(HWND page) {
    for (const PageKind& kind : PageKinds) {
        if (kind.marker && GetDlgItem(page, kind.marker)) return &kind;
    }
    return OtherPage;
}
