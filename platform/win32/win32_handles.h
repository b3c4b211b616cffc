// The platform's opaque handles as the Windows handles they stand for.  Only
// Windows code (platform/win32, shell/, the Windows tests) includes this.
#pragma once

#include <windows.h>

#include "platform/platform.h"

inline WindowRef ToWindowRef(HWND window) { return reinterpret_cast<WindowRef>(window); }
inline ListRef ToListRef(HWND list) { return reinterpret_cast<ListRef>(list); }
inline CursorRef ToCursorRef(HCURSOR cursor) { return reinterpret_cast<CursorRef>(cursor); }

inline HWND AsHwnd(WindowRef window) { return reinterpret_cast<HWND>(window); }
inline HWND AsHwnd(ListRef list) { return reinterpret_cast<HWND>(list); }
inline HCURSOR AsHcursor(CursorRef cursor) { return reinterpret_cast<HCURSOR>(cursor); }

// How many saves have replaced their file since the program started: the shell
// compares it before and after a writer ran to know that the file is there.
uint32_t CompletedSaves();
