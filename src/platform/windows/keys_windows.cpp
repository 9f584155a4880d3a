#include "platform/windows/keys_windows.h"

#include <optional>

#include "notation/cp437.h"

namespace aspects {

namespace {

// Virtual keys and modifier bits, as the Win32 headers define them.
constexpr std::uint16_t kVkCancel = 0x03;  // Ctrl-Break, which arrives as a console event
constexpr std::uint16_t kVkShift = 0x10;
constexpr std::uint16_t kVkControl = 0x11;
constexpr std::uint16_t kVkMenu = 0x12;  // Alt
constexpr std::uint16_t kVkPause = 0x13;
constexpr std::uint16_t kVkCapital = 0x14;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkLeftWin = 0x5B;
constexpr std::uint16_t kVkRightWin = 0x5C;
constexpr std::uint16_t kVkApps = 0x5D;
constexpr std::uint16_t kVkNumLock = 0x90;
constexpr std::uint16_t kVkScroll = 0x91;
constexpr std::uint16_t kVkLeftShift = 0xA0;  // to 0xA5, the right Alt
constexpr std::uint16_t kVkRightMenu = 0xA5;

constexpr std::uint32_t kRightAlt = 0x0001;
constexpr std::uint32_t kLeftAlt = 0x0002;
constexpr std::uint32_t kRightCtrl = 0x0004;
constexpr std::uint32_t kLeftCtrl = 0x0008;

bool is_modifier_or_lock(std::uint16_t vk) {
    switch (vk) {
        case kVkCancel:
        case kVkShift:
        case kVkControl:
        case kVkMenu:
        case kVkPause:
        case kVkCapital:
        case kVkLeftWin:
        case kVkRightWin:
        case kVkApps:
        case kVkNumLock:
        case kVkScroll:
            return true;
        default:
            return vk >= kVkLeftShift && vk <= kVkRightMenu;
    }
}

ConsoleKey key_of(Key key) {
    return {ConsoleKey::Kind::Key, std::move(key)};
}

// The letter or digit of an Alt key: from the character where the console gives one,
// else from the virtual key, whose codes for letters and digits are their ASCII
// capitals.
char alt_character(const ConsoleKeyEvent& event) {
    const char16_t c = event.character;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return static_cast<char>(c);
    const std::uint16_t vk = event.virtual_key;
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<char>(vk);
    return 0;
}

}  // namespace

ConsoleKey console_key(const ConsoleKeyEvent& event) {
    if (!event.key_down || is_modifier_or_lock(event.virtual_key))
        return {};
    if (event.virtual_key == kVkEscape)
        return key_of(Key(1, kEsc));
    const bool alt = (event.control_keys & (kLeftAlt | kRightAlt)) != 0;
    const bool ctrl = (event.control_keys & (kLeftCtrl | kRightCtrl)) != 0;
    // Ctrl with Alt is AltGr on many keyboards, which types characters of its own.
    if (alt && !ctrl) {
        const char code = alt_scan_code(alt_character(event));
        return code != 0 ? key_of(scan_key(code)) : ConsoleKey{};
    }
    const char16_t c = event.character;
    if (c == 0) {
        if (event.scan_code == 0 || event.scan_code > 0xFF)
            return {};
        return key_of(scan_key(static_cast<char>(event.scan_code)));
    }
    // The keypad's Enter comes as Ctrl-Enter, a line feed.
    if (c == '\r' || c == '\n')
        return key_of(Key(1, kEnter));
    if (c == 8 || c == 127)
        return key_of(Key(1, kBackspace));
    if (c < 32)
        return key_of(Key(1, static_cast<char>(c)));
    // A typed character is its code page 437 byte, but never one of the control
    // positions, whose glyphs (such as the note of 13) would act as Enter or Esc.
    if (c < 0xD800 || c > 0xDFFF) {
        if (std::optional<std::uint8_t> byte = unicode_to_cp437(c);
            byte && *byte >= 32 && *byte != 127)
            return key_of(Key(1, static_cast<char>(*byte)));
    }
    return {ConsoleKey::Kind::Untypable, {}};
}

}  // namespace aspects
