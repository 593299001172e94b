// The single instances of the installer's process-wide objects. They are made before the program
// starts any thread, so their creation needs no lock (a first-use local static would bring the
// run-time's thread library into the installer for its guard).
#include "driver/installer_state.h"

namespace {

InstallerState TheInstaller;
DefineTable TheDefines;
PropertyTable TheProperties;
InstallConfig TheConfig;

}  // namespace

InstallerState& Installer() { return TheInstaller; }
DefineTable& Defines() { return TheDefines; }
PropertyTable& Properties() { return TheProperties; }
InstallConfig& Config() { return TheConfig; }

void NoteFailure(int exitCode) {
    int none = 0;
    TheInstaller.FailureCode.compare_exchange_strong(none, exitCode);
}
