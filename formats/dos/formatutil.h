// Pieces every directory format shares: moving texts and little-endian numbers
// between file fields and records, the slot files as values, and the guards
// that close a file and keep a save from ever destroying the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "formats/dos/directory.h"
#include "model/direntry.h"
#include "platform/platform.h"

namespace formatutil {

// Index of the first NUL among the first `limit` bytes, or `limit`.
inline size_t FindNul(const uint8_t* p, size_t limit) {
    for (size_t i = 0; i < limit; ++i)
        if (p[i] == 0) return i;
    return limit;
}

// Copies the first `n` of `width` bytes and zeroes the rest.  `width` is known
// where this is inlined, so the clearing is a few wide stores.
inline void CopyPadded(uint8_t* dst, const uint8_t* src, size_t n, size_t width) {
    std::memset(dst, 0, width);
    std::memcpy(dst, src, n);
}

// Copies a file text field into a record field: the bytes up to the field's
// first NUL, never past `width` bytes and never more than the record holds
// (its capacity less the NUL).  The rest of the record field becomes NUL.
template <size_t N>
inline void TakeText(char (&dst)[N], const uint8_t* src, size_t width) {
    size_t limit = width < N - 1 ? width : N - 1;
    CopyPadded(reinterpret_cast<uint8_t*>(dst), src, FindNul(src, limit), N);
}

// Length of a record text, at most its capacity less the NUL even when a damaged
// record lacks the NUL.
template <size_t N>
inline size_t TextLength(const char (&src)[N]) {
    return FindNul(reinterpret_cast<const uint8_t*>(src), N - 1);
}

// Copies at most `maxChars` characters of a record text into a file field of
// `width` bytes; the rest of the field becomes NUL.
template <size_t N>
inline void PutText(uint8_t* dst, size_t width, const char (&src)[N], size_t maxChars) {
    size_t n = TextLength(src);
    if (n > maxChars) n = maxChars;
    if (n > width) n = width;
    CopyPadded(dst, reinterpret_cast<const uint8_t*>(src), n, width);
}

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A slot of a Procomm or Procomm Plus directory is blank when its name, up to
// the first NUL, is exactly 24 spaces.
bool IsBlankSlot(const uint8_t* slot);

// A directory of fixed size: a header of zeroes and a fixed number of slots.
struct SlotFormat {
    uint32_t headerSize;
    uint32_t slotSize;
    uint32_t slotCount;
    void (*fillRecord)(DirEntry& record, const uint8_t* slot);
    // Fills a zeroed slot from a record, or as a filler slot after the last.
    void (*buildSlot)(uint8_t* slot, const DirEntry& record);
    void (*buildFiller)(uint8_t* slot);
    constexpr uint32_t FileSize() const { return headerSize + slotSize * slotCount; }
};

// Every non-blank slot as a record, in slot order; IDS_WRONG_SIZE when the
// bytes are not exactly the format's size.
DirectoryRead ParseSlots(std::string_view bytes, const SlotFormat& format);
// A header of zeroes, one slot per record up to the slot count (the rest are
// counted as dropped), then filler slots.
DirectoryWrite BuildSlots(std::span<const DirEntry> records, const SlotFormat& format);

// A file being saved.  The bytes go to a temporary file next to the target;
// only Commit() replaces the target.  Destroyed without a successful commit
// (any failure, any early return) it removes the temporary file and leaves the
// user's old file exactly as it was.
class SaveFile {
public:
    explicit SaveFile(const char* path) : handle_(FileCreateReplacing(path)) {}
    ~SaveFile() { Abandon(); }
    bool IsOpen() const { return handle_ != kFileError; }
    // True only when every byte was written.
    bool Write(const void* data, uint32_t size) { return FileWrite(handle_, data, size) == size; }
    // Gives up: the temporary file goes, the target stays as it was.
    void Abandon() {
        if (handle_ != kFileError) FileAbandon(handle_);
        handle_ = kFileError;
    }
    // Flushes, closes and puts the file in place of the target.
    bool Commit() {
        FileHandle h = handle_;
        handle_ = kFileError;
        return FileCommit(h);
    }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

private:
    FileHandle handle_;
};

// An open file that is closed on every way out.
class OpenFile {
public:
    explicit OpenFile(const char* path) : handle_(FileOpenRead(path)) {}
    ~OpenFile() { Close(); }
    bool IsOpen() const { return handle_ != kFileError; }
    FileHandle Get() const { return handle_; }
    void Close() {
        if (handle_ != kFileError) FileClose(handle_);
        handle_ = kFileError;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

private:
    FileHandle handle_;
};

}  // namespace formatutil
