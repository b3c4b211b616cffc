#include "formats/dos/formatutil.h"

#include "resources/stringids.h"

namespace formatutil {

bool IsBlankSlot(const uint8_t* slot) {
    for (int i = 0; i < 24; ++i)
        if (slot[i] != ' ') return false;
    return slot[24] == 0;
}

DirectoryRead ParseSlots(std::string_view bytes, const SlotFormat& format) {
    DirectoryRead r;
    if (bytes.size() != format.FileSize()) {
        r.error = IDS_WRONG_SIZE;
        return r;
    }
    const auto* slots = reinterpret_cast<const uint8_t*>(bytes.data()) + format.headerSize;
    size_t count = 0;
    for (uint32_t k = 0; k < format.slotCount; ++k) count += !IsBlankSlot(slots + k * format.slotSize);
    r.records.resize(count);  // zero-filled, as the design's block is
    DirEntry* record = r.records.data();
    for (uint32_t k = 0; k < format.slotCount; ++k) {
        const uint8_t* slot = slots + k * format.slotSize;
        if (!IsBlankSlot(slot)) format.fillRecord(*record++, slot);
    }
    return r;
}

DirectoryWrite BuildSlots(std::span<const DirEntry> records, const SlotFormat& format) {
    DirectoryWrite w;
    // Only the first byte of each header field matters (NUL); the rest is zero
    // too, so the same table always gives the same file.
    w.bytes.assign(format.FileSize(), '\0');
    auto* slot = reinterpret_cast<uint8_t*>(w.bytes.data()) + format.headerSize;
    size_t written = records.size() < format.slotCount ? records.size() : format.slotCount;
    w.dropped = records.size() - written;
    for (size_t i = 0; i < written; ++i, slot += format.slotSize) format.buildSlot(slot, records[i]);
    for (size_t k = written; k < format.slotCount; ++k, slot += format.slotSize) format.buildFiller(slot);
    return w;
}

}  // namespace formatutil
