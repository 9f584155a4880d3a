#include "platform/posix/glyphs_curses.h"

#include <climits>
#include <cstddef>
#include <cwchar>

namespace aspects {

bool locale_has_glyph(char32_t glyph) {
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    return std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1);
}

chtype line_drawing(char32_t glyph) {
    switch (glyph) {
        case U'\u2500':
        case U'\u2550':
            return ACS_HLINE;
        case U'\u2502':
        case U'\u2551':
            return ACS_VLINE;
        case U'\u250C':
        case U'\u2554':
        case U'\u2552':
        case U'\u2553':
            return ACS_ULCORNER;
        case U'\u2510':
        case U'\u2557':
        case U'\u2555':
        case U'\u2556':
            return ACS_URCORNER;
        case U'\u2514':
        case U'\u255A':
        case U'\u2558':
        case U'\u2559':
            return ACS_LLCORNER;
        case U'\u2518':
        case U'\u255D':
        case U'\u255B':
        case U'\u255C':
            return ACS_LRCORNER;
        case U'\u252C':
        case U'\u2566':
        case U'\u2564':
        case U'\u2565':
            return ACS_TTEE;
        case U'\u2534':
        case U'\u2569':
        case U'\u2567':
        case U'\u2568':
            return ACS_BTEE;
        case U'\u251C':
        case U'\u2560':
        case U'\u255E':
        case U'\u255F':
            return ACS_LTEE;
        case U'\u2524':
        case U'\u2563':
        case U'\u2561':
        case U'\u2562':
            return ACS_RTEE;
        case U'\u253C':
        case U'\u256C':
        case U'\u256A':
        case U'\u256B':
            return ACS_PLUS;
        case U'\u2591':
        case U'\u2592':
        case U'\u2593':
            return ACS_CKBOARD;
        case U'\u2588':
            return ACS_BLOCK;
        case U'\u00B0':
            return ACS_DEGREE;
        case U'\u00B1':
            return ACS_PLMINUS;
        case U'\u2022':
        case U'\u00B7':
        case U'\u2219':
            return ACS_BULLET;
        case U'\u00A0':
            return ' ';
        default:
            return glyph < 0x80 ? static_cast<chtype>(glyph) : '?';
    }
}

}  // namespace aspects
