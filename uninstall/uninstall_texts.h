// The texts of the uninstaller's boxes and page. They come from the props.xml copy the installer
// left beside the log, under the uninstaller's own ids, expanded as the installer expands its
// texts (every String of props.xml and %InstallName% as variables); an id the copy lacks, or a
// missing copy, gives the built-in text in the language the install spoke (the log's Language
// line; English without one).
#pragma once

#include <string>

struct UninstallTexts {
    std::string title;       // UNINSTALL_TITLE: every box and the page
    std::string confirm;     // UNINSTALL_CONFIRM_TEXT: Yes/No, before anything is removed
    std::string userData;    // UNINSTALL_USER_DATA_TEXT: Yes/No, whether the saves go too
    std::string removing;    // UNINSTALL_PROGRESS_TEXT: above the progress bar
    std::string fileInUse;   // UNINSTALL_FILE_IN_USE_TEXT: Retry/Cancel, below the file's path
    std::string done;        // UNINSTALL_DONE_TEXT: the page at the end
    std::string atRestart;   // UNINSTALL_AT_RESTART_TEXT: heads the files that go at the restart
    std::string leftOver;    // UNINSTALL_LEFT_OVER_TEXT: heads what could not be removed
    std::string refused;     // UNINSTALL_REFUSED_TEXT: heads the entries the rules refused
    std::string logError;    // UNINSTALL_LOG_ERROR_TEXT: above the reason the log cannot be used
    std::string close;       // UNINSTALL_BUTTON_CLOSE
};

// The texts for an install name, from the props.xml copy at propsPath where it has them, else in
// language (the log's tag as written: any spelling, or empty for English).
UninstallTexts LoadUninstallTexts(const std::string& propsPath, const std::string& installName,
                                  const std::string& language = std::string());
