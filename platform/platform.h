// The services the model and the formats stand on, as plain functions.  Two
// libraries define them: platform/win32 with the real Windows calls (linked into
// dialmorph.exe and its tests) and platform/portable with the standard library
// and an in-memory list and clipboard (linked into the command line and the
// native tests).  Which one a program gets is decided when it is linked.
//
// What the front end itself must supply is in platform/frontend.h.
#pragma once

#include <cstdint>

// Opaque handles.  0 / nullptr means "none" for every kind.  The three kinds of
// object handle point to distinct incomplete types, so that a list cannot be
// passed where a window is expected without a cast; each platform converts them
// to its own handles (platform/win32/win32_handles.h).
struct PlatformWindow;
struct PlatformList;
struct PlatformCursor;
using MemHandle = uintptr_t;        // a movable memory block (HGLOBAL on Windows)
using WindowRef = PlatformWindow*;  // a window that owns message boxes (HWND on Windows)
using ListRef = PlatformList*;      // the entry list (HWND of the LISTBOX on Windows)
using CursorRef = PlatformCursor*;  // a mouse cursor (HCURSOR on Windows)
using FileHandle = intptr_t;        // an open file; kFileError on failure

constexpr FileHandle kFileError = -1;
constexpr uint32_t kIoError = 0xFFFFFFFFu;  // result of a failed read or write

// ---- Files, with the semantics of _lopen/_lcreat/_llseek/_lread/_lwrite/_lclose.

FileHandle FileOpenRead(const char* path);  // kFileError when it cannot be opened
FileHandle FileCreate(const char* path);    // creates or empties; kFileError on failure
constexpr int kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2;
int32_t FileSeek(FileHandle f, int32_t offset, int origin);         // new position, or -1
uint32_t FileRead(FileHandle f, void* buf, uint32_t count);         // bytes read (0 at end) or kIoError
uint32_t FileWrite(FileHandle f, const void* buf, uint32_t count);  // bytes written or kIoError
void FileClose(FileHandle f);

// Saving never destroys the file already there: a writer creates a temporary
// file in the target's folder, writes it, and only a successful commit (flush to
// disk, close, rename over the target) replaces the old file.  Abandoning closes
// and removes the temporary file and leaves the target as it was.
FileHandle FileCreateReplacing(const char* path);  // kFileError when it cannot be created
bool FileCommit(FileHandle f);                     // false: target untouched, temp removed
void FileAbandon(FileHandle f);

// ---- Movable memory blocks (GlobalAlloc with GMEM_MOVEABLE [| GMEM_ZEROINIT]).

MemHandle MemAlloc(uint32_t size, bool zeroInit);  // 0 on failure; size 0 is a valid block
void* MemLock(MemHandle h);                        // address stays valid until MemUnlock
void MemUnlock(MemHandle h);
void MemFree(MemHandle h);
uint32_t MemSize(MemHandle h);  // the block's real size (GlobalSize)

// ---- The entry list (a LISTBOX that mirrors the entry table item for item).
// Every function accepts a null list and then does nothing (and answers 0).

void ListAddItem(ListRef list);                             // LB_ADDSTRING with the empty item
void ListInsertItem(ListRef list, int32_t index);           // LB_INSERTSTRING at index
void ListDeleteItem(ListRef list, int32_t index);           // LB_DELETESTRING
void ListReset(ListRef list);                               // LB_RESETCONTENT
int32_t ListCount(ListRef list);                            // LB_GETCOUNT
int32_t ListGetSel(ListRef list, int32_t index);            // LB_GETSEL: >0 selected, 0 not, <0 error
int32_t ListSelCount(ListRef list);                         // LB_GETSELCOUNT
void ListSetSel(ListRef list, bool select, int32_t index);  // LB_SETSEL; index -1 is every item
void ListSetRedraw(ListRef list, bool on);                  // WM_SETREDRAW
void ListInvalidate(ListRef list);                          // InvalidateRect(list, NULL, TRUE)

// ---- The clipboard, by registered format name.

uint32_t ClipRegisterFormat(const char* name);  // same number in every running instance
bool ClipOpen(WindowRef owner);
void ClipEmpty();
bool ClipSetData(uint32_t format, MemHandle block);  // the block then belongs to the clipboard
MemHandle ClipGetData(uint32_t format);              // 0 when there is none
bool ClipIsFormatAvailable(uint32_t format);
void ClipClose();

// ---- The user's screen.

// Copies string `id` of the string table into buf (at most size - 1 bytes and a
// NUL); returns the number of bytes copied, 0 when there is no such string.
int LoadText(int id, char* buf, int size);
// Every message box of the program: `text` is string `textId` of the string
// table as the caller loaded it (the id is what a front end without a screen
// tells a warning from a failure by); a null caption shows "Error".
constexpr unsigned kMbIconExclamation = 0x30;  // MB_ICONEXCLAMATION | MB_OK
void ShowMessage(WindowRef owner, int textId, const char* text, const char* caption, unsigned flags);
CursorRef ShowWaitCursor();  // returns the cursor it replaced
void RestoreCursor(CursorRef previous);
