// The uninstaller's page: a window with a progress bar while the plan runs, then the report of
// what remains and a Close button. It runs on the one thread that also removes: every step
// lets the page handle its messages, so it stays responsive without a worker.
#pragma once

#include <windows.h>

#include <string>

#include "uninstall/uninstall_texts.h"

struct UninstallPage {
    HWND window = nullptr;
    size_t steps = 0;
};

// Opens the page for a plan of so many steps. False when the window cannot be made.
bool OpenUninstallPage(UninstallPage& page, const UninstallTexts& texts, size_t steps);
// Names the item being removed and handles waiting messages.
void ShowCurrentItem(UninstallPage& page, const std::string& item);
// Moves the bar on by one step.
void AdvanceStep(UninstallPage& page);
// Shows the final status and report, enables Close and returns when the page is closed.
void ShowReportUntilClosed(UninstallPage& page, const std::string& status, const std::string& report);
