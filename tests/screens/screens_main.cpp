// The desktop program with a sample directory, for the README's screenshots:
//   dialmorph_screens.exe short|long|about|open OUT.bmp
// starts the real windows, loads a dozen entries, selects two, shows the view
// asked for (or the About box, or File > Open with its types dropped down),
// and saves it as a BMP.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/entrytable.h"
#include "platform/frontend.h"
#include "platform/win32/win32_handles.h"
#include "shell/shell.h"

namespace {

struct Sample {
    const char* name;
    const char* phone;
    uint8_t baud, data, stop, parity;
    const char* lastCall;
    uint16_t calls;
    uint8_t protocol, terminal;
    const char* password;
    const char* script;
};

// Made-up boards with the 555 numbers of fiction.
constexpr Sample kSamples[] = {
    {"The Rusty Modem BBS", "555-0142", 4, 4, 0, 0, "930415", 212, 8, 4, "rust", "RUSTY.SLT"},
    {"Night Owl Online", "1-555-0199", 6, 4, 0, 0, "950102", 1534, 8, 4, "hoot", "OWL.SLT"},
    {"Castle Keep", "555-0177", 7, 4, 0, 0, "960630", 87, 6, 3, "", "CASTLE.SLT"},
    {"Mainframe Gateway", "555-0100,,22", 3, 3, 0, 1, "911120", 12, 10, 17, "guest", ""},
    {"Fidonet Hub 1:555/1", "555-0111", 8, 4, 0, 0, "970301", 4410, 12, 4, "", "FIDO.SLT"},
    {"Old Timers Forum", "555-0123", 1, 3, 2, 1, "", 0, 0, 10, "", ""},
    {"Satellite Uplink", "555-0166", 11, 4, 0, 0, "990909", 65535, 21, 5, "sat", "UPLINK.SLT"},
    {"Dragon's Lair", "555-0155", 5, 4, 0, 0, "940812", 301, 8, 5, "fire", "LAIR.SLT"},
    {"Pizza & Pascal", "555-0188", 9, 4, 0, 0, "980214", 45, 8, 4, "", ""},
    {"Teletype Museum", "555-0110", 0, 3, 2, 2, "900101", 3, 9, 10, "", ""},
    {"Midnight Express", "555-0133", 10, 4, 0, 0, "990101", 999, 8, 4, "", "EXPRESS.SLT"},
    {"Weather Wire", "555-0120", 2, 4, 0, 3, "920505", 17, 1, 16, "", ""},
    // Written in code page 437, as DOS wrote it: "Café Müller BBS ░▒▓".
    {"Caf\x82 M\x81ller BBS \xB0\xB1\xB2", "555-0192", 6, 4, 0, 0, "020704", 64, 8, 4, "kaffee", "CAFE.SLT"},
};

void LoadSamples() {
    const int n = static_cast<int>(sizeof kSamples / sizeof kSamples[0]);
    entryTable.entryBlock = MemAlloc(n * kEntrySize, true);
    TableLock lock;
    ListSetRedraw(ToListRef(EntryListWindow()), false);
    for (int i = 0; i < n; ++i) {
        const Sample& s = kSamples[i];
        DirEntry& e = *EntryAt(i);
        std::snprintf(e.name, sizeof e.name, "%s", s.name);
        std::snprintf(e.phone, sizeof e.phone, "%s", s.phone);
        std::snprintf(e.password, sizeof e.password, "%s", s.password);
        std::snprintf(e.script, sizeof e.script, "%s", s.script);
        std::snprintf(e.lastCall, sizeof e.lastCall, "%s", s.lastCall);
        e.baudCode = s.baud;
        e.dataBitsCode = s.data;
        e.stopBitsCode = s.stop;
        e.parityCode = s.parity;
        e.totalCalls = s.calls;
        e.protocolCode = s.protocol;
        e.terminalCode = s.terminal;
        ListAddItem(ToListRef(EntryListWindow()));
    }
    ListSetRedraw(ToListRef(EntryListWindow()), true);
    entryTable.entryCount = n;
}

// Saves w x h pixels of `source` from (x, y) as a BMP file.
bool SaveArea(HDC source, int x, int y, int w, int h, const char* path) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;  // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP shot = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((w * 3 + 3) / 4) * 4, size = stride * h;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + size;
    info.bmiHeader.biSizeImage = size;
    bool ok = false;
    if (FILE* f = std::fopen(path, "wb")) {
        ok = std::fwrite(&file, sizeof file, 1, f) == 1 &&
             std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f) == 1 && std::fwrite(bits, 1, size, f) == size;
        ok = std::fclose(f) == 0 && ok;
    }
    SelectObject(memory, old);
    DeleteObject(shot);
    DeleteDC(memory);
    return ok;
}

// Saves the window from its menu bar down: the caption that Wine draws without
// a window manager is not the program's.
bool SaveWindow(HWND window, const char* path) {
    RECT r;
    GetWindowRect(window, &r);
    MENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    int top = 0;
    if (GetMenuBarInfo(window, OBJID_MENU, 0, &bar)) top = bar.rcBar.top - r.top;
    HDC source = GetWindowDC(window);
    const bool ok = SaveArea(source, 0, top, r.right - r.left, r.bottom - r.top - top, path);
    ReleaseDC(window, source);
    return ok;
}

const char* outPath;

// The Open dialog with its list of types dropped down: the list is a window
// of its own, so the picture is taken from the screen, the dialog and the
// list together.
void CALLBACK DropOpenTypes(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", nullptr);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    HWND types = GetDlgItem(dialog, 0x470);
    SendMessageA(types, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    RECT list;
    // Tall enough for every type, without a scroll bar.
    if (GetComboBoxInfo(types, &info) && info.hwndList && GetWindowRect(info.hwndList, &list)) {
        const auto rows = SendMessageA(types, CB_GETCOUNT, 0, 0);
        const auto row = SendMessageA(types, CB_GETITEMHEIGHT, 0, 0);
        SetWindowPos(info.hwndList, nullptr, 0, 0, list.right - list.left, static_cast<int>(rows * row) + 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowScrollBar(info.hwndList, SB_VERT, FALSE);
    }
    UpdateWindow(dialog);
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(25);
    }
    RECT area;
    GetWindowRect(dialog, &area);
    if (info.hwndList && GetWindowRect(info.hwndList, &list)) UnionRect(&area, &area, &list);
    HDC screen = GetDC(nullptr);
    const bool ok = SaveArea(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, outPath);
    ReleaseDC(nullptr, screen);
    SendMessageA(types, CB_SHOWDROPDOWN, FALSE, 0);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    PostQuitMessage(ok ? 0 : 1);
}

// The About box, photographed from inside its modal loop.
void CALLBACK TakeAboutShot(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box) return;
    KillTimer(nullptr, timer);
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    bool ok = SaveWindow(box, outPath);
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    PostQuitMessage(ok ? 0 : 1);
}

void CALLBACK TakeShot(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    RedrawWindow(shellState.mainWindow, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    PostQuitMessage(SaveWindow(shellState.mainWindow, outPath) ? 0 : 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc != 3) {
        MessageBoxA(nullptr, "usage: dialmorph_screens short|long|about|open OUT.bmp", "Dialmorph", MB_OK);
        return 2;
    }
    const bool wantLong = std::strcmp(__argv[1], "long") == 0;
    outPath = __argv[2];
    if (!RegisterClasses(instance) || !InitInstance(instance, SW_SHOWNORMAL)) return 3;
    SetWindowPos(shellState.mainWindow, nullptr, 40, 40, wantLong ? 960 : 640, wantLong ? 330 : 220, SWP_NOZORDER);
    if (wantLong) ShowLongView();
    RECT client;
    GetClientRect(shellState.mainWindow, &client);
    LayoutChildren(client.right, client.bottom);
    LoadSamples();
    PaintStatus(0);
    ListSetSel(ToListRef(EntryListWindow()), true, 1);
    ListSetSel(ToListRef(EntryListWindow()), true, 2);
    SetForegroundWindow(shellState.mainWindow);
    SetFocus(EntryListWindow());
    if (std::strcmp(__argv[1], "open") == 0) {
        SetTimer(nullptr, 0, 700, DropOpenTypes);
        FileOpen(shellState.mainWindow);
    } else if (std::strcmp(__argv[1], "about") == 0) {
        SetTimer(nullptr, 0, 700, TakeAboutShot);
        RunAboutBox();
    } else {
        SetTimer(nullptr, 0, 700, TakeShot);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
