// Process entry of the installer. Its switches are read from the command line by start-up.
#include <windows.h>

#include "setup/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RunInstaller();
}
