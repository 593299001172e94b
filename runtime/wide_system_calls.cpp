// The C++ run-time's thread support (winpthreads, which libstdc++'s guards of local statics, its
// exception memory pool and libgcc's thread-local storage use) and, on 32-bit x86, libgcc's
// registration of its unwind tables call a few ANSI functions of the system, with no name or a
// fixed ASCII one. Defining their import slots here makes the linker
// take these definitions in place of the system's ANSI entries, so a program that links this
// imports only wide functions; each converts its name as the ANSI function would, from the
// system's code page.
#include <windows.h>

namespace {

// A name in the system's code page, in UTF-16. The names these calls get are short; one that
// does not fit fails the call as a name the system cannot take would.
struct WideName {
    explicit WideName(const char* text) { ok = MultiByteToWideChar(CP_ACP, 0, text, -1, units, MAX_PATH) > 0; }
    wchar_t units[MAX_PATH] = {};
    bool ok = false;
};

HANDLE WINAPI CreateEventThroughWide(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState,
                                     LPCSTR name) {
    if (!name) return CreateEventW(attributes, manualReset, initialState, nullptr);
    const WideName wide(name);
    return wide.ok ? CreateEventW(attributes, manualReset, initialState, wide.units) : nullptr;
}

HANDLE WINAPI CreateSemaphoreThroughWide(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                                         LPCSTR name) {
    if (!name) return CreateSemaphoreW(attributes, initialCount, maximumCount, nullptr);
    const WideName wide(name);
    return wide.ok ? CreateSemaphoreW(attributes, initialCount, maximumCount, wide.units) : nullptr;
}

void WINAPI OutputDebugStringThroughWide(LPCSTR text) {
    if (!text) return;
    const WideName wide(text);
    if (wide.ok) OutputDebugStringW(wide.units);
}

HMODULE WINAPI GetModuleHandleThroughWide(LPCSTR name) {
    if (!name) return GetModuleHandleW(nullptr);
    const WideName wide(name);
    return wide.ok ? GetModuleHandleW(wide.units) : nullptr;
}

HMODULE WINAPI LoadLibraryThroughWide(LPCSTR name) {
    if (!name) return LoadLibraryW(nullptr);
    const WideName wide(name);
    return wide.ok ? LoadLibraryW(wide.units) : nullptr;
}

}  // namespace

// The import slots' names: __imp_ and the function's name; on 32-bit x86 the name is decorated
// as the standard calling convention does it, with the bytes of its arguments.
#ifdef _WIN64
#define IMPORT_SLOT(function, argumentBytes) "__imp_" #function
#else
#define IMPORT_SLOT(function, argumentBytes) "__imp__" #function "@" #argumentBytes
#endif

extern "C" {
decltype(&CreateEventA) ImportedCreateEventA asm(IMPORT_SLOT(CreateEventA, 16)) = CreateEventThroughWide;
decltype(&CreateSemaphoreA) ImportedCreateSemaphoreA asm(IMPORT_SLOT(CreateSemaphoreA, 16)) = CreateSemaphoreThroughWide;
decltype(&OutputDebugStringA) ImportedOutputDebugStringA asm(IMPORT_SLOT(OutputDebugStringA, 4)) =
    OutputDebugStringThroughWide;
decltype(&GetModuleHandleA) ImportedGetModuleHandleA asm(IMPORT_SLOT(GetModuleHandleA, 4)) = GetModuleHandleThroughWide;
decltype(&LoadLibraryA) ImportedLoadLibraryA asm(IMPORT_SLOT(LoadLibraryA, 4)) = LoadLibraryThroughWide;
}
