// Console key events as the PC key texts the program reads: the table of what Wine
// and Windows send for each kind of key.
#include "platform/windows/keys_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aspects::testing {
namespace {

// These are the bits of the control key state in a Win32 key event, written out because this test
// does not include windows.h.
constexpr std::uint32_t kLeftAlt = 0x02;
constexpr std::uint32_t kRightAlt = 0x01;
constexpr std::uint32_t kLeftCtrl = 0x08;
constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kEnhanced = 0x100;

// Writes a key as the decimal values of its bytes, so that a failing row can be read: Up, a zero
// byte and then its scan code, shows as "0 72". The two kinds that carry no text show as words,
// which no row of figures can be mistaken for.
std::string shown(const ConsoleKey& key) {
    switch (key.kind) {
        case ConsoleKey::Kind::None:
            return "none";
        case ConsoleKey::Kind::Untypable:
            return "untypable";
        case ConsoleKey::Kind::Key:
            break;
    }
    std::string text;
    for (char c : key.key)
        text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return text;
}

// The order of the checks matters as much as the codes. A character typed with left Ctrl and right
// Alt together is AltGr's and is taken as text, while either Alt alone makes an Alt code even when
// the event brings a character. Esc and the Alt letters must come out the same with or without
// their character, and a release counts only when it is Alt's and carries one.
TEST(ConsoleKeys, EventsBecomePcKeyTexts) {
    struct Case {
        const char* what;
        // In the rows below an event is given as pressed or released, virtual key code, scan code,
        // UTF-16 character and control key state; the repeat count is left at its default.
        ConsoleKeyEvent event;
        std::string expected;
    };
    // Where the expected codes come from: a plain cursor or function key gives its scan code, and
    // modifiers shift it. For F1, scan code 59, Shift adds 25, Ctrl 35 and Alt 45, giving 84, 94
    // and 104; F11 and F12 do not follow this and have codes of their own. Alt adds 80 to the
    // cursor and editing keys, so Up goes from 72 to 152, and 118 to the digits of the top row, so
    // 1 goes from 2 to 120. Ctrl with a cursor key follows no single offset, so those codes need a
    // table.
    const std::vector<Case> cases = {
        {"letter", {true, 'A', 30, u'a', 0}, "97"},
        {"capital with Shift", {true, 'A', 30, u'A', kShift}, "65"},
        {"digit", {true, '1', 2, u'1', 0}, "49"},
        {"release", {false, 'A', 30, u'a', 0}, "none"},
        {"Enter", {true, 0x0D, 28, u'\r', 0}, "13"},
        {"keypad Enter as Wine sends it", {true, 0x0D, 28, u'\n', kLeftCtrl | kEnhanced}, "13"},
        {"Backspace", {true, 0x08, 14, u'\b', 0}, "8"},
        {"Ctrl-Backspace", {true, 0x08, 14, 127, kLeftCtrl}, "8"},
        {"Tab", {true, 0x09, 15, u'\t', 0}, "9"},
        {"Ctrl-A", {true, 'A', 30, 1, kLeftCtrl}, "1"},
        {"Esc with its character", {true, 0x1B, 1, 27, 0}, "27"},
        {"Esc as Wine sends it", {true, 0x1B, 1, 0, 0}, "27"},
        {"Up", {true, 0x26, 72, 0, kEnhanced}, "0 72"},
        {"Down", {true, 0x28, 80, 0, kEnhanced}, "0 80"},
        {"Left", {true, 0x25, 75, 0, kEnhanced}, "0 75"},
        {"Right", {true, 0x27, 77, 0, kEnhanced}, "0 77"},
        {"Home", {true, 0x24, 71, 0, kEnhanced}, "0 71"},
        {"End", {true, 0x23, 79, 0, kEnhanced}, "0 79"},
        {"Delete", {true, 0x2E, 83, 0, kEnhanced}, "0 83"},
        {"F1", {true, 0x70, 59, 0, 0}, "0 59"},
        {"F10", {true, 0x79, 68, 0, 0}, "0 68"},
        {"a key of no scan code", {true, 0, 0, 0, 0}, "none"},
        {"Alt-E with its character", {true, 'E', 18, u'e', kLeftAlt}, "0 18"},
        {"Alt-E without one", {true, 'E', 18, 0, kLeftAlt}, "0 18"},
        {"right Alt-X", {true, 'X', 45, u'x', kRightAlt}, "0 45"},
        {"Alt-1", {true, '1', 2, u'1', kLeftAlt}, "0 120"},
        {"Alt-0", {true, '0', 11, u'0', kLeftAlt}, "0 129"},
        {"Alt with a sign", {true, 0xBD, 12, u'-', kLeftAlt}, "none"},
        {"AltGr typing @", {true, 'Q', 16, u'@', kLeftCtrl | kRightAlt}, "64"},
        {"Shift alone", {true, 0x10, 42, 0, kShift}, "none"},
        {"Ctrl alone", {true, 0x11, 29, 0, kLeftCtrl}, "none"},
        {"Alt alone", {true, 0x12, 56, 0, kLeftAlt}, "none"},
        {"Caps Lock", {true, 0x14, 58, 0, 0}, "none"},
        {"left Shift by its own code", {true, 0xA0, 42, 0, kShift}, "none"},
        {"degree sign", {true, 0xDE, 40, u'\u00B0', 0}, "248"},
        {"A umlaut", {true, 0xDE, 40, u'\u00C4', kShift}, "142"},
        {"a character code page 437 lacks",
         {true, 0x45, 18, u'\u20AC', kLeftCtrl | kRightAlt},
         "untypable"},
        {"the note glyph of Enter's position", {true, 0, 0, u'\u266A', 0}, "untypable"},
        {"half of a surrogate pair", {true, 0, 0, char16_t{0xD83D}, 0}, "untypable"},
        // Modified cursor, editing and function keys: the PC codes, as on POSIX.
        {"Ctrl-Left", {true, 0x25, 75, 0, kLeftCtrl | kEnhanced}, "0 115"},
        {"Ctrl-Right", {true, 0x27, 77, 0, kLeftCtrl | kEnhanced}, "0 116"},
        {"Ctrl-Home", {true, 0x24, 71, 0, kLeftCtrl | kEnhanced}, "0 119"},
        {"Ctrl-End", {true, 0x23, 79, 0, kLeftCtrl | kEnhanced}, "0 117"},
        {"Ctrl-Page Up", {true, 0x21, 73, 0, kLeftCtrl | kEnhanced}, "0 132"},
        {"Ctrl-Page Down", {true, 0x22, 81, 0, kLeftCtrl | kEnhanced}, "0 118"},
        {"Ctrl-Up", {true, 0x26, 72, 0, kLeftCtrl | kEnhanced}, "0 141"},
        {"Alt-Up", {true, 0x26, 72, 0, kLeftAlt | kEnhanced}, "0 152"},
        {"Alt-Delete", {true, 0x2E, 83, 0, kLeftAlt | kEnhanced}, "0 163"},
        {"Shift-Left gives Left", {true, 0x25, 75, 0, kShift | kEnhanced}, "0 75"},
        {"Ctrl-Alt-Left takes Alt", {true, 0x25, 75, 0, kLeftCtrl | kLeftAlt | kEnhanced}, "0 155"},
        {"Shift-F1", {true, 0x70, 59, 0, kShift}, "0 84"},
        {"Ctrl-F1", {true, 0x70, 59, 0, kLeftCtrl}, "0 94"},
        {"Alt-F1", {true, 0x70, 59, 0, kLeftAlt}, "0 104"},
        {"F11", {true, 0x7A, 87, 0, 0}, "0 133"},
        {"Shift-F12", {true, 0x7B, 88, 0, kShift}, "0 136"},
        {"Alt-F12", {true, 0x7B, 88, 0, kLeftAlt}, "0 140"},
        {"keypad Left with Num Lock off", {true, 0x25, 75, 0, 0}, "0 75"},
        {"Ctrl with keypad Left", {true, 0x25, 75, 0, kLeftCtrl}, "0 115"},
        {"Shift-Tab", {true, 0x09, 15, u'\t', kShift}, "0 15"},
        // Alt and keypad digits: nothing until Alt is released with the character.
        {"Alt with keypad 2, Num Lock on", {true, 0x62, 80, 0, kLeftAlt}, "none"},
        {"Alt with keypad 2, Num Lock off", {true, 0x28, 80, 0, kLeftAlt}, "none"},
        {"Alt with keypad 5, Num Lock off", {true, 0x0C, 76, 0, kLeftAlt}, "none"},
        {"Alt with keypad 0, Num Lock off", {true, 0x2D, 82, 0, kLeftAlt}, "none"},
        {"Alt with keypad 9, Num Lock off", {true, 0x21, 73, 0, kLeftAlt}, "none"},
        {"Alt with keypad 0, Num Lock on", {true, 0x60, 82, 0, kLeftAlt}, "none"},
        {"Alt with keypad 9, Num Lock on", {true, 0x69, 73, 0, kLeftAlt}, "none"},
        {"Alt with keypad Delete, no digit", {true, 0x2E, 83, 0, kLeftAlt}, "0 163"},
        {"Alt-Insert of its own", {true, 0x2D, 82, 0, kLeftAlt | kEnhanced}, "0 162"},
        {"Alt-Page Up of its own", {true, 0x21, 73, 0, kLeftAlt | kEnhanced}, "0 153"},
        {"Insert", {true, 0x2D, 82, 0, kEnhanced}, "0 82"},
        {"Page Down", {true, 0x22, 81, 0, kEnhanced}, "0 81"},
        {"F12", {true, 0x7B, 88, 0, 0}, "0 134"},
        {"right Alt alone by its own code", {true, 0xA5, 56, 0, kRightAlt | kEnhanced}, "none"},
        {"Alt-Z without a character", {true, 'Z', 44, 0, kLeftAlt}, "0 44"},
        {"Alt-A without a character", {true, 'A', 30, 0, kLeftAlt}, "0 30"},
        {"Alt-0 without a character", {true, '0', 11, 0, kLeftAlt}, "0 129"},
        {"Alt-9 without a character", {true, '9', 10, 0, kLeftAlt}, "0 128"},
        {"Alt released with an a umlaut", {false, 0x12, 56, u'\u00E4', 0}, "132"},
        {"Alt released with a degree sign", {false, 0x12, 56, u'\u00B0', kLeftAlt}, "248"},
        {"Alt released after Alt-E", {false, 0x12, 56, 0, 0}, "none"},
        {"Alt released with a character CP437 lacks", {false, 0x12, 56, u'\u20AC', 0}, "untypable"},
        {"another key released with a character", {false, 'A', 30, u'a', 0}, "none"},
    };
    // With Alt held, the enhanced bit alone tells some keys apart: scan code 82 with it is the
    // separate Insert key and gives 162, without it the keypad's 0, which must give nothing
    // because it is part of a character being typed by number. The keypad's Delete stands for no
    // digit and so still gives 163. Without Alt the bit makes no difference to Left: both keys
    // give 75.
    for (const Case& c : cases)
        EXPECT_EQ(shown(console_key(c.event)), c.expected) << c.what;
}

// A key held down comes as often as its count; a character that code page 437 lacks
// comes as the untypable key, for the line entry to beep for its burst.
TEST(ConsoleKeys, KeysOfEventsInOrderAsOftenAsTheirCount) {
    // The count is set apart from the braces. The other events keep the default, which has to mean
    // one press, as the single "a" expected below shows.
    ConsoleKeyEvent held{true, 0x26, 72, 0, kEnhanced};
    held.repeat = 3;
    // The euro sign has no place in code page 437, so there is no byte to pass on for it.
    const ConsoleKeyEvent euro{true, 0, 0, u'\u20AC', 0};
    // Repeats of one event stay together, ahead of the next event's key. The two euro events give
    // two untypable keys: they are not merged here, so whoever reads the keys must treat a run of
    // them as one burst.
    EXPECT_EQ(keys_of_events({held, {true, 'A', 30, u'a', 0}, euro, euro}),
              (std::vector<Key>{scan_key(72), scan_key(72), scan_key(72), "a", kUntypableKey,
                                kUntypableKey}));
}

}  // namespace
}  // namespace aspects::testing
