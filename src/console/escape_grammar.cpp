#include "console/escape_grammar.h"

#include <array>
#include <optional>
#include <utility>

#include "notation/text.h"

namespace aspects {

namespace {

constexpr char kBel = 7;
constexpr char kDel = 127;
// Longer than any key; a control string that goes on past this is given up on.
constexpr std::size_t kMaxSequence = 4096;

// Terminals tell the modifiers as 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
constexpr int kNoModifier = 1;
constexpr int kShiftBit = 1;
constexpr int kAltBit = 2;
constexpr int kCtrlBit = 4;
constexpr int modifier_of(int bits) {
    return bits + 1;
}

// The key of a terminal's modifier number; Meta, and modifiers the terminal cannot
// have meant, give no key.
Key pc_key(const ScanCodes& codes, int modifier) {
    const int bits = modifier - 1;
    if (bits < 0 || bits > (kShiftBit | kAltBit | kCtrlBit))
        return {};
    return modified_key(codes, (bits & kShiftBit) != 0, (bits & kCtrlBit) != 0,
                        (bits & kAltBit) != 0);
}

// What the bytes read so far make.
struct Parsed {
    enum class Kind {
        Incomplete,
        Named,  // a cursor or function key with a modifier
        Text,   // a key of its own text
        Drop,
        Cut,  // no whole sequence: the first `used` bytes are what there was of one
    };
    Kind kind = Kind::Incomplete;
    std::size_t used = 0;
    ScanCodes codes{};
    int modifier = kNoModifier;
    Key text;
};

Parsed parsed(Parsed::Kind kind, std::size_t used) {
    Parsed p;
    p.kind = kind;
    p.used = used;
    return p;
}
Parsed incomplete_or_cut(std::size_t have, bool more_may_come) {
    return more_may_come ? parsed(Parsed::Kind::Incomplete, 0) : parsed(Parsed::Kind::Cut, have);
}
Parsed cut(std::size_t used) {
    return parsed(Parsed::Kind::Cut, used);
}
Parsed drop(std::size_t used) {
    return parsed(Parsed::Kind::Drop, used);
}
Parsed named(std::size_t used, const ScanCodes& codes, int modifier) {
    Parsed p = parsed(Parsed::Kind::Named, used);
    p.codes = codes;
    p.modifier = modifier;
    return p;
}
Parsed text(std::size_t used, Key key) {
    Parsed p = parsed(Parsed::Kind::Text, used);
    p.text = std::move(key);
    return p;
}

bool is_parameter_byte(char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate_byte(char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final_byte(char b) {
    return b >= 0x40 && b <= 0x7E;
}
bool is_string_introducer(char b) {
    return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}
bool is_introducer(char b) {
    return b == '[' || b == 'O' || is_string_introducer(b);
}

// The first two numbers of the parameter bytes ("1;5" is 1 and 5); an empty or missing
// number is -1. Nothing when there are more than two, or bytes other than digits and
// semicolons (as in the "<" of a mouse report).
std::optional<std::array<int, 2>> two_numbers(std::string_view params) {
    std::array<int, 2> numbers{-1, -1};
    std::size_t field = 0;
    for (char b : params) {
        if (b == ';') {
            if (++field == numbers.size())
                return std::nullopt;
        } else if (is_ascii_digit(b)) {
            int& n = numbers[field];
            n = n < 0 ? 0 : n;
            if (n > 9999)
                return std::nullopt;
            n = n * 10 + (b - '0');
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// The keys of the key table by what the terminal sends: the final letter of CSI and
// SS3 alike, rxvt's lower-case arrows (with Shift after CSI, Ctrl after SS3), the
// linux console's F1 to F5, and the number of ESC [ n ~.
std::optional<ScanCodes> letter_key(char final) {
    return key_codes([final](const KeyRow& row) { return row.final == final; });
}
std::optional<ScanCodes> rxvt_arrow(char final) {
    return key_codes([final](const KeyRow& row) { return row.rxvt_final == final; });
}
std::optional<ScanCodes> linux_function_key(char final) {
    return key_codes([final](const KeyRow& row) { return row.linux_final == final; });
}
std::optional<ScanCodes> numbered_key(int n) {
    return key_codes([n](const KeyRow& row) {
        return n > 0 && (row.numbers[0] == n || row.numbers[1] == n);
    });
}

// The modifier given after a key's own number, as in ESC [ 1 ; 5 A.
int modifier_after(int given) {
    return given < 0 ? kNoModifier : given;
}

Parsed csi_key(std::size_t used, std::string_view params, std::string_view intermediates,
               char final) {
    const auto numbers = two_numbers(params);
    if (!intermediates.empty() || !numbers)
        return drop(used);
    const auto [first, second] = *numbers;
    if (auto key = letter_key(final)) {
        if (first == -1 || first == 1)
            return named(used, *key, modifier_after(second));
        return drop(used);
    }
    if (params.empty()) {
        if (final == 'Z')
            return text(used, scan_key(kShiftTabCode));
        if (auto key = rxvt_arrow(final))
            return named(used, *key, modifier_of(kShiftBit));
        return drop(used);
    }
    const auto key = numbered_key(first);
    if (!key)
        return drop(used);
    // rxvt tells the modifier by the final byte instead of a number.
    switch (final) {
        case '~':
            return named(used, *key, modifier_after(second));
        case '^':
            return second < 0 ? named(used, *key, modifier_of(kCtrlBit)) : drop(used);
        case '$':
            return second < 0 ? named(used, *key, modifier_of(kShiftBit)) : drop(used);
        case '@':
            return second < 0 ? named(used, *key, modifier_of(kCtrlBit | kShiftBit)) : drop(used);
        default:
            return drop(used);
    }
}

Parsed parse_csi(std::string_view s, bool more_may_come) {
    const std::size_t n = s.size();
    if (n == 2)
        return incomplete_or_cut(n, more_may_come);
    if (s[2] == '[') {
        // The linux console's F1 to F5, ESC [ [ A to E: the second '[' would end a CSI.
        if (n == 3)
            return incomplete_or_cut(n, more_may_come);
        if (const auto key = linux_function_key(s[3]))
            return named(4, *key, kNoModifier);
        return is_final_byte(s[3]) ? drop(4) : cut(3);
    }
    if (s[2] == 'M') {
        // A mouse report: ESC [ M and three bytes of button and position.
        if (n < 6)
            return incomplete_or_cut(n, more_may_come);
        return drop(6);
    }
    std::size_t i = 2;
    while (i < n && is_parameter_byte(s[i]))
        ++i;
    const std::size_t params_end = i;
    const std::string_view params = s.substr(2, params_end - 2);
    // rxvt's Shift keys end in '$', which the grammar takes for an intermediate byte; a
    // key number directly before it makes it the end.
    if (i < n && s[i] == '$' && !params.empty() &&
        params.find_first_not_of("0123456789") == std::string_view::npos)
        return csi_key(i + 1, params, {}, '$');
    while (i < n && is_intermediate_byte(s[i]))
        ++i;
    if (i == n)
        return incomplete_or_cut(n, more_may_come);
    if (is_final_byte(s[i]))
        return csi_key(i + 1, params, s.substr(params_end, i - params_end), s[i]);
    return cut(i);  // a byte that no CSI holds: the sequence ends before it
}

// The application keypad gives what its keys show.
std::optional<Key> keypad_text(char final) {
    for (const KeypadKey& key : kKeypadKeys)
        if (key.final == final)
            return Key(1, key.shown);
    return std::nullopt;
}

Parsed ss3_key(std::size_t used, std::string_view params, char final) {
    if (params.empty()) {
        if (auto shown = keypad_text(final))
            return text(used, *shown);
        if (auto key = rxvt_arrow(final))
            return named(used, *key, modifier_of(kCtrlBit));
    }
    const auto numbers = two_numbers(params);
    const auto key = letter_key(final);
    if (!numbers || !key)
        return drop(used);
    // The modifier alone (ESC O 5 A), or after a 1 (ESC O 1 ; 5 A).
    const auto [first, second] = *numbers;
    if (second < 0)
        return named(used, *key, modifier_after(first));
    return first == 1 ? named(used, *key, second) : drop(used);
}

Parsed parse_ss3(std::string_view s, bool more_may_come) {
    const std::size_t n = s.size();
    std::size_t i = 2;
    while (i < n && is_parameter_byte(s[i]))
        ++i;
    if (i == n)
        return incomplete_or_cut(n, more_may_come);
    if (is_final_byte(s[i]))
        return ss3_key(i + 1, s.substr(2, i - 2), s[i]);
    return cut(i);
}

Parsed parse_control_string(std::string_view s, bool more_may_come) {
    const std::size_t n = s.size();
    for (std::size_t i = 2; i < n; ++i) {
        if (s[i] == kBel)
            return drop(i + 1);
        if (s[i] == kEsc) {
            if (i + 1 == n)
                break;
            if (s[i + 1] == '\\')
                return drop(i + 2);
            return cut(i);  // a new sequence ends the string
        }
    }
    return incomplete_or_cut(n, more_may_come);
}

// s begins with ESC and an introducer.
Parsed parse_sequence(std::string_view s, bool more_may_come) {
    if (s[1] == '[')
        return parse_csi(s, more_may_come);
    if (s[1] == 'O')
        return parse_ss3(s, more_may_come);
    return parse_control_string(s, more_may_come);
}

SequenceDecode key_result(Key key, std::size_t used) {
    if (key.empty())
        return {SequenceDecode::Kind::Drop, {}, used};
    return {SequenceDecode::Kind::Key, std::move(key), used};
}
SequenceDecode incomplete() {
    return {SequenceDecode::Kind::Incomplete, {}, 0};
}
SequenceDecode esc_key() {
    return key_result(Key(1, kEsc), 1);
}

// Alt with a character of the keyboard; dropped where the PC has no such key.
SequenceDecode alt_key(char ch) {
    const char code = alt_scan_code(ch);
    return key_result(code == 0 ? Key{} : scan_key(code), 2);
}

SequenceDecode decided(std::string_view bytes, bool more_may_come) {
    if (bytes.size() < 2)
        return more_may_come ? incomplete() : esc_key();
    const char second = bytes[1];
    if (is_introducer(second)) {
        const Parsed p = parse_sequence(bytes, more_may_come);
        switch (p.kind) {
            case Parsed::Kind::Incomplete:
                return incomplete();
            case Parsed::Kind::Named:
                return key_result(pc_key(p.codes, p.modifier), p.used);
            case Parsed::Kind::Text:
                return key_result(p.text, p.used);
            case Parsed::Kind::Drop:
                return key_result({}, p.used);
            case Parsed::Kind::Cut:
                // The introducer alone was Alt with its character.
                return p.used == 2 ? alt_key(second) : key_result({}, p.used);
        }
    }
    if (second == kEsc) {
        // ESC before a whole sequence: that key with Alt.
        if (bytes.size() < 3)
            return more_may_come ? incomplete() : esc_key();
        if (!is_introducer(bytes[2]))
            return esc_key();
        const Parsed p = parse_sequence(bytes.substr(1), more_may_come);
        switch (p.kind) {
            case Parsed::Kind::Incomplete:
                return incomplete();
            case Parsed::Kind::Cut:
                return esc_key();
            case Parsed::Kind::Named:
                return key_result(pc_key(p.codes, modifier_of((p.modifier - 1) | kAltBit)),
                                  p.used + 1);
            case Parsed::Kind::Text:
            case Parsed::Kind::Drop:
                return key_result({}, p.used + 1);
        }
    }
    if (second >= ' ' && second <= kDel)
        return alt_key(second);
    // Alt with a control key (Enter, Tab, Ctrl-H as Backspace): no screen takes such a
    // key, so the control character acts neither as itself nor beside an Esc.
    if (static_cast<unsigned char>(second) < ' ')
        return key_result({}, 2);
    // Alt with a character of the locale (ESC before the bytes of é): its bytes, which
    // only the terminal can count, go with the ESC.
    return {SequenceDecode::Kind::AltCharacter, {}, 1};
}

}  // namespace

SequenceDecode decode_sequence(std::string_view bytes, bool more_may_come) {
    SequenceDecode result = decided(bytes, more_may_come);
    if (result.kind == SequenceDecode::Kind::Incomplete && bytes.size() >= kMaxSequence)
        return {SequenceDecode::Kind::Drop, {}, bytes.size()};
    return result;
}

bool is_line_feed_after_cr(LineEndState& state, char32_t ch) {
    const bool joined = state.after_cr && ch == U'\n';
    state.after_cr = ch == U'\r';
    return joined;
}

}  // namespace aspects
