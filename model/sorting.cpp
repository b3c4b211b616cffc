#include "model/sorting.h"

#include <algorithm>
#include <cstring>

#include "model/entrytable.h"
#include "model/messages.h"
#include "model/textcompare.h"

namespace {

// One record as the sort sees it: its address, and the length of the text the
// key measures, taken once rather than at every comparison.
struct SortItem {
    const DirEntry* entry;
    uint32_t length;
};

template <int Key>
uint32_t KeyLength(const DirEntry& e) {
    if constexpr (Key == kSortByPhone) return static_cast<uint32_t>(TextLength(e.phone, sizeof e.phone));
    if constexpr (Key == kSortByLastCall) return static_cast<uint32_t>(TextLength(e.lastCall, sizeof e.lastCall));
    return 0;
}

// The tests of the Sort menu: true when record a, which stands before b, must
// come after it.  A pair is out of order only strictly, so records that compare
// equal keep their relative order.
template <int Key>
bool OutOfOrder(const SortItem& ia, const SortItem& ib) {
    const DirEntry& a = *ia.entry;
    const DirEntry& b = *ib.entry;
    if constexpr (Key == kSortByName) {
        return CompareTextNoCase(a.name, b.name, sizeof a.name) > 0;
    } else if constexpr (Key == kSortByPhone) {
        // Shorter numbers first: a local number before a long-distance one.
        return ia.length > ib.length ||
               (ia.length == ib.length && CompareTextNoCase(a.phone, b.phone, sizeof a.phone) > 0);
    } else if constexpr (Key == kSortByLastCall) {
        // Longer texts first puts every dated entry before the never-called
        // ones; YYMMDD texts of equal length then run newest first.
        return ia.length < ib.length ||
               (ia.length == ib.length && CompareTextNoCase(a.lastCall, b.lastCall, sizeof a.lastCall) < 0);
    } else if constexpr (Key == kSortByTotalCalls) {
        return a.totalCalls < b.totalCalls;
    } else if constexpr (Key == kSortByBaudRate) {
        return static_cast<int8_t>(a.baudCode) < static_cast<int8_t>(b.baudCode);
    } else {
        static_assert(Key == kSortByProtocol);
        return static_cast<int8_t>(a.protocolCode) > static_cast<int8_t>(b.protocolCode);
    }
}

// Puts every record where `order` says: order[k] is the record that belongs at
// slot k.  Each cycle of the permutation is walked once with one record held
// aside, so every record is copied once and no second table is needed.
void Permute(DirEntry* records, SortItem* order, uint32_t count) {
    for (uint32_t start = 0; start < count; ++start) {
        if (order[start].entry == records + start) continue;
        DirEntry held;
        std::memcpy(&held, records + start, sizeof held);
        uint32_t slot = start;
        for (;;) {
            uint32_t from = static_cast<uint32_t>(order[slot].entry - records);
            order[slot].entry = records + slot;  // this slot is final
            if (from == start) {
                std::memcpy(records + slot, &held, sizeof held);
                break;
            }
            std::memcpy(records + slot, records + from, sizeof held);
            slot = from;
        }
    }
}

// A stable sort whose "x before y" is "y, standing before x, would be out of
// order" gives exactly the order that exchanging adjacent out-of-order pairs
// until none is left gives, at n log n instead of n squared.  It sorts small
// items rather than records, so each 128-byte record moves once.
template <int Key>
bool SortTable(DirEntry* records, uint32_t count) {
    if (count < 2) return true;
    if (count > UINT32_MAX / sizeof(SortItem)) return false;
    MemHandle itemBlock = MemAlloc(count * static_cast<uint32_t>(sizeof(SortItem)), false);
    auto* items = static_cast<SortItem*>(MemLock(itemBlock));
    if (!items) {
        MemFree(itemBlock);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) items[i] = {records + i, KeyLength<Key>(records[i])};
    std::stable_sort(items, items + count, [](const SortItem& x, const SortItem& y) { return OutOfOrder<Key>(y, x); });
    Permute(records, items, count);
    MemUnlock(itemBlock);
    MemFree(itemBlock);
    return true;
}

// Without memory for the items the records are sorted where they lie: slower,
// as whole records move at every step, but the same order.
template <int Key>
void Sort(DirEntry* records, uint32_t count) {
    if (SortTable<Key>(records, count)) return;
    std::stable_sort(records, records + count, [](const DirEntry& x, const DirEntry& y) {
        return OutOfOrder<Key>(SortItem{&y, KeyLength<Key>(y)}, SortItem{&x, KeyLength<Key>(x)});
    });
}

}  // namespace

void SortRecords(DirEntry* records, uint32_t count, int key) {
    switch (key) {
    case kSortByName: Sort<kSortByName>(records, count); break;
    case kSortByPhone: Sort<kSortByPhone>(records, count); break;
    case kSortByLastCall: Sort<kSortByLastCall>(records, count); break;
    case kSortByTotalCalls: Sort<kSortByTotalCalls>(records, count); break;
    case kSortByBaudRate: Sort<kSortByBaudRate>(records, count); break;
    case kSortByProtocol: Sort<kSortByProtocol>(records, count); break;
    default: break;  // no pair is out of order under an unknown key: nothing moves
    }
}

std::vector<uint32_t> SortOrder(const DirEntry* records, uint32_t count, int key) {
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    auto by = [&]<int Key>() {
        std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
            return OutOfOrder<Key>(SortItem{records + y, KeyLength<Key>(records[y])},
                                   SortItem{records + x, KeyLength<Key>(records[x])});
        });
    };
    switch (key) {
    case kSortByName: by.template operator()<kSortByName>(); break;
    case kSortByPhone: by.template operator()<kSortByPhone>(); break;
    case kSortByLastCall: by.template operator()<kSortByLastCall>(); break;
    case kSortByTotalCalls: by.template operator()<kSortByTotalCalls>(); break;
    case kSortByBaudRate: by.template operator()<kSortByBaudRate>(); break;
    case kSortByProtocol: by.template operator()<kSortByProtocol>(); break;
    default: break;
    }
    return order;
}

void SortEntries(int key) {
    if (!entryTable.entryBlock) return;
    WaitCursor wait;
    LockTable();
    uint32_t count = static_cast<uint32_t>(std::max<int32_t>(entryTable.entryCount, 0));
    SortRecords(EntryAt(0), count, key);
    wait.Restore();
    UnlockTable();
    if (entryTable.entryList) {
        ListSetSel(entryTable.entryList, false, -1);
        ListInvalidate(entryTable.entryList);
    }
}
