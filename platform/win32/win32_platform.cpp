// The platform services on the real Windows API.  Texts go through the ANSI
// calls, so that they stay the byte strings the directory formats hold; paths
// are UTF-8 and go through the wide file calls (platform/win32/widepath.h).
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/widepath.h"

namespace {

struct ReplacingFile {
    HANDLE handle;
    std::wstring temp;
    std::wstring target;
    bool failed;
};

// Files created with FileCreateReplacing carry a tag in their low bit so that
// FileWrite/FileClose can tell them from plain handles.
constexpr FileHandle kReplacingTag = 1;
bool IsReplacing(FileHandle f) { return (f & kReplacingTag) != 0; }
ReplacingFile* AsReplacing(FileHandle f) { return reinterpret_cast<ReplacingFile*>(f & ~kReplacingTag); }
HANDLE AsHandle(FileHandle f) { return IsReplacing(f) ? AsReplacing(f)->handle : reinterpret_cast<HANDLE>(f); }

FileHandle FromHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kFileError : reinterpret_cast<FileHandle>(h); }

}  // namespace

// ---- Files (CreateFile and friends, with the _lopen/_lcreat semantics)

FileHandle FileOpenRead(const char* path) {
    return FromHandle(CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle FileCreate(const char* path) {
    return FromHandle(CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

int32_t FileSeek(FileHandle f, int32_t offset, int origin) {
    DWORD method = origin == kSeekEnd ? FILE_END : origin == kSeekCur ? FILE_CURRENT : FILE_BEGIN;
    LARGE_INTEGER dist, pos;
    dist.QuadPart = offset;
    if (!SetFilePointerEx(AsHandle(f), dist, &pos, method) || pos.QuadPart > INT32_MAX) return -1;
    return static_cast<int32_t>(pos.QuadPart);
}

uint32_t FileRead(FileHandle f, void* buf, uint32_t count) {
    DWORD done = 0;
    if (!ReadFile(AsHandle(f), buf, count, &done, nullptr)) return kIoError;
    return done;
}

uint32_t FileWrite(FileHandle f, const void* buf, uint32_t count) {
    DWORD done = 0;
    BOOL ok = WriteFile(AsHandle(f), buf, count, &done, nullptr);
    if ((!ok || done < count) && IsReplacing(f)) AsReplacing(f)->failed = true;
    return ok ? done : kIoError;
}

void FileClose(FileHandle f) {
    if (IsReplacing(f)) {
        FileAbandon(f);
        return;
    }
    CloseHandle(AsHandle(f));
}

// A name of the system's devices (NUL, COM1, a pipe) is no disk file: it
// cannot be replaced, and takes the bytes in place.
static bool IsDevice(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool device = GetFileType(h) != FILE_TYPE_DISK;
    CloseHandle(h);
    return device;
}

// The file a path finally names, symbolic links followed: a save replaces that
// file and leaves the link pointing at it, as the command line does.  Renaming
// over the link itself would put a plain file in its place and leave the file
// it named behind, stale.  Wine reports links of the Unix side (common on its
// Z: drive) the same way.  A path that names nothing yet is its own target.
static std::wstring FinalPath(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    if (n == 0 || n >= final.size()) return path;
    final.resize(n);
    // "\\?\Z:\dir\NAME" back to "Z:\dir\NAME"; a share keeps its long form.
    if (final.rfind(L"\\\\?\\", 0) == 0 && final.size() > 6 && final[5] == L':') final.erase(0, 4);
    return final;
}

FileHandle FileCreateReplacing(const char* path) {
    const std::wstring named = WidePath(path);
    if (IsDevice(named)) {
        HANDLE h = CreateFileW(named.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return kFileError;
        auto* rf = new ReplacingFile{h, L"", named, false};
        return reinterpret_cast<FileHandle>(rf) | kReplacingTag;
    }
    const std::wstring target = FinalPath(named);
    // CREATE_NEW never opens a name that exists, so nothing planted under the
    // temporary name (a file, a link) can take the directory elsewhere.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring temp = target + L".dm" + std::to_wstring(attempt) + L".tmp";
        HANDLE h = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return kFileError;
        }
        auto* rf = new ReplacingFile{h, temp, target, false};
        return reinterpret_cast<FileHandle>(rf) | kReplacingTag;
    }
    return kFileError;
}

// ReplaceFile gives the new file the old one's attributes, security and
// creation time; a target that is not there yet is simply renamed onto.  The
// attributes are put back by hand too, where a system's ReplaceFile forgets them.
static bool MoveOver(const std::wstring& temp, const std::wstring& target) {
    DWORD old = GetFileAttributesW(target.c_str());
    if (old == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)) return false;
    if (GetFileAttributesW(target.c_str()) != old) SetFileAttributesW(target.c_str(), old);
    return true;
}

static uint32_t completedSaves;

uint32_t CompletedSaves() { return completedSaves; }

bool FileCommit(FileHandle f) {
    ReplacingFile* rf = AsReplacing(f);
    const bool inPlace = rf->temp.empty();
    bool ok = !rf->failed && (inPlace || FlushFileBuffers(rf->handle));
    ok = CloseHandle(rf->handle) && ok;
    if (!inPlace) {
        if (ok) ok = MoveOver(rf->temp, rf->target);
        if (!ok) DeleteFileW(rf->temp.c_str());
    }
    delete rf;
    if (ok) ++completedSaves;
    return ok;
}

void FileAbandon(FileHandle f) {
    ReplacingFile* rf = AsReplacing(f);
    CloseHandle(rf->handle);
    if (!rf->temp.empty()) DeleteFileW(rf->temp.c_str());
    delete rf;
}

// ---- Memory

MemHandle MemAlloc(uint32_t size, bool zeroInit) {
    // GlobalAlloc of 0 bytes yields a discarded handle that cannot be locked;
    // one spare byte keeps an empty table a real block.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | (zeroInit ? GMEM_ZEROINIT : 0), size ? size : 1);
    return reinterpret_cast<MemHandle>(h);
}

void* MemLock(MemHandle h) { return h ? GlobalLock(reinterpret_cast<HGLOBAL>(h)) : nullptr; }
void MemUnlock(MemHandle h) {
    if (h) GlobalUnlock(reinterpret_cast<HGLOBAL>(h));
}
void MemFree(MemHandle h) {
    if (h) GlobalFree(reinterpret_cast<HGLOBAL>(h));
}
uint32_t MemSize(MemHandle h) { return h ? static_cast<uint32_t>(GlobalSize(reinterpret_cast<HGLOBAL>(h))) : 0; }

// ---- The list

namespace {

constexpr char kEmptyItem[] = "";

}  // namespace

void ListAddItem(ListRef list) {
    if (list) SendMessageA(AsHwnd(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEmptyItem));
}
void ListInsertItem(ListRef list, int32_t index) {
    if (list)
        SendMessageA(AsHwnd(list), LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(kEmptyItem));
}
void ListDeleteItem(ListRef list, int32_t index) {
    if (list) SendMessageA(AsHwnd(list), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}
void ListReset(ListRef list) {
    if (list) SendMessageA(AsHwnd(list), LB_RESETCONTENT, 0, 0);
}
int32_t ListCount(ListRef list) {
    return list ? static_cast<int32_t>(SendMessageA(AsHwnd(list), LB_GETCOUNT, 0, 0)) : 0;
}
int32_t ListGetSel(ListRef list, int32_t index) {
    return list ? static_cast<int32_t>(SendMessageA(AsHwnd(list), LB_GETSEL, static_cast<WPARAM>(index), 0)) : 0;
}
int32_t ListSelCount(ListRef list) {
    return list ? static_cast<int32_t>(SendMessageA(AsHwnd(list), LB_GETSELCOUNT, 0, 0)) : 0;
}
void ListSetSel(ListRef list, bool select, int32_t index) {
    if (list) SendMessageA(AsHwnd(list), LB_SETSEL, select ? TRUE : FALSE, static_cast<LPARAM>(index));
}
void ListSetRedraw(ListRef list, bool on) {
    if (list) SendMessageA(AsHwnd(list), WM_SETREDRAW, on ? TRUE : FALSE, 0);
}
void ListInvalidate(ListRef list) {
    if (list) InvalidateRect(AsHwnd(list), nullptr, TRUE);
}

// ---- Clipboard

uint32_t ClipRegisterFormat(const char* name) { return RegisterClipboardFormatA(name); }
bool ClipOpen(WindowRef owner) { return OpenClipboard(AsHwnd(owner)) != 0; }
void ClipEmpty() { EmptyClipboard(); }
bool ClipSetData(uint32_t format, MemHandle block) {
    return SetClipboardData(format, reinterpret_cast<HANDLE>(block)) != nullptr;
}
MemHandle ClipGetData(uint32_t format) { return reinterpret_cast<MemHandle>(GetClipboardData(format)); }
bool ClipIsFormatAvailable(uint32_t format) { return IsClipboardFormatAvailable(format) != 0; }
void ClipClose() { CloseClipboard(); }

// ---- Screen

int LoadText(int id, char* buf, int size) {
    if (size <= 0) return 0;
    int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buf, size);
    if (n <= 0) buf[0] = '\0';
    return n > 0 ? n : 0;
}

void ShowMessage(WindowRef owner, int, const char* text, const char* caption, unsigned flags) {
    MessageBoxA(AsHwnd(owner), text, caption, flags);
}

CursorRef ShowWaitCursor() { return ToCursorRef(SetCursor(LoadCursorA(nullptr, IDC_WAIT))); }
void RestoreCursor(CursorRef previous) { SetCursor(AsHcursor(previous)); }
