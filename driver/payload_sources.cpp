// Opening and reading the payload's files (see payload_sources.h).
#include "driver/payload_sources.h"

#include <windows.h>

#include "text/wide.h"

namespace {

using GetMappedFileNameFunction = DWORD(WINAPI*)(HANDLE process, LPVOID address, LPWSTR name, DWORD size);
using GetFinalPathFunction = DWORD(WINAPI*)(HANDLE file, LPWSTR path, DWORD size, DWORD flags);

// How GetFinalPathNameByHandleW names the volume: "\Device\HarddiskVolume2\..." or "\\?\C:\...".
constexpr DWORD NtVolumeName = 0x2;   // VOLUME_NAME_NT
constexpr DWORD DosVolumeName = 0x0;  // VOLUME_NAME_DOS
constexpr DWORD NameBufferSize = 32768;

// Looked up at run time: older systems lack them, and the stub links no psapi.
template <typename Function>
Function KernelFunction(const char* name) {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

// The held file's full path in the form asked for; empty when the system cannot tell.
std::wstring HeldFileName(GetFinalPathFunction finalPath, void* handle, DWORD form) {
    std::wstring name(NameBufferSize, L'\0');
    const DWORD length = finalPath(handle, &name[0], NameBufferSize, form);
    if (length == 0 || length >= NameBufferSize) return std::wstring();
    name.resize(length);
    return name;
}

}  // namespace

void* OpenHeldFile(const std::string& path) {
    HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool HeldFileSize(void* handle, uint64_t& size) {
    LARGE_INTEGER bytes;
    if (!GetFileSizeEx(handle, &bytes) || bytes.QuadPart < 0) return false;
    size = uint64_t(bytes.QuadPart);
    return true;
}

bool IsOwnImage(void* handle) {
    const auto mappedName = KernelFunction<GetMappedFileNameFunction>("K32GetMappedFileNameW");
    const auto finalPath = KernelFunction<GetFinalPathFunction>("GetFinalPathNameByHandleW");
    if (!mappedName || !finalPath) return true;
    std::wstring image(NameBufferSize, L'\0');
    const DWORD length = mappedName(GetCurrentProcess(), GetModuleHandleW(nullptr), &image[0], NameBufferSize);
    if (length == 0 || length >= NameBufferSize) return false;
    image.resize(length);
    // Windows names the image by its NT device path ("\Device\HarddiskVolume2\Games\setup.exe");
    // Wine by the NT form of its DOS path ("\??\C:\Games\setup.exe"), which is the "\\?\" form
    // of the held file's DOS path with another prefix.
    const bool dosForm = image.compare(0, 4, L"\\??\\") == 0;
    std::wstring held = HeldFileName(finalPath, handle, dosForm ? DosVolumeName : NtVolumeName);
    if (held.empty()) return false;
    if (dosForm) {
        if (held.compare(0, 4, L"\\\\?\\") != 0) return false;
        image.erase(0, 4);
        held.erase(0, 4);
    }
    // The same file system names both; only the letters' case may differ.
    CharUpperBuffW(&image[0], DWORD(image.size()));
    CharUpperBuffW(&held[0], DWORD(held.size()));
    return image == held;
}

int32_t ReadHeldFile(void* handle, int64_t offset, void* buffer, uint32_t count) {
    OVERLAPPED at = {};
    at.Offset = DWORD(uint64_t(offset));
    at.OffsetHigh = DWORD(uint64_t(offset) >> 32);
    DWORD got = 0;
    if (!ReadFile(handle, buffer, count, &got, &at)) return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return int32_t(got);
}

void CloseSources(PayloadSources& sources) {
    for (PayloadSource& source : sources.files) {
        if (source.handle) CloseHandle(source.handle);
    }
    sources = PayloadSources();
}
