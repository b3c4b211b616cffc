// The platform services on the C++ standard library.  Memory blocks, the entry
// list and the clipboard live in this process; a message box is kept for the
// front end to show (the command line prints it, the tests read it).  What the
// native tests add to watch and fail it goes through the probes of
// platform/portable/probes.h.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/portable/portable_control.h"
#include "platform/portable/portable_file.h"
#include "platform/portable/probes.h"

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

struct Block {
    uint32_t size;
    int locks;
    unsigned char* data;
};

struct State {
    std::vector<portable::ShownMessage> messages;
    bool failCommit = false;  // the save functions read it; portable::FailCommit sets it
    std::FILE* saveStream = nullptr;
    bool durable = true;
    std::map<uint32_t, std::string> formatNames;
    std::map<uint32_t, MemHandle> clipboard;
    bool clipOpen = false;
};

State& S() {
    static State s;
    return s;
}

// The largest block MemAlloc hands out, as GlobalAlloc has its limit too.
constexpr uint32_t kMaxBlock = 1u << 30;

Block* AsBlock(MemHandle h) { return reinterpret_cast<Block*>(h); }
portable::MemoryList* AsList(ListRef l) { return reinterpret_cast<portable::MemoryList*>(l); }

struct TextEntry {
    int id;
    const char* text;
};
constexpr TextEntry kTexts[] = {
#define DM_STRING(name, id, text) {id, text},
#include "resources/strings.def"
#undef DM_STRING
};

FileHandle OpenWith(const char* path, const char* mode, const std::string& target) {
    std::FILE* fp = std::fopen(path, mode);
    if (!fp) return kFileError;
    return portable_file::Wrap(fp, path, target);
}

}  // namespace

// ---- Files

FileHandle portable_file::Wrap(std::FILE* fp, const std::string& path, const std::string& target) {
    // Directories are read and written in small records: a larger buffer
    // saves most of the system calls.
    std::setvbuf(fp, nullptr, _IOFBF, 1 << 16);
    return reinterpret_cast<FileHandle>(new PortableFile{fp, path, target, false, false});
}
std::FILE* portable_file::SaveStream() { return S().saveStream; }
bool portable_file::CommitFails() { return S().failCommit; }
bool portable_file::DurableCommit() { return S().durable; }

FileHandle FileOpenRead(const char* path) { return OpenWith(path, "rb", ""); }

FileHandle FileCreate(const char* path) { return OpenWith(path, "wb", ""); }

int32_t FileSeek(FileHandle f, int32_t offset, int origin) {
    PortableFile* of = AsFile(f);
    if (of->toStream) return -1;
    int whence = origin == kSeekEnd ? SEEK_END : origin == kSeekCur ? SEEK_CUR : SEEK_SET;
    if (std::fseek(of->fp, offset, whence) != 0) return -1;
    long pos = std::ftell(of->fp);
    return pos < 0 || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

uint32_t FileRead(FileHandle f, void* buf, uint32_t count) {
    PortableFile* of = AsFile(f);
    if (portable::probe::FailRead()) return kIoError;
    if (of->toStream) return kIoError;
    size_t n = std::fread(buf, 1, count, of->fp);
    if (n < count && std::ferror(of->fp)) return kIoError;
    return static_cast<uint32_t>(n);
}

uint32_t FileWrite(FileHandle f, const void* buf, uint32_t count) {
    PortableFile* of = AsFile(f);
    if (portable::probe::FailWrite()) {
        of->failed = true;
        return 0;
    }
    size_t n = std::fwrite(buf, 1, count, of->fp);
    if (n < count) of->failed = true;
    return static_cast<uint32_t>(n);
}

void FileClose(FileHandle f) {
    PortableFile* of = AsFile(f);
    if (!of->toStream) std::fclose(of->fp);
    delete of;
}

// ---- Memory

namespace {

// The text import of a large list fills blocks of many megabytes at once (the
// whole file, then the table): in huge pages that costs a few page faults
// instead of one per 4 KB.  Measured on a 100 MB list it takes the import from
// about 280 to 150-200 ms of CPU; on the largest table a DOS format holds (4 MB)
// it made reading 30-45% slower than plain calloc, hence the 16 MB floor.
// nullptr where that is not to be had (the caller then allocates as usual).
unsigned char* LargeBlock(size_t bytes, bool zeroInit) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t{1} << 21;
    if (bytes < 8 * kHuge) return nullptr;
    void* p = nullptr;
    if (posix_memalign(&p, kHuge, bytes) != 0) return nullptr;
    madvise(p, bytes & ~(kHuge - 1), MADV_HUGEPAGE);  // the whole huge pages inside
    if (zeroInit) std::memset(p, 0, bytes);
    return static_cast<unsigned char*>(p);
#else
    (void)bytes;
    (void)zeroInit;
    return nullptr;
#endif
}

}  // namespace

MemHandle MemAlloc(uint32_t size, bool zeroInit) {
    if (portable::probe::RefuseAllocation(size)) return 0;
    if (size > kMaxBlock) return 0;
    // A 0-byte block is still a real, distinct allocation.  Other blocks get not
    // one byte more than asked, so that the sanitizers see any read past the end.
    size_t bytes = size ? size : 1u;
    unsigned char* data = LargeBlock(bytes, zeroInit);
    if (!data) data = static_cast<unsigned char*>(zeroInit ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!data) return 0;
    portable::probe::BlockMade();
    return reinterpret_cast<MemHandle>(new Block{size, 0, data});
}

void* MemLock(MemHandle h) {
    if (!h) return nullptr;
    Block* b = AsBlock(h);
    ++b->locks;
    return b->data;
}

void MemUnlock(MemHandle h) {
    if (h && AsBlock(h)->locks > 0) --AsBlock(h)->locks;
}

void MemFree(MemHandle h) {
    if (!h) return;
    Block* b = AsBlock(h);
    std::free(b->data);
    delete b;
    portable::probe::BlockFreed();
}

uint32_t MemSize(MemHandle h) { return h ? AsBlock(h)->size : 0; }

// ---- The list

void ListAddItem(ListRef list) {
    if (!list) return;
    auto* l = AsList(list);
    l->count++;
    l->selected.push_back(false);
    portable::probe::ListChanged(list, "add");
}

void ListInsertItem(ListRef list, int32_t index) {
    if (!list) return;
    auto* l = AsList(list);
    if (index < 0 || index > l->count) index = l->count;
    l->selected.insert(l->selected.begin() + index, false);
    l->count++;
    portable::probe::ListChanged(list, "insert", index);
}

void ListDeleteItem(ListRef list, int32_t index) {
    if (!list) return;
    auto* l = AsList(list);
    portable::probe::ListChanged(list, "delete", index);
    if (index < 0 || index >= l->count) return;
    l->selected.erase(l->selected.begin() + index);
    l->count--;
}

void ListReset(ListRef list) {
    if (!list) return;
    auto* l = AsList(list);
    l->count = 0;
    l->selected.clear();
    portable::probe::ListChanged(list, "reset");
}

int32_t ListCount(ListRef list) { return list ? AsList(list)->count : 0; }

int32_t ListGetSel(ListRef list, int32_t index) {
    if (!list) return 0;
    auto* l = AsList(list);
    if (index < 0 || index >= l->count) return -1;  // LB_ERR, as the list box answers
    return l->selected[index] ? 1 : 0;
}

int32_t ListSelCount(ListRef list) {
    if (!list) return 0;
    int32_t n = 0;
    for (bool b : AsList(list)->selected) n += b;
    return n;
}

void ListSetSel(ListRef list, bool select, int32_t index) {
    if (!list) return;
    auto* l = AsList(list);
    portable::probe::ListChanged(list, "setsel", select ? 1 : 0, index);
    if (index == -1) {
        for (size_t i = 0; i < l->selected.size(); ++i) l->selected[i] = select;
    } else if (index >= 0 && index < l->count) {
        l->selected[index] = select;
    }
}

void ListSetRedraw(ListRef list, bool on) {
    if (!list) return;
    AsList(list)->redraw = on;
    portable::probe::ListChanged(list, "redraw", on ? 1 : 0);
}

void ListInvalidate(ListRef list) {
    if (list) portable::probe::ListChanged(list, "invalidate");
}

// ---- Clipboard

uint32_t ClipRegisterFormat(const char* name) {
    State& s = S();
    for (auto& [id, n] : s.formatNames)
        if (n == name) return id;
    uint32_t id = 0xC000u + static_cast<uint32_t>(s.formatNames.size());
    s.formatNames[id] = name;
    return id;
}

bool ClipOpen(WindowRef) {
    State& s = S();
    if (portable::probe::ClipboardHeld() || s.clipOpen) return false;
    s.clipOpen = true;
    return true;
}

void ClipEmpty() {
    State& s = S();
    for (auto& [fmt, h] : s.clipboard) MemFree(h);
    s.clipboard.clear();
}

bool ClipSetData(uint32_t format, MemHandle block) {
    State& s = S();
    auto it = s.clipboard.find(format);
    if (it != s.clipboard.end()) MemFree(it->second);
    s.clipboard[format] = block;
    return true;
}

MemHandle ClipGetData(uint32_t format) {
    auto it = S().clipboard.find(format);
    return it == S().clipboard.end() ? 0 : it->second;
}

bool ClipIsFormatAvailable(uint32_t format) { return S().clipboard.count(format) != 0; }

void ClipClose() { S().clipOpen = false; }

// ---- Screen

int LoadText(int id, char* buf, int size) {
    if (size <= 0) return 0;
    for (const TextEntry& t : kTexts) {
        if (t.id != id) continue;
        size_t n = std::strlen(t.text);
        if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
        std::memcpy(buf, t.text, n);
        buf[n] = '\0';
        return static_cast<int>(n);
    }
    buf[0] = '\0';
    return 0;
}

void ShowMessage(WindowRef, int textId, const char* text, const char* caption, unsigned flags) {
    S().messages.push_back({caption ? caption : "", text ? text : "", flags, textId});
}

CursorRef ShowWaitCursor() { return nullptr; }
void RestoreCursor(CursorRef) {}

// ---- Controls

namespace portable {

ListRef CreateList(int32_t items) {
    auto* l = new MemoryList;
    l->count = items;
    l->selected.assign(static_cast<size_t>(items), false);
    return ListRefOf(l);
}

void DestroyList(ListRef list) { delete AsList(list); }
ListRef ListRefOf(MemoryList* list) { return reinterpret_cast<ListRef>(list); }
MemoryList& List(ListRef list) { return *AsList(list); }

const std::vector<ShownMessage>& Messages() { return S().messages; }
void ClearMessages() { S().messages.clear(); }

void SetDurableCommit(bool durable) { S().durable = durable; }
void SaveToStream(std::FILE* stream) { S().saveStream = stream; }
void FailCommit(bool fail) { S().failCommit = fail; }

void Reset() {
    State& s = S();
    for (auto& [format, h] : s.clipboard) MemFree(h);
    s = State{};
}

}  // namespace portable
