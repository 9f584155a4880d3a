// The picture of the main screen for the documentation: loads a DATA1.SEQ text,
// draws the main screen into the virtual screen and writes its 80x25 cells as SVG:
// text in a monospace font, box-drawing characters as lines that fill their cells.
// Usage: screen_svg DATA1.SEQ OUTPUT.svg
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/main_screen.h"
#include "box_lines.h"
#include "console/console.h"
#include "data/aspect_table.h"
#include "data/data_text.h"
#include "notation/cp437.h"

namespace {

using namespace aspects;

// One cell in pixels. Box drawing does not depend on the font: its lines are drawn
// from edge to edge of each cell, so they join whatever font the viewer has.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kFontSize = 17;
constexpr int kBaseline = 15;  // from the top of a cell
constexpr picture::CellSize kCell = {kCellWidth, kCellHeight, 2};
constexpr const char* kLineWidth = "1.5";
constexpr const char* kGrey = "#aaaaaa";
constexpr const char* kBlackColour = "#000000";

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Highlighted runs of a row as grey bars behind the text.
void write_highlights(std::ostream& out, const Screen& screen, int row) {
    const auto& cells = screen.cells[row];
    for (int c = 0; c < kColumns;) {
        if (!is_highlight(cells[c])) {
            ++c;
            continue;
        }
        int end = c;
        while (end < kColumns && is_highlight(cells[end]))
            ++end;
        out << "<rect x=\"" << c * kCellWidth << "\" y=\"" << row * kCellHeight << "\" width=\""
            << (end - c) * kCellWidth << "\" height=\"" << kCellHeight << "\" fill=\"" << kGrey
            << "\"/>\n";
        c = end;
    }
}

bool drawn_as_lines(const Cell& cell) {
    return !picture::box_lines(cell.ch, kCell).empty();
}

bool drawn_as_text(const Cell& cell) {
    return cell.ch != ' ' && !drawn_as_lines(cell);
}

// Every character drawn as text, each placed at its own cell, in runs of one colour.
void write_text(std::ostream& out, const Screen& screen, int row) {
    const auto& cells = screen.cells[row];
    for (int c = 0; c < kColumns;) {
        if (!drawn_as_text(cells[c])) {
            ++c;
            continue;
        }
        const bool high = is_highlight(cells[c]);
        std::string positions;
        std::string glyphs;
        for (; c < kColumns && drawn_as_text(cells[c]) && is_highlight(cells[c]) == high; ++c) {
            positions += (positions.empty() ? "" : " ") + std::to_string(c * kCellWidth);
            glyphs += cp437_to_utf8(std::string(1, static_cast<char>(cells[c].ch)));
        }
        out << "<text x=\"" << positions << "\" y=\"" << row * kCellHeight + kBaseline
            << "\" fill=\"" << (high ? kBlackColour : kGrey) << "\">" << xml_escaped(glyphs)
            << "</text>\n";
    }
}

// The box-drawing characters of one colour (highlighted or not) as one path of lines.
void write_box_lines(std::ostream& out, const Screen& screen, bool highlighted) {
    std::ostringstream path;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell = screen.cells[r][c];
            if (is_highlight(cell) != highlighted)
                continue;
            const double x = c * kCellWidth;
            const double y = r * kCellHeight;
            for (const auto& line : picture::box_lines(cell.ch, kCell))
                path << "M" << x + line.x1 << " " << y + line.y1 << "L" << x + line.x2 << " "
                     << y + line.y2;
        }
    }
    if (path.str().empty())
        return;
    out << "<path fill=\"none\" stroke=\"" << (highlighted ? kBlackColour : kGrey)
        << "\" stroke-width=\"" << kLineWidth << "\" stroke-linecap=\"square\" d=\"" << path.str()
        << "\"/>\n";
}

std::string screen_svg(const Screen& screen) {
    const int width = kColumns * kCellWidth;
    const int height = kRows * kCellHeight;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
        << "<title>The main screen of aspects with the sample table</title>\n"
        << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"" << kBlackColour
        << "\"/>\n";
    for (int r = 0; r < kRows; ++r)
        write_highlights(out, screen, r);
    out << "<g font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" font-size=\""
        << kFontSize << "\">\n";
    for (int r = 0; r < kRows; ++r)
        write_text(out, screen, r);
    out << "</g>\n";
    write_box_lines(out, screen, false);
    write_box_lines(out, screen, true);
    // The cursor, as the text screen shows it: a bar under its cell.
    const int column = std::min(screen.column, kColumns) - 1;
    out << "<rect x=\"" << column * kCellWidth << "\" y=\"" << screen.row * kCellHeight - 3
        << "\" width=\"" << kCellWidth << "\" height=\"2\" fill=\"" << kGrey << "\"/>\n"
        << "</svg>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_svg DATA1.SEQ OUTPUT.svg\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "screen_svg: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    AspectTable table;
    init_table(table);
    if (const Outcome parsed = parse_data_text(text.str(), table); parsed.failed()) {
        std::fprintf(stderr, "screen_svg: %s: %s\n", argv[1], parsed.reason().c_str());
        return 1;
    }
    Console con;  // drawing only: no terminal is needed while no key is read
    draw_main_screen(con, table);

    std::ofstream out(argv[2], std::ios::binary);
    out << screen_svg(con.screen);
    if (!out.flush()) {
        std::fprintf(stderr, "screen_svg: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
