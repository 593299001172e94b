// The folder of the running test program, with its separator: the Windows trees put the
// programs a test starts or reads (setup-stub.exe, sleeper.exe, the DirectX test libraries)
// beside it.
#pragma once

#include <windows.h>

#include <string>

inline std::string TestBinFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
