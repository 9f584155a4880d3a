/*
 * Tests whether the locale can encode a glyph, and maps one that it cannot to a line-drawing
 * character and an ASCII one. Neither function keeps state of its own, but the first depends on
 * the character set of the current locale, so its answer holds only until that changes.
 */
#include "platform/posix/glyphs_curses.h"

#include <climits>
#include <cstddef>
#include <cwchar>

namespace aspects {

bool locale_has_glyph(char32_t glyph) {
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    // wcrtomb returns -1, cast to size_t, for a character the locale cannot encode; the bytes
    // themselves are not used.
    return std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
}

StandIn stand_in(char32_t glyph) {
    switch (glyph) {
        case U'\u2500':
        case U'\u2550':
            return {'q', '-'};
        case U'\u2502':
        case U'\u2551':
            return {'x', '|'};
        case U'\u250C':
        case U'\u2554':
        case U'\u2552':
        case U'\u2553':
            // Single, double and mixed forms of a corner share one entry, since the set has single
            // lines only.
            return {'l', '+'};
        case U'\u2510':
        case U'\u2557':
        case U'\u2555':
        case U'\u2556':
            return {'k', '+'};
        case U'\u2514':
        case U'\u255A':
        case U'\u2558':
        case U'\u2559':
            return {'m', '+'};
        case U'\u2518':
        case U'\u255D':
        case U'\u255B':
        case U'\u255C':
            return {'j', '+'};
        case U'\u252C':
        case U'\u2566':
        case U'\u2564':
        case U'\u2565':
            return {'w', '+'};
        case U'\u2534':
        case U'\u2569':
        case U'\u2567':
        case U'\u2568':
            return {'v', '+'};
        case U'\u251C':
        case U'\u2560':
        case U'\u255E':
        case U'\u255F':
            return {'t', '+'};
        case U'\u2524':
        case U'\u2563':
        case U'\u2561':
        case U'\u2562':
            return {'u', '+'};
        case U'\u253C':
        case U'\u256C':
        case U'\u256A':
        case U'\u256B':
            return {'n', '+'};
        case U'\u2591':
        case U'\u2592':
        case U'\u2593':
            return {'a', ':'};
        case U'\u2588':
            return {'0', '#'};
        case U'\u00B0':
            return {'f', '\''};
        case U'\u00B1':
            return {'g', '#'};
        case U'\u2022':
        case U'\u00B7':
        case U'\u2219':
            return {'~', 'o'};
        case U'\u00A0':
            // A no-break space needs no drawing character: a plain blank looks the same.
            return {0, ' '};
        default:
            // So 'A' stays 'A', while U+00E9 and control characters become '?'.
            return {0, glyph >= 0x20 && glyph < 0x7F ? static_cast<char>(glyph) : '?'};
    }
}

}  // namespace aspects
