// Fatal and cancel boxes.
#include "driver/messages.h"

#include "driver/installer_state.h"
#include "driver/run_log.h"
#include "text/window_text.h"

// A define named after the text id overrides the built-in wording. The wording is expanded first
// and the markers filled only afterwards, so the inserted values never pass through Expand.
std::string SetupText(TextId id, std::initializer_list<TextValue> values) {
    const DefineTable& defines = Defines();
    const auto packages = defines.Variables().find(TextIdName(id));
    const std::string wording =
        packages != defines.Variables().end() ? packages->second : BuiltInText(Installer().Language, id);
    return FormatText(defines.Expand(wording), values);
}

// Any mode other than Interactive counts as silent.
bool SilentRun() { return Installer().Switches.mode != SetupMode::Interactive; }

int ShowBox(HWND owner, const std::string& text, const std::string& title, UINT type, int silentAnswer) {
    if (!SilentRun()) return MessageBoxUtf8(owner, text, title, type);
    std::string line = title + ": " + text;
    // Line breaks become spaces, so one box stays on one run-log line.
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    RunLog(line);
    return silentAnswer;
}

void FatalMessage(const std::string& text) {
    // Aborted goes up before the box appears, so pages polling it already see it while the box
    // is open.
    Installer().Aborted = true;
    std::string message = Defines().Expand(text);
    std::string title = Defines().Expand("%FATAL_POPUP_TITLE%");
    // A silent run skips this line because ShowBox then logs the text itself, with its title.
    if (!SilentRun()) RunLog("Error: " + message);
    ShowBox(nullptr, message, title, MB_OK | MB_ICONERROR, IDOK);
}

bool ConfirmCancel(HWND owner) {
    if (Installer().Aborted || SilentRun()) return true;
    std::string message = Defines().Expand("%ABORT_POPUP_TEXT%");
    std::string title = Defines().Expand("%ABORT_POPUP_TITLE%");
    // MessageBoxUtf8 is called directly: the silent case has already returned true above.
    return MessageBoxUtf8(owner, message, title, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}
