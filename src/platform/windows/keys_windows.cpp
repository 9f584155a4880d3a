#include "platform/windows/keys_windows.h"

#include <algorithm>
#include <optional>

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

constexpr std::uint16_t kVkTab = 0x09;

constexpr std::uint32_t kRightAlt = 0x0001;
constexpr std::uint32_t kLeftAlt = 0x0002;
constexpr std::uint32_t kRightCtrl = 0x0004;
constexpr std::uint32_t kLeftCtrl = 0x0008;
constexpr std::uint32_t kShift = 0x0010;
constexpr std::uint32_t kEnhancedKey = 0x0100;  // a key of its own, not of the keypad

// The key table's row of a virtual key.
const KeyRow* row_of(std::uint16_t vk) {
    return key_row([vk](const KeyRow& row) { return row.virtual_key == vk; });
}

// The keys of the keypad's digits, with Num Lock on and off.
bool is_keypad_digit(std::uint16_t vk) {
    constexpr std::uint16_t kVkClear = 0x0C;  // the 5 with Num Lock off
    constexpr std::uint16_t kVkNumpad0 = 0x60;
    constexpr std::uint16_t kVkNumpad9 = 0x69;
    if ((vk >= kVkNumpad0 && vk <= kVkNumpad9) || vk == kVkClear)
        return true;
    const KeyRow* row = row_of(vk);
    return row != nullptr && row->keypad >= '0' && row->keypad <= '9';
}

// The scan codes of a cursor, editing or function key by its virtual key (the keypad's
// with Num Lock off too, which the PC gives the same codes).
std::optional<ScanCodes> pc_codes(std::uint16_t vk) {
    return key_codes([vk](const KeyRow& row) { return row.virtual_key == vk; });
}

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
    // A character typed as Alt and digits of the keypad comes with the release of Alt.
    if (!event.key_down) {
        if (event.virtual_key != kVkMenu || event.character == 0)
            return {};
    } else if (is_modifier_or_lock(event.virtual_key)) {
        return {};
    }
    if (event.virtual_key == kVkEscape)
        return key_of(Key(1, kEsc));
    const bool alt = (event.control_keys & (kLeftAlt | kRightAlt)) != 0;
    const bool ctrl = (event.control_keys & (kLeftCtrl | kRightCtrl)) != 0;
    const bool shift = (event.control_keys & kShift) != 0;
    if (event.key_down) {
        // With Alt, the keypad's digits (Num Lock off: its cursor keys, Insert and
        // the 5) make up a character's code, which comes with the release of Alt.
        const bool keypad = (event.control_keys & kEnhancedKey) == 0;
        if (alt && !ctrl && keypad && is_keypad_digit(event.virtual_key))
            return {};
        if (const auto codes = pc_codes(event.virtual_key))
            return key_of(modified_key(*codes, shift, ctrl, alt));
        if (event.virtual_key == kVkTab && shift && !ctrl && !alt)
            return key_of(scan_key(kShiftTabCode));
        // Ctrl with Alt is AltGr on many keyboards, which types characters of its own.
        if (alt && !ctrl) {
            const char code = alt_scan_code(alt_character(event));
            return code != 0 ? key_of(scan_key(code)) : ConsoleKey{};
        }
    }
    const char16_t c = event.character;
    if (c == 0) {
        if (event.scan_code == 0 || event.scan_code > 0xFF)
            return {};
        return key_of(scan_key(static_cast<char>(event.scan_code)));
    }
    // The keypad's Enter comes as Ctrl-Enter, a line feed; half of a surrogate pair is
    // no character of code page 437.
    if (c >= 0xD800 && c <= 0xDFFF)
        return {ConsoleKey::Kind::Untypable, {}};
    if (Key key = character_key(c); !key.empty())
        return key_of(std::move(key));
    return {ConsoleKey::Kind::Untypable, {}};
}

std::vector<Key> keys_of_events(const std::vector<ConsoleKeyEvent>& events) {
    std::vector<Key> keys;
    for (const ConsoleKeyEvent& event : events) {
        const ConsoleKey key = console_key(event);
        if (key.kind == ConsoleKey::Kind::Untypable)
            keys.push_back(kUntypableKey);
        if (key.kind != ConsoleKey::Kind::Key)
            continue;
        for (std::uint16_t n = 0; n < std::max<std::uint16_t>(event.repeat, 1); ++n)
            keys.push_back(key.key);
    }
    return keys;
}

}  // namespace aspects
