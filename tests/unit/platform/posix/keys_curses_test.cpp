// ncurses' key codes as PC keys, on the installed terminal descriptions: a modified
// key that ncurses decodes gives the PC key that the sequence decoder gives for the
// same bytes, and the keypad and mouse sequences are left to the decoder.
#include "platform/posix/keys_curses.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace aspects {
namespace {

// A curses screen of the named terminal type on /dev/null, keypad on.
class NullScreen {
  public:
    explicit NullScreen(const char* term)
        : out_(std::fopen("/dev/null", "w")), in_(std::fopen("/dev/null", "r")) {
        if (out_ != nullptr && in_ != nullptr)
            screen_ = newterm(term, out_, in_);
        if (screen_ != nullptr)
            keypad(stdscr, TRUE);
    }
    ~NullScreen() {
        if (screen_ != nullptr) {
            endwin();
            delscreen(screen_);
        }
        if (out_ != nullptr)
            std::fclose(out_);
        if (in_ != nullptr)
            std::fclose(in_);
    }
    NullScreen(const NullScreen&) = delete;
    NullScreen& operator=(const NullScreen&) = delete;
    bool ok() const { return screen_ != nullptr; }

  private:
    std::FILE* out_;
    std::FILE* in_;
    SCREEN* screen_ = nullptr;
};

// The key code that ncurses gives for the sequence of a terminfo capability; 0 when
// the description has none or ncurses does not decode it.
int code_of(const char* capability) {
    const char* sequence = tigetstr(capability);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1))
        return 0;
    return key_defined(sequence);
}

Key scan(int code) {
    return scan_key(static_cast<char>(code));
}

TEST(CursesKeys, ModifiedKeysThatNcursesDecodesGiveThePcKeys) {
    const struct {
        const char* capability;
        Key key;
    } cases[] = {
        {"kLFT5", scan(115)}, {"kRIT5", scan(116)}, {"kUP5", scan(141)},  {"kDN5", scan(145)},
        {"kHOM5", scan(119)}, {"kEND5", scan(117)}, {"kPRV5", scan(132)}, {"kNXT5", scan(118)},
        {"kDC5", scan(147)},  {"kUP3", scan(152)},  {"kLFT3", scan(155)}, {"kIC3", scan(162)},
        {"kLFT", scan(75)},   {"kRIT", scan(77)},   {"kf13", scan(84)},   {"kf25", scan(94)},
        {"kf49", scan(104)},  {"kf22", scan(93)},   {"kcbt", scan(15)},   {"kf11", scan(133)},
        {"kf12", scan(134)},  {"kcuu1", scan(72)},  {"kf1", scan(59)}};
    for (const char* term : {"xterm-256color", "tmux-256color"}) {
        NullScreen screen(term);
        ASSERT_TRUE(screen.ok()) << term;
        set_up_keys();
        for (const auto& c : cases) {
            const int code = code_of(c.capability);
            ASSERT_GT(code, 0) << term << " " << c.capability;
            EXPECT_EQ(pc_key_for(code), c.key) << term << " " << c.capability;
        }
    }
}

TEST(CursesKeys, EveryKeyCodeOfTheCursorEditingAndFunctionKeysGivesItsPcKey) {
    const struct {
        int code;
        int pc;
    } cases[] = {{KEY_UP, 72},     {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77},
                 {KEY_HOME, 71},   {KEY_END, 79},   {KEY_PPAGE, 73}, {KEY_NPAGE, 81},
                 {KEY_IC, 82},     {KEY_DC, 83},    {KEY_F(1), 59},  {KEY_F(2), 60},
                 {KEY_F(3), 61},   {KEY_F(4), 62},  {KEY_F(5), 63},  {KEY_F(6), 64},
                 {KEY_F(7), 65},   {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},
                 {KEY_F(11), 133}, {KEY_F(12), 134}};
    for (const auto& c : cases)
        EXPECT_EQ(pc_key_for(c.code), scan(c.pc)) << c.code;
    EXPECT_EQ(pc_key_for(KEY_ENTER), Key(1, kEnter));
    EXPECT_EQ(pc_key_for(KEY_BACKSPACE), Key(1, kBackspace));
}

TEST(CursesKeys, KeysThePcLacksGiveNothing) {
    // The linux console's F13 and up.
    NullScreen linux_console("linux");
    ASSERT_TRUE(linux_console.ok());
    set_up_keys();
    for (const char* capability : {"kf13", "kf20"}) {
        const int code = code_of(capability);
        ASSERT_GT(code, 0) << capability;
        EXPECT_EQ(pc_key_for(code), Key{}) << capability;
    }
    EXPECT_EQ(pc_key_for(code_of("kf1")), scan(59));  // ESC [ [ A, decoded by ncurses
}

TEST(CursesKeys, TheKeypadAndMouseReportsAreLeftToTheDecoder) {
    for (const char* term : {"xterm-256color", "vt100", "screen"}) {
        NullScreen screen(term);
        ASSERT_TRUE(screen.ok()) << term;
        const int keypad_seven_before = key_defined("\033Ow");
        set_up_keys();
        for (char final : std::string("pqrstuvwxynMkmjoXl")) {
            const std::string sequence = std::string("\033O") + final;
            EXPECT_LE(key_defined(sequence.c_str()), 0) << term << " ESC O " << final;
        }
        if (const char* mouse = tigetstr("kmous"); mouse && mouse != reinterpret_cast<char*>(-1)) {
            EXPECT_LE(key_defined(mouse), 0) << term;
        }
        EXPECT_EQ(code_of("kcuu1"), KEY_UP) << term;  // the cursor keys stay with ncurses
        if (std::string(term) != "screen") {
            EXPECT_GT(keypad_seven_before, 0) << term << ": the description lists keypad 7";
        }
    }
}

}  // namespace
}  // namespace aspects
