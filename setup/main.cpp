// Process entry of the installer. Its switches are read from the command line by start-up.
#include <windows.h>

#include "setup/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    return RunInstaller();
}
