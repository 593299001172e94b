// The installer's boxes outside the pages. Every text passes through the DefineTable's Expand,
// so the wording comes from props.xml. A silent run (/SILENT, /VERYSILENT) opens no box: the
// text goes to the run log and the box's answer is the one that installs without asking, or
// ends the run where nothing else can.
#pragma once

#include <initializer_list>
#include <string>

#include <windows.h>

#include "lang/builtin_texts.h"

// One of the installer's own texts: the package's wording when props.xml or a define gives the
// id one, else the built-in text in the run's language; expanded, then its markers filled in.
std::string SetupText(TextId id, std::initializer_list<TextValue> values = {});

// True for /SILENT and /VERYSILENT.
bool SilentRun();

// MessageBoxA, or in a silent run a line "title: text" in the run log and silentAnswer.
int ShowBox(HWND owner, const std::string& text, const std::string& title, UINT type, int silentAnswer);

// The one error box for every failure that ends the run: sets Aborted first, then shows the
// expanded text under the expanded %FATAL_POPUP_TITLE%, without an owner window. The text also
// goes to the run log.
void FatalMessage(const std::string& text);

// Asks whether to cancel the run (Yes / No, No the default); true at once when the run is
// already being abandoned, and in a silent run, where Cancel on the Install page is the answer.
// Sets nothing itself.
bool ConfirmCancel(HWND owner);
