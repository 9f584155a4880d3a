// Tables, texts and a store that the DATA1.SEQ tests share: the initial and a busy
// table, the comparison of every field a read may touch, nine pass-through lines, and
// files kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/aspect_table.h"
#include "data/file_store.h"

namespace aspects::testing {

inline AspectTable initial_table() {
    AspectTable table;
    init_table(table);
    return table;
}

// Compares every field that reading or a failed load may touch.
inline void expect_same_table(const AspectTable& actual, const AspectTable& expected) {
    EXPECT_EQ(actual.count, expected.count);
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(actual.slots[slot], expected.slots[slot]) << "slot " << slot;
    EXPECT_EQ(actual.map, expected.map);
    for (int line = 0; line < kPassThroughLines; ++line)
        EXPECT_EQ(actual.pass_through[line], expected.pass_through[line]) << "line " << line + 1;
    EXPECT_EQ(actual.after_pass_through, expected.after_pass_through);
    EXPECT_EQ(actual.saved, expected.saved);
    EXPECT_EQ(actual.drive, expected.drive);
}

// A table unlike the initial one, so that a refused read visibly leaves it alone.
inline AspectTable busy_table() {
    AspectTable table = initial_table();
    table.count = 2;
    table.slots[1] = "7.0000490.000SQR";
    table.slots[2] = "2.0000430.000SSX";
    table.slots[5] = "KEEP ME";
    table.map = "0*11+";
    for (int line = 0; line < kPassThroughLines; ++line)
        table.pass_through[line] = "OLD " + std::to_string(line + 1);
    table.drive = "B";
    return table;
}

// Nine pass-through lines, each followed by eol.
inline std::string nine_lines(const std::string& eol) {
    std::string text;
    for (int line = 1; line <= kPassThroughLines; ++line)
        text += "P" + std::to_string(line) + eol;
    return text;
}

// Files in memory, by path, with what identifies each: two paths of one identity are
// two names of one file, as a file system that does not tell case apart has them.
// data_path gives `found` whatever the drive, as a lookup unfinished for the reason
// `unfinished` where that is not empty. The save's lock is given as `lock` says, and
// every call is noted in `calls`, so that a test sees what the lock covers.
struct MemoryStore : FileStore {
    struct File {
        std::string text;
        std::string identity;
    };
    std::map<std::string, File> files;
    std::string found;
    std::string unfinished;
    // Where each path leads, present or not (FileRead's place and leads_to); none where
    // not given.
    struct Place {
        std::string place;
        std::string leads_to;
    };
    std::map<std::string, Place> places;
    std::map<std::string, std::string> replaced;  // path: the bytes written
    SaveLock lock{SaveLock::Status::Held, {}};
    std::vector<std::string> calls;  // "lock PATH", "read PATH", "replace PATH", "unlock"

    DataLookup data_path(std::string_view) override { return {found, unfinished}; }
    DataLookup data_path_at(const std::string&) override { return {found, unfinished}; }
    FileRead read(const std::string& path) override {
        calls.push_back("read " + path);
        const auto file = files.find(path);
        FileRead read{FileRead::Status::Missing, {}, "No such file or directory", {}};
        if (file != files.end())
            read = {FileRead::Status::Read, file->second.text, {}, file->second.identity};
        if (const auto place = places.find(path); place != places.end()) {
            read.place = place->second.place;
            read.leads_to = place->second.leads_to;
        }
        return read;
    }
    FileWrite replace(const std::string& path, std::string_view bytes) override {
        calls.push_back("replace " + path);
        replaced[path] = std::string(bytes);
        // Every name of the file sees the new bytes.
        const std::string identity = files.count(path) ? files[path].identity : path;
        files[path] = {std::string(bytes), identity};
        for (auto& [name, file] : files)
            if (file.identity == identity)
                file.text = std::string(bytes);
        return {FileWrite::Status::Written, {}};
    }
    SaveLock lock_for_save(const std::string& path) override {
        calls.push_back("lock " + path);
        return lock;
    }
    void unlock_save() override { calls.push_back("unlock"); }
};

}  // namespace aspects::testing
