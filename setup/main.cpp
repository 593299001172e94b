// Process entry of the installer. Its switches are read from the command line by start-up.
#include <windows.h>

#include "safety/library_loading_win32.h"
#include "setup/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // It runs elevated, often from a Downloads folder: before any window, COM object or shell
    // call loads a DLL, the system folder becomes the only place DLLs come from.
    RestrictLibrarySearch();
    return RunInstaller();
}
