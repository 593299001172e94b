/* A DLL a standard user could drop beside an elevated program under the name of a system DLL the
   program or a library it calls loads (version.dll, uxtheme.dll, dwmapi.dll). Loaded, it leaves
   a marker named after itself with ".loaded" added in the folder ZEL_PLANTED_MARKERS names (the
   uninstaller removes the folder it lies in), and refuses to stay loaded: the test asks only
   whether it was ever loaded. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        WCHAR path[MAX_PATH], marker[2 * MAX_PATH + 16];
        DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
        DWORD folderLength = GetEnvironmentVariableW(L"ZEL_PLANTED_MARKERS", marker, MAX_PATH);
        if (length > 0 && length < MAX_PATH && folderLength > 0 && folderLength < MAX_PATH) {
            const WCHAR* name = path + length;
            while (name > path && name[-1] != L'\\') --name;
            lstrcatW(marker, L"\\");
            lstrcatW(marker, name);
            lstrcatW(marker, L".loaded");
            HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        }
        return FALSE;
    }
    return TRUE;
}
