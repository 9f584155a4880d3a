// The key rules that every terminal shares: what a typed character gives, and the PC
// codes of the cursor, editing and function keys with each modifier.
#include "console/pc_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace aspects::testing {
namespace {

std::string shown(const Key& key) {
    std::string text;
    for (char c : key)
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return text.empty() ? "none" : text;
}

TEST(PcKeys, TypedCharactersGiveTheirKey) {
    struct Case {
        char32_t ch;
        std::string expected;
    };
    for (const Case& c : {Case{U'\r', "13"},
                          {U'\n', "13"},
                          {8, "8"},
                          {127, "8"},
                          {12, "0 255"},  // Ctrl-L: the repaint, no key of a screen
                          {9, "9"},
                          {1, "1"},
                          {27, "27"},
                          {U'a', "97"},
                          {U'~', "126"},
                          {U'\u00E9', "130"},   // é
                          {U'\u2554', "201"},   // ╔
                          {U'\u00A0', "255"},   // no-break space
                          {U'\u266A', "none"},  // the glyph of 13 would act as Enter
                          {U'\u2190', "none"},  // the glyph of 27 would act as Esc
                          {U'\u2302', "none"},  // the glyph of 127
                          {U'\u20AC', "none"},
                          {U'\U0001F600', "none"}})
        EXPECT_EQ(shown(character_key(c.ch)), c.expected) << static_cast<unsigned>(c.ch);
}

TEST(PcKeys, ModifiersTakeAltBeforeCtrlBeforeShift) {
    struct Case {
        ScanCodes codes;
        bool shift, ctrl, alt;
        std::string expected;
    };
    for (const Case& c : {Case{kLeft, false, false, false, "0 75"},
                          {kLeft, true, false, false, "0 75"},
                          {kLeft, false, true, false, "0 115"},
                          {kLeft, false, false, true, "0 155"},
                          {kLeft, true, true, true, "0 155"},
                          {kRight, true, true, false, "0 116"},
                          {kPageUp, false, true, false, "0 132"},
                          {kInsert, false, false, true, "0 162"},
                          {function_key(1), true, false, false, "0 84"},
                          {function_key(10), false, true, false, "0 103"},
                          {function_key(10), false, false, true, "0 113"},
                          {function_key(11), false, false, false, "0 133"},
                          {function_key(12), true, true, false, "0 138"}})
        EXPECT_EQ(shown(modified_key(c.codes, c.shift, c.ctrl, c.alt)), c.expected) << c.expected;
}

}  // namespace
}  // namespace aspects::testing
