// Set-up shared by the tests of the directory formats: a private folder for
// the files of one test, byte helpers to build files by hand, and records.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/dos/formats.h"
#include "tests/native/test_support.h"

using Bytes = std::vector<uint8_t>;

// `text` followed by NULs up to `width` bytes (the text must fit).
inline Bytes Field(const std::string& text, size_t width) {
    Bytes b(text.begin(), text.end());
    b.resize(width, 0);
    return b;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes U16(uint16_t v) { return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)}; }

template <size_t N>
void SetText(char (&dst)[N], const std::string& text) {
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

// A zero-filled record with the given texts.
inline DirEntry Record(const std::string& name, const std::string& phone = "", const std::string& script = "",
                       const std::string& password = "") {
    DirEntry e{};
    SetText(e.name, name);
    SetText(e.phone, phone);
    SetText(e.script, script);
    SetText(e.password, password);
    return e;
}

class FormatTest : public CleanProgram {
protected:
    void SetUp() override {
        CleanProgram::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "dmtest-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        CleanProgram::TearDown();
    }

    std::string PathOf(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names of the files in this test's folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& f : std::filesystem::directory_iterator(dir_)) names.push_back(f.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static void Use(const std::string& path) {
        ASSERT_LT(path.size(), sizeof fileName);
        std::strcpy(fileName, path.c_str());
    }

    // Writes `bytes` to a file and reads it with `reader`.
    void Load(void (*reader)(WindowRef), const Bytes& bytes) {
        std::string path = PathOf("in.dat");
        WriteBytes(path, bytes);
        Use(path);
        reader(nullptr);
    }

    // Writes the table with `writer` and returns the file.
    Bytes Save(void (*writer)(WindowRef)) {
        std::string path = PathOf("out.dat");
        Use(path);
        writer(nullptr);
        return ReadBytes(path);
    }

    // A loaded table holding exactly these records.
    void SetTable(const std::vector<DirEntry>& records) {
        ReleaseTable();
        ListReset(entryTable.entryList);
        entryTable.entryBlock = MemAlloc(static_cast<uint32_t>(records.size()) * kEntrySize, true);
        TableLock lock;
        for (size_t i = 0; i < records.size(); ++i) {
            *EntryAt(static_cast<int32_t>(i)) = records[i];
            ListAddItem(entryTable.entryList);
        }
        entryTable.entryCount = static_cast<int32_t>(records.size());
    }

    std::vector<DirEntry> Table() {
        std::vector<DirEntry> out;
        if (!entryTable.entryBlock) return out;
        TableLock lock;
        for (int32_t i = 0; i < entryTable.entryCount; ++i) out.push_back(*EntryAt(i));
        return out;
    }

    // Reads the table back through a file of this format: write, empty, read.
    std::vector<DirEntry> RoundTrip(void (*writer)(WindowRef), void (*reader)(WindowRef)) {
        Bytes file = Save(writer);
        ListReset(entryTable.entryList);
        ReleaseTable();
        Load(reader, file);
        return Table();
    }

    // The single message shown, or "" and a failure when there is not exactly one.
    std::string OnlyMessage() {
        const auto& m = fake::Messages();
        EXPECT_EQ(m.size(), 1u);
        return m.size() == 1 ? m[0].caption + ": " + m[0].text : "";
    }

    void ExpectEmptyTable() {
        EXPECT_EQ(entryTable.entryBlock, 0u);
        EXPECT_EQ(entryTable.entryCount, 0);
        EXPECT_EQ(entryTable.currentEntry, nullptr);
        EXPECT_EQ(list().count, 0);
        EXPECT_TRUE(list().redraw);
    }

    std::string dir_;
};
