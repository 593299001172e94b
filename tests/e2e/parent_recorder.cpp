// A program for the Launch page's tests: writes the file name of the program that started it
// (its parent process) to parent.txt beside itself, then ends.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

// The process entry of id in a snapshot of every process; false when it is not there.
bool FindProcess(HANDLE snapshot, DWORD id, PROCESSENTRY32W& found) {
    found.dwSize = sizeof found;
    for (BOOL more = Process32FirstW(snapshot, &found); more; more = Process32NextW(snapshot, &found)) {
        if (found.th32ProcessID == id) return true;
    }
    return false;
}

}  // namespace

int main() {
    std::wstring parent = L"<unknown>";
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        PROCESSENTRY32W self, starter;
        if (FindProcess(snapshot, GetCurrentProcessId(), self) && FindProcess(snapshot, self.th32ParentProcessID, starter)) {
            parent = starter.szExeFile;
        }
        CloseHandle(snapshot);
    }
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path, length < MAX_PATH ? length : 0);
    file = file.substr(0, file.find_last_of(L'\\') + 1) + L"parent.txt";
    if (std::FILE* out = _wfopen(file.c_str(), L"wb")) {
        std::fputs(std::string(parent.begin(), parent.end()).c_str(), out);
        std::fclose(out);
    }
    return 0;
}
