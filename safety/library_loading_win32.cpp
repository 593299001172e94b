// Where the elevated programs take their DLLs from (see library_loading_win32.h). Every call
// that newer systems alone have is looked up in kernel32 at run time: the programs start on
// Windows 7 without its updates too, and a static import of a missing function would keep them
// from starting at all.
#include "safety/library_loading_win32.h"

namespace {

// The values of the system's headers, which declare these calls only for newer targets than ours.
constexpr DWORD SearchSystemFolderOnly = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD DependenciesBesideTheLibrary = 0x00000008;  // LOAD_WITH_ALTERED_SEARCH_PATH
constexpr DWORD SafeSearchMode = 0x00000001;  // BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE
constexpr DWORD SearchModeForGood = 0x00008000;  // BASE_SEARCH_PATH_PERMANENT

using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryCall = BOOL(WINAPI*)(LPCWSTR);
using SetSearchPathModeCall = BOOL(WINAPI*)(DWORD);

// The longest path of the file API, in UTF-16 units, with its terminator.
constexpr UINT PathBufferUnits = 32768;

// DLLs that the system's own libraries load by name at run time on behalf of the programs (the
// themed controls, the window frames, the folder picker's and the shell's helpers): preloaded
// from the system folder where the search cannot be restricted to it.
const wchar_t* const LibrariesLoadedLater[] = {
    L"uxtheme.dll", L"dwmapi.dll", L"version.dll", L"propsys.dll", L"cryptbase.dll", L"profapi.dll",
};

FARPROC Kernel32Function(const char* name) { return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name); }

template <typename Call>
Call LookUp(const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(Kernel32Function(name)));
}

// A folder the system names through one of its GetXDirectory calls.
std::wstring FolderWithoutSeparator(UINT(WINAPI* folderOf)(LPWSTR, UINT)) {
    std::wstring folder(PathBufferUnits, L'\0');
    const UINT length = folderOf(&folder[0], PathBufferUnits);
    if (length == 0 || length >= PathBufferUnits) return std::wstring();
    folder.resize(length);
    if (folder.back() == L'\\') folder.pop_back();
    return folder;
}

bool HasDefaultDllDirectories() { return Kernel32Function("SetDefaultDllDirectories") != nullptr; }

}  // namespace

std::wstring SystemFolder() { return FolderWithoutSeparator(GetSystemDirectoryW); }

std::wstring WindowsFolder() { return FolderWithoutSeparator(GetSystemWindowsDirectoryW); }

void RestrictLibrarySearch() {
    const auto setDefaultDllDirectories = LookUp<SetDefaultDllDirectoriesCall>("SetDefaultDllDirectories");
    if (!setDefaultDllDirectories || !setDefaultDllDirectories(SearchSystemFolderOnly)) {
        // What is left on such a system: the program's own folder is still searched first for a
        // DLL no one has loaded yet. The ones the programs are known to cause are loaded now.
        if (const auto setDllDirectory = LookUp<SetDllDirectoryCall>("SetDllDirectoryW")) setDllDirectory(L"");
        for (const wchar_t* name : LibrariesLoadedLater) LoadSystemLibrary(name);
    }
    if (const auto setSearchPathMode = LookUp<SetSearchPathModeCall>("SetSearchPathMode")) {
        setSearchPathMode(SafeSearchMode | SearchModeForGood);
    }
}

bool LeaveStartFolder() {
    const std::wstring folder = SystemFolder();
    return !folder.empty() && SetCurrentDirectoryW(folder.c_str());
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return nullptr;
    const std::wstring path = folder + L"\\" + name;
    // By its full path the library itself cannot come from elsewhere; its own imports are looked
    // for in the system folder alone, or first beside it where the system cannot restrict that.
    return LoadLibraryExW(path.c_str(), nullptr,
                          HasDefaultDllDirectories() ? SearchSystemFolderOnly : DependenciesBesideTheLibrary);
}
