// Process entry of the installer. It takes no command-line arguments.
#include <windows.h>

#include <cstdlib>

#include "setup/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RunInstaller();
}

// The C++ run-time's default terminate handler prints the demangled name of an exception that
// nobody caught, and its demangler is a large part of a statically linked program. The installer
// reports its failures itself and lets no exception escape, so ending the process serves.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
