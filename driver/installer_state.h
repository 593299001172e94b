// The installer's process-wide state: one instance of each, created empty at start and kept to
// the end of the run. The user-interface thread owns everything here; a worker thread reads the
// texts and the documents, and Aborted is the one flag both threads write.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "config/define_table.h"
#include "config/property_table.h"
#include "config/install_config.h"
#include "config/package_languages.h"
#include "config/setup_switches.h"
#include "driver/payload_sources.h"

// The wizard's pages in the order the driver shows them.
enum WizardPage { PreparePage = 0, WelcomePage = 1, OptionsPage = 2, LicensePage = 3, InstallPage = 4, LaunchPage = 5 };

struct InstallerState {
    std::string ExePath;
    std::string Workspace;           // temporary folder for the cfg\ files
    // The files the cabinet set is read from, held open from start to exit: the installer
    // itself (the cabinet record, read where it lies) and the slices beside it.
    PayloadSources Payload;
    std::string ExtractPrefix;       // entry-name prefix the next worker extracts
    std::string ExtractDestination;  // folder the next worker extracts into
    std::vector<std::string> AttachedDefines;  // defines texts of the payload, in file order
    int PageIndex = PreparePage;
    std::atomic<bool> Aborted{false};  // the run is being abandoned
    bool NoAbortPage = false;          // props.xml failed: no AbortPage at the end
    int ExitCode = ExitCompleted;
    SetupSwitches Switches;            // the command line
    // The language the run speaks, a canonical tag: the start language (StartLanguage) until the
    // package's language is chosen, then that one. The installer's own texts come in it.
    std::string Language = "en";
    // The chosen language's files below cfg\ (unpacked into the Workspace): its props.xml,
    // license, readme and pictures, its own where it has them, else cfg\'s.
    LanguageFiles ChosenFiles = FilesOfLanguage({}, "en", "en");
    // The exit code a silent run ends with when it is abandoned: the first failure's (see
    // NoteFailure); 0 while none is known, which gives ExitAbandoned.
    std::atomic<int> FailureCode{0};
};

// Records why a silent run fails, unless an earlier failure was recorded first.
void NoteFailure(int exitCode);

InstallerState& Installer();
DefineTable& Defines();
PropertyTable& Properties();
InstallConfig& Config();
