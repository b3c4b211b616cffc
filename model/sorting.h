// The six Sort commands.
#pragma once

#include <cstdint>

// Sort command numbers, which are also the sort keys.
constexpr int kSortByName = 301;
constexpr int kSortByPhone = 302;
constexpr int kSortByLastCall = 303;
constexpr int kSortByTotalCalls = 304;
constexpr int kSortByBaudRate = 305;
constexpr int kSortByProtocol = 306;

void SortEntries(int key);
