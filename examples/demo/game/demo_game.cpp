// The demo "game": a window with one line of text. When it starts it leaves started.txt beside
// its own executable, so tests can see that the installer launched it. With the switch --exit
// on its command line, or the environment variable DEMO_GAME_EXIT set to anything but empty,
// it ends right after writing the marker instead of waiting to be closed.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t* WindowClass = L"ZelDemoGameWindow";
constexpr const wchar_t* Title = L"Zel Demo Game";
constexpr const wchar_t* Line = L"The demo game is running. Close this window to quit.";

// The folder of the program, in whatever script its path is written.
std::wstring OwnFolder() {
    std::wstring path(32768, L'\0');
    DWORD got = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    if (got == 0 || got >= path.size()) return L".";
    path.resize(got);
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

// The marker holds the command line in UTF-8.
void WriteMarker(const wchar_t* commandLine) {
    std::wstring path = OwnFolder() + L"\\started.txt";
    std::FILE* file = _wfopen(path.c_str(), L"w");
    if (!file) return;
    const wchar_t* line = commandLine ? commandLine : L"";
    std::string utf8(size_t(WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line, -1, &utf8[0], int(utf8.size()), nullptr, nullptr);
    std::fprintf(file, "started\ncommand line: %s\n", utf8.c_str());
    std::fclose(file);
}

bool ExitRequested(const wchar_t* commandLine) {
    if (commandLine && std::wcsstr(commandLine, L"--exit")) return true;
    wchar_t value[8];
    DWORD got = GetEnvironmentVariableW(L"DEMO_GAME_EXIT", value, 8);
    return got > 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        DrawTextW(dc, Line, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
    WriteMarker(commandLine);
    if (ExitRequested(commandLine)) return 0;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = WindowClass;
    if (!RegisterClassW(&windowClass)) return 1;
    HWND window = CreateWindowW(WindowClass, Title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 160,
                                nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
