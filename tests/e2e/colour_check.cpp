// Reads what a program wrote to its terminal, as the terminal does, and tells whether
// every character and every blank it made (erase, insert, delete, scroll) has light
// grey on black or black on light grey, named outright: a colour left to the
// terminal's own default (after a reset of the attributes, or 39 and 49) shows the
// terminal's theme instead, black on white on a light one.
// Usage: colour_check FILE; status 0 when every cell is named so, 1 with the first
// cell that is not and the bytes around it, 2 when FILE cannot be read.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDefault = -1;
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;

struct Colours {
    int fg = kDefault;
    int bg = kDefault;
    bool reverse = false;
    int shown_fg() const { return reverse ? bg : fg; }
    int shown_bg() const { return reverse ? fg : bg; }
};

std::string name(int colour) {
    return colour == kDefault ? "default" : std::to_string(colour);
}

// Applies the parameters of one SGR sequence.
void apply_sgr(Colours& colours, const std::string& params) {
    std::vector<int> codes;
    std::stringstream in(params);
    std::string field;
    while (std::getline(in, field, ';'))
        codes.push_back(field.empty() ? 0 : std::stoi(field));
    if (codes.empty())
        codes.push_back(0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0) {
            colours = Colours{};
        } else if (code == 7) {
            colours.reverse = true;
        } else if (code == 27) {
            colours.reverse = false;
        } else if (code >= 30 && code <= 37) {
            colours.fg = code - 30;
        } else if (code == 39) {
            colours.fg = kDefault;
        } else if (code >= 40 && code <= 47) {
            colours.bg = code - 40;
        } else if (code == 49) {
            colours.bg = kDefault;
        } else if ((code >= 90 && code <= 97) || (code >= 100 && code <= 107)) {
            (code < 100 ? colours.fg : colours.bg) = 100 + code;  // no colour of the screen
        } else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
            int& target = code == 38 ? colours.fg : colours.bg;
            if (codes[i + 1] == 5 && i + 2 < codes.size()) {
                target = codes[i + 2] < 8 ? codes[i + 2] : 1000 + codes[i + 2];
                i += 2;
            } else if (codes[i + 1] == 2) {
                target = 2000;  // a direct colour, none of the screen's
                i += 4;
            }
        }
    }
}

bool normal_or_highlight(const Colours& c) {
    return (c.shown_fg() == kLightGrey && c.shown_bg() == kBlack) ||
           (c.shown_fg() == kBlack && c.shown_bg() == kLightGrey);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: colour_check FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "colour_check: cannot read " << argv[1] << "\n";
        return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    Colours colours;
    std::size_t cells = 0;
    const auto fail = [&](std::size_t at, const char* what) {
        const std::size_t from = at < 60 ? 0 : at - 60;
        std::string context;
        for (std::size_t i = from; i < bytes.size() && i < at + 20; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 27)
                context += "\\e";
            else if (b < 32)
                context += "^" + std::string(1, static_cast<char>(b + 64));
            else
                context += static_cast<char>(b);
        }
        std::cout << what << " at byte " << at << " in " << name(colours.shown_fg()) << " on "
                  << name(colours.shown_bg()) << ": ..." << context << "...\n";
        return 1;
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 27 && i + 1 < bytes.size()) {
            const char kind = bytes[i + 1];
            if (kind == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) < 0x40 ||
                                              static_cast<unsigned char>(bytes[end]) > 0x7e))
                    ++end;
                if (end == bytes.size())
                    break;
                const std::string params = bytes.substr(i + 2, end - i - 2);
                const char final = bytes[end];
                const bool private_mode = !params.empty() && (params[0] == '?' || params[0] == '>');
                if (final == 'm' && !private_mode) {
                    apply_sgr(colours, params);
                } else if (!private_mode &&
                           std::string("JKXLM@PST").find(final) != std::string::npos) {
                    // Blanks made in the background colour in force.
                    if (colours.shown_bg() != kBlack)
                        return fail(i, "a blank made");
                }
                i = end + 1;
                continue;
            }
            if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
                // A control string, to BEL or ST.
                std::size_t end = i + 2;
                while (end < bytes.size() && bytes[end] != '\a' &&
                       !(bytes[end] == 27 && end + 1 < bytes.size() && bytes[end + 1] == '\\'))
                    ++end;
                i = end + (end < bytes.size() && bytes[end] == '\a' ? 1 : 2);
                continue;
            }
            // A character set (ESC ( 0) takes one more byte; any other escape is two.
            i += (kind == '(' || kind == ')' || kind == '*' || kind == '+') ? 3 : 2;
            continue;
        }
        // Control characters move the cursor; UTF-8 continuation bytes belong to the
        // character before them.
        if (b >= 0x20 && b != 0x7f && (b < 0x80 || b >= 0xc0)) {
            ++cells;
            if (!normal_or_highlight(colours))
                return fail(i, "a character written");
        }
        ++i;
    }
    std::cout << cells << " characters, every one and every blank in the screen's colours\n";
    return 0;
}
