#include <windows.h>
#include <shellapi.h>

#include "platform/win32/widepath.h"
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // Win32 has no previous-instance handle: every process registers its own classes.
    if (!RegisterClasses(instance)) return 0;
    shellState.settingsKey = L"Software\\Dialmorph";
    if (!InitInstance(instance, showCommand)) return 0;
    // A file named on the command line (as a file association or "Open with"
    // gives it) opens at once, its type told from the file.
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc >= 2) OpenPath(shellState.mainWindow, Utf8Path(argv[1]).c_str(), 0);
    if (argv) LocalFree(argv);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorW(shellState.mainWindow, shellState.accelTable, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
