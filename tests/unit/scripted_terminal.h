// A terminal for in-process tests: keys come from a script, every frame shown is
// kept, beeps are counted. When the script runs out, SessionEnd ends the run.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal.h"
#include "data/aspect_table.h"
#include "data/data_file.h"
#include "data/file_store.h"
#include "notation/cp437.h"
#include "platform/host.h"

namespace aspects::testing {

inline constexpr int kScriptEnded = 99;

class ScriptedTerminal : public Terminal {
  public:
    std::deque<Key> keys;
    std::vector<Screen> frames;
    int beeps = 0;

    void show(const Screen& screen) override { frames.push_back(screen); }
    Key read_key() override {
        if (keys.empty())
            throw SessionEnd("script ended", kScriptEnded);
        Key key = keys.front();
        keys.pop_front();
        return key;
    }
    // The frames shown before each beep: the screen a beep goes with is its last.
    std::vector<std::size_t> frames_at_beeps;
    void beep() override {
        ++beeps;
        frames_at_beeps.push_back(frames.size());
    }

    // Each character of text as a key of its own (UTF-8 in, CP437 keys out).
    void type(std::string_view text) {
        for (char ch : utf8_to_cp437(text))
            keys.push_back(Key(1, ch));
    }
    // A line answer: its characters, then Enter.
    void answer(std::string_view text) {
        type(text);
        keys.push_back(Key(1, kEnter));
    }
    void press(const Key& key) { keys.push_back(key); }
    int repaints = 0;
    void repaint() override { ++repaints; }
};

// A console on a scripted terminal, with the platform's file store for saves.
struct TestConsole {
    ScriptedTerminal terminal;
    Console con;
    std::unique_ptr<FileStore> store = open_file_store();
    FileStore& files = *store;
    DataFile file{files};  // DATA1.SEQ through that store, as a load leaves it
    TestConsole() { con.terminal = &terminal; }
    const Screen& screen() const { return con.screen; }
    // Row r as UTF-8 with trailing spaces dropped.
    std::string row(int r) const {
        std::string text = cp437_to_utf8(row_text(con.screen, r));
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    std::string colours(int r) const { return row_colours(con.screen, r); }
};

// The map that the records of slots 1..last claim one after another on a free map;
// nothing when two of them overlap.
std::optional<std::string> map_of_records(const AspectTable& table, int last);

// A table with the given records listed in slots 1..n and their cells claimed.
AspectTable table_with(const std::vector<std::string>& records);

// A table listing the aspects (value, orb, type, name), each claimed in the map.
struct Aspect {
    double value;
    double orb;
    char type;
    std::string name;
};
AspectTable table_of(const std::vector<Aspect>& aspects);

// Runs f, expecting the script to run out inside it.
template <typename F>
void run_until_script_ends(F&& f) {
    try {
        f();
    } catch (const SessionEnd& closed) {
        if (closed.status != kScriptEnded)
            throw;
    }
}

}  // namespace aspects::testing
