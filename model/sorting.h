// The six Sort commands.
#pragma once

#include <cstdint>
#include <vector>

#include "model/direntry.h"

// Sort command numbers, which are also the sort keys.
constexpr int kSortByName = 301;
constexpr int kSortByPhone = 302;
constexpr int kSortByLastCall = 303;
constexpr int kSortByTotalCalls = 304;
constexpr int kSortByBaudRate = 305;
constexpr int kSortByProtocol = 306;

// Sorts the entry table by `key` as the Sort menu does: a stable order, the
// wait cursor shown, the selection cleared.
void SortEntries(int key);

// The same order on records outside the table: in place, or as the indices of
// the records in their sorted order (the records themselves untouched).  An
// unknown key leaves the order as it is.
void SortRecords(DirEntry* records, uint32_t count, int key);
std::vector<uint32_t> SortOrder(const DirEntry* records, uint32_t count, int key);
