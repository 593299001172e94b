// Holds the prefix's desktop open for as long as it runs.
//
// Wine's desktop process starts with the first program that needs a window and ends a second
// after the last such program has gone. Started by a test, it takes that test's output with it,
// and the test's runner then waits for the desktop to end, which under side-by-side tests can
// be minutes later; a program starting while the desktop ends may wait for it too. ./run starts
// this program before the tests, with its output going nowhere, so that the desktop is started
// once, by it, and lives until the prefix's server is stopped.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    GetDesktopWindow();
    // A message-only window: it ties this thread to the desktop, yet no window search sees it.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ZelDesktopKeeper";
    RegisterClassW(&windowClass);
    CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
