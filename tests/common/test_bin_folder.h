// The folder of the running test program, with its separator: the Windows trees put the
// programs a test starts or reads (setup-stub.exe, sleeper.exe, the DirectX test libraries)
// beside it.
#pragma once

#include <windows.h>

#include <string>

#include "text/wide.h"

inline std::string TestBinFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = Narrow(std::wstring_view(path, length < MAX_PATH ? length : 0));
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
