// A fixture that starts the desktop program's windows in the test process: the
// classes, the main window with its status bar and entry list, as WinMain makes
// them.  Without a display Wine creates no windows and the tests are skipped.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "model/editcmds.h"
#include "model/entrytable.h"
#include "platform/frontend.h"
#include "platform/win32/win32_handles.h"
#include "shell/shell.h"

class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEntryTable();
        HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA known;
        // Classes outlive a test inside one process; register them once.
        if (!GetClassInfoA(instance, "ZOLKMainWClass", &known)) {
            ASSERT_TRUE(RegisterClasses(instance));
        }
        if (!InitInstance(instance, SW_SHOWNORMAL) || !EntryListWindow()) {
            ResetShellState();
            GTEST_SKIP() << "no display: Wine creates no windows";
        }
        Pump();
    }

    void TearDown() override {
        ResetShellState();
        Pump();
    }

    // Delivers what is queued; a quit message is remembered, not acted on.
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quitCode_ = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

public:
    static HWND List() { return EntryListWindow(); }

    // A directory of n entries named E0, E1, ... as a reader leaves it.
    void Load(int32_t n) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(n) * kEntrySize, true);
        {
            TableLock lock;
            ListSetRedraw(ToListRef(List()), false);
            for (int32_t i = 0; i < n; ++i) {
                std::snprintf(EntryAt(i)->name, sizeof EntryAt(i)->name, "E%d", static_cast<int>(i));
                ListAddItem(ToListRef(List()));
            }
            ListSetRedraw(ToListRef(List()), true);
        }
        entryTable.entryCount = n;
        PaintStatus(0);
    }

    // A child's rectangle in the main window's client coordinates.
    static RECT ChildRect(HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static void SetClipboardRecords(bool present) {
        ASSERT_TRUE(OpenClipboard(mainWindow));
        EmptyClipboard();
        if (present) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kEntrySize + 4);
            SetClipboardData(recordClipFormat, block);
        }
        CloseClipboard();
    }

    int quitCode_ = -1;
};

// 32-bit pixels of a memory device context, top-down, as 0x00RRGGBB.
class PixelCanvas {
public:
    PixelCanvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~PixelCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT r = {0, 0, width_, height_};
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    std::vector<uint32_t> Pixels() const {
        GdiFlush();
        std::vector<uint32_t> out(bits_, bits_ + width_ * height_);
        for (auto& p : out) p &= 0xFFFFFF;
        return out;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

// A system colour as a DIB pixel (0x00RRGGBB).
inline uint32_t SysPixel(int index) {
    COLORREF c = GetSysColor(index);
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
