/*
 * These tests check the directory sort, in which SortEntries reorders the records of entryTable in
 * place by one key. They check the names that result, the list-view calls the sort makes, and
 * whether the order matches reference::ExchangeSort record for record, byte for byte. The Sorting
 * fixture loads entryTable from a vector of DirEntry and copies it back out, so each case runs on
 * a freshly loaded table. Entry and the small setters build a record named for what it should
 * show, with one field changed. A separate test compares CompareTextNoCase with the reference fold
 * over every pair of single bytes.
 */
#include <cstring>
#include <functional>

#include "model/sorting.h"
#include "model/textcompare.h"
#include "tests/native/random_entries.h"
#include "tests/native/reference_sort.h"
#include "tests/native/test_support.h"

namespace {

class Sorting : public CleanProgram {
protected:
    // Copies each record into a newly allocated block while holding TableLock, and adds one list
    // item per record, so the list view and the table hold the same count.
    void Load(const std::vector<DirEntry>& entries) {
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(entries.size()) * kEntrySize, true);
        entryTable.entryCount = static_cast<int32_t>(entries.size());
        TableLock lock;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::memcpy(EntryAt(static_cast<int32_t>(i)), &entries[i], sizeof(DirEntry));
            ListAddItem(entryTable.entryList);
        }
    }
    // Copies the records out while holding TableLock. With no records it skips EntryAt(0).
    std::vector<DirEntry> Table() {
        std::vector<DirEntry> entries(static_cast<size_t>(entryTable.entryCount));
        TableLock lock;
        if (!entries.empty()) std::memcpy(entries.data(), EntryAt(0), entries.size() * sizeof(DirEntry));
        return entries;
    }
    // Frees the old table and list items before loading, then clears the recorded list calls, so a
    // test sees only the calls its own sort makes.
    void Reload(const std::vector<DirEntry>& entries) {
        ReleaseTable();
        ListReset(entryTable.entryList);
        Load(entries);
        list().calls.clear();
    }
};

// One record per call; the name tells the records apart after the sort.
DirEntry Entry(const char* name, std::function<void(DirEntry&)> set = {}) {
    // The record is zero-initialized, so every field left unset ties. strncpy copies one byte less
    // than the field, so the name always keeps a final NUL.
    DirEntry e{};
    std::strncpy(e.name, name, sizeof e.name - 1);
    if (set) set(e);
    return e;
}
auto Phone(const char* p) {
    return [p](DirEntry& e) { std::strcpy(e.phone, p); };
}
auto LastCall(const char* d) {
    return [d](DirEntry& e) { std::strcpy(e.lastCall, d); };
}
auto Calls(uint16_t n) {
    return [n](DirEntry& e) { e.totalCalls = n; };
}
auto Baud(uint8_t c) {
    return [c](DirEntry& e) { e.baudCode = c; };
}
auto Protocol(uint8_t c) {
    return [c](DirEntry& e) { e.protocolCode = c; };
}

std::vector<std::string> NamesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const DirEntry& e : entries) names.emplace_back(e.name);
    return names;
}

TEST_F(Sorting, EachKeyOrdersAsTheMenuSays) {
    // The equal-key cases (abc/ABC/Abc, and the three Baud(6) records) check that the sort is
    // stable. In the signed cases, baud 0x7F, 0, 0xFF, 0x80 falls as 127, 0, -1, -128, and
    // protocol codes rise from -128.
    struct Case {
        const char* what;
        int key;
        std::vector<DirEntry> entries;
        std::vector<std::string> sorted;
    } cases[] = {
        {"names ignore case", kSortByName, {Entry("gamma"), Entry("Beta"), Entry("alpha")}, {"alpha", "Beta", "gamma"}},
        {"equal names keep their order",
         kSortByName,
         {Entry("abc"), Entry("ABC"), Entry("Abc")},
         {"abc", "ABC", "Abc"}},
        {"accented capitals fold, the sign 0xD7 does not",
         kSortByName,
         {Entry("\xF7"), Entry("\xD7"), Entry("\xC9x"), Entry("\xE9X"), Entry("Z")},
         {"Z", "\xD7", "\xC9x", "\xE9X", "\xF7"}},
        {"a prefix sorts first", kSortByName, {Entry("ab"), Entry("a"), Entry("")}, {"", "a", "ab"}},
        {"shorter numbers first",
         kSortByPhone,
         {Entry("long", Phone("10000000000")), Entry("short", Phone("9999999"))},
         {"short", "long"}},
        {"numbers of one length ascending",
         kSortByPhone,
         {Entry("b", Phone("555-1212")), Entry("a", Phone("555-0000")), Entry("none", Phone(""))},
         {"none", "a", "b"}},
        {"newest call first, never called last",
         kSortByLastCall,
         {Entry("never", LastCall("")), Entry("older", LastCall("921231")), Entry("newer", LastCall("930115"))},
         {"newer", "older", "never"}},
        {"dates by their century: 00-69 are 20xx, 70-99 19xx",
         kSortByLastCall,
         {Entry("1999", LastCall("991231")), Entry("1985", LastCall("851010")), Entry("2025", LastCall("250101")),
          Entry("2000", LastCall("000115")), Entry("never", LastCall("")), Entry("1970", LastCall("700101")),
          Entry("2069", LastCall("691231"))},
         {"2069", "2025", "2000", "1999", "1985", "1970", "never"}},
        {"a date before a text of other characters",
         kSortByLastCall,
         {Entry("text", LastCall("Jan 93")), Entry("short", LastCall("9312")), Entry("date", LastCall("000101"))},
         {"date", "text", "short"}},
        {"total calls are unsigned",
         kSortByTotalCalls,
         {Entry("30000", Calls(30000)), Entry("0", Calls(0)), Entry("40000", Calls(40000)),
          Entry("65535", Calls(65535))},
         {"65535", "40000", "30000", "0"}},
        {"fastest rate first",
         kSortByBaudRate,
         {Entry("110", Baud(0)), Entry("115200", Baud(11)), Entry("2400", Baud(4))},
         {"115200", "2400", "110"}},
        {"baud codes are signed",
         kSortByBaudRate,
         {Entry("0x80", Baud(0x80)), Entry("0", Baud(0)), Entry("0x7F", Baud(0x7F)), Entry("0xFF", Baud(0xFF))},
         {"0x7F", "0", "0xFF", "0x80"}},
        {"protocol code order",
         kSortByProtocol,
         {Entry("Ymodem G Batch", Protocol(21)), Entry("ASCII", Protocol(9)), Entry("Zmodem", Protocol(8))},
         {"Zmodem", "ASCII", "Ymodem G Batch"}},
        {"protocol codes are signed",
         kSortByProtocol,
         {Entry("0", Protocol(0)), Entry("0xFF", Protocol(0xFF)), Entry("0x80", Protocol(0x80))},
         {"0x80", "0xFF", "0"}},
        {"equal keys keep their order",
         kSortByBaudRate,
         {Entry("first", Baud(6)), Entry("fast", Baud(9)), Entry("second", Baud(6)), Entry("third", Baud(6))},
         {"fast", "first", "second", "third"}},
        {"unknown key moves nothing", 300, {Entry("b"), Entry("a")}, {"b", "a"}},
        {"unknown key 307 moves nothing", 307, {Entry("b"), Entry("a")}, {"b", "a"}},
        {"one record", kSortByName, {Entry("only")}, {"only"}},
        {"no record", kSortByName, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reload(c.entries);
        // Every row is selected before the sort, so the test can see the sort clear the selection.
        ListSetSel(entryTable.entryList, true, -1);
        list().calls.clear();

        SortEntries(c.key);

        EXPECT_EQ(NamesOf(Table()), c.sorted);
        EXPECT_EQ(ListSelCount(entryTable.entryList), 0);
        // The sort makes exactly two list calls: it deselects every row and repaints. It adds and
        // removes no items.
        EXPECT_EQ(list().calls, (std::vector<std::string>{"setsel 0 -1", "invalidate"}));
        EXPECT_TRUE(fake::StatusPaints().empty()) << "the count does not change";
        EXPECT_EQ(entryTable.currentEntry, nullptr);
    }
}

// The fixture starts with no table, so a zero entryBlock and no list calls show that SortEntries
// returns before touching anything.
TEST_F(Sorting, WithoutADirectoryNothingHappens) {
    SortEntries(kSortByName);
    EXPECT_TRUE(list().calls.empty());
    EXPECT_EQ(entryTable.entryBlock, 0u);
}

TEST_F(Sorting, TextsEndAtTheirFieldWhenTheNulIsMissing) {
    // Records pasted from another program need not hold a NUL in every field;
    // the bytes of the next field must not decide the order.
    DirEntry first{}, second{};
    // options marks which record was loaded first, and it lies outside every compared field.
    first.options = 1;
    // Both names fill their whole field with no NUL, and the phones that follow them differ. A
    // compare that ran on into the phone would find "2" > "1" and swap the records, so first must
    // stay first.
    std::memset(first.name, 'a', sizeof first.name);
    std::memset(second.name, 'a', sizeof second.name);
    std::strcpy(first.phone, "2");
    std::strcpy(second.phone, "1");
    Reload({first, second});
    SortEntries(kSortByName);
    EXPECT_EQ(Table()[0].options, 1) << "names equal over their whole field";

    // The same check is made one field later: the phones fill their field, and the passwords read
    // next differ.
    std::memset(first.phone, '5', sizeof first.phone);
    std::memset(second.phone, '5', sizeof second.phone);
    std::strcpy(first.password, "2");
    std::strcpy(second.password, "1");
    Reload({first, second});
    SortEntries(kSortByPhone);
    EXPECT_EQ(Table()[0].options, 1) << "phones equal over their whole field";
}

TEST(TextCompare, AgreesWithTheFoldOnEveryPairOfBytes) {
    // Byte 0 is skipped because it would end the text at once. Only the signs of the two results
    // are compared, since their sizes may differ.
    for (int x = 1; x < 256; ++x) {
        for (int y = 1; y < 256; ++y) {
            char a[2] = {static_cast<char>(x), 0}, b[2] = {static_cast<char>(y), 0};
            int expected = reference::CompareNoCase(a, b, 2);
            int got = CompareTextNoCase(a, b);
            ASSERT_EQ(got < 0, expected < 0) << x << " " << y;
            ASSERT_EQ(got == 0, expected == 0) << x << " " << y;
        }
    }
}

// The sort gives exactly the order of the plain exchange sort, records that
// compare equal included, on tables full of ties and odd codes.
TEST_F(Sorting, SameOrderAsTheExchangeSort) {
    // 0 and 999 are not sort keys, so both sorts must leave the table as it was.
    const int keys[] = {kSortByName, kSortByPhone, kSortByLastCall, kSortByTotalCalls, kSortByBaudRate, kSortByProtocol,
                        0,           999};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Every sixth seed uses seed % 4 records, from 0 to 3, for the edge sizes. The others use
        // (seed * 37) % 400, so seed 5 gives 185 records and seed 6 gives 2.
        int32_t count = static_cast<int32_t>(seed % 6 == 0 ? seed % 4 : (seed * 37) % 400);
        std::vector<DirEntry> entries = RandomEntries(seed, count);
        for (int key : keys) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", key " << key << ", " << count << " records");
            std::vector<DirEntry> expected = entries;
            reference::ExchangeSort(expected.data(), count, key);
            Reload(entries);
            SortEntries(key);
            std::vector<DirEntry> got = Table();
            ASSERT_EQ(got.size(), expected.size());
            // memcmp compares whole records byte for byte, so records that tie on the key must
            // keep the same order in both sorts.
            ASSERT_TRUE(got.empty() || std::memcmp(got.data(), expected.data(), got.size() * sizeof(DirEntry)) == 0);
        }
    }
}

// Without memory for its work list the sort still completes, in place, in the
// same order.
TEST_F(Sorting, SameOrderWhenItsWorkMemoryIsRefused) {
    std::vector<DirEntry> entries = RandomEntries(7, 300);
    for (int key : {kSortByName, kSortByPhone, kSortByLastCall, kSortByTotalCalls, kSortByBaudRate, kSortByProtocol}) {
        SCOPED_TRACE(key);
        std::vector<DirEntry> expected = entries;
        reference::ExchangeSort(expected.data(), 300, key);
        Reload(entries);
        // The failure is armed only around SortEntries, so the MemAlloc in Reload is not refused.
        fake::FailAllocation(1);
        SortEntries(key);
        fake::FailAllocation(0);
        std::vector<DirEntry> got = Table();
        ASSERT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(DirEntry)), 0);
        EXPECT_TRUE(fake::Messages().empty());
    }
}

}  // namespace
