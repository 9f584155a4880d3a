#include "app/main_screen.h"

#include "commands/entry_dialog.h"
#include "commands/erase.h"
#include "commands/exit_dialog.h"
#include "commands/save.h"
#include "data/data_file.h"
#include "data/dos_names.h"
#include "notation/cp437.h"
#include "notation/notation.h"
#include "notation/text.h"

namespace aspects {

namespace {

// The box-drawing characters of the table, by name, as code page 437 bytes.
namespace box {
constexpr char kVertical = '\xB3';          // │
constexpr char kDoubleVertical = '\xBA';    // ║
constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kDoubleDownRight = '\xC9';   // ╔
constexpr char kDoubleDownLeft = '\xBB';    // ╗
constexpr char kDoubleDownBoth = '\xCB';    // ╦
constexpr char kDoubleUpRight = '\xC8';     // ╚
constexpr char kDoubleUpLeft = '\xBC';      // ╝
constexpr char kDoubleUpBoth = '\xCA';      // ╩
}  // namespace box

void draw_legend_line(Console& con, int row, std::string_view marked) {
    locate(con, row, 45);
    print_line_marked(con, marked);
}

// The widths of the table's five columns between its double lines: slot, value, name,
// orb and type. The borders are drawn from them, and each row's cells fill them.
constexpr int kColumnWidths[] = {5, 7, 4, 6, 3};

std::string border(char left, char between, char right) {
    std::string line(1, left);
    for (int width : kColumnWidths) {
        line.append(static_cast<std::size_t>(width), box::kDoubleHorizontal);
        line += between;
    }
    line.back() = right;
    return line;
}

// A field shown from a record, cut or padded with spaces to its width in the row, so
// that a record of another length (as a file can hold) keeps the frame in line.
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

constexpr std::size_t kAngleWidth = 6;
constexpr std::size_t kNameWidth = 3;
constexpr std::size_t kTypeWidth = 1;

void draw_aspect_row(Console& con, const AspectTable& table, int slot) {
    const std::string& record = table.slots[slot];
    const std::string number = number_text(slot);
    const std::string cells[] = {
        "#" + number.substr(number.size() - 2) + "= ",
        fitted(degrees_to_text(record_value(record)), kAngleWidth) + " ",
        " " + fitted(record_name(record), kNameWidth),
        fitted(degrees_to_text(record_orb(record)), kAngleWidth),
        " " + fitted(record_type(record), kTypeWidth) + " ",
    };
    std::string row(1, box::kDoubleVertical);
    for (const std::string& cell : cells)
        row += cell + box::kDoubleVertical;
    print_line(con, row);
}

// A key of one character upper-cased, as the command letters are; NUL for any other.
char upper_case_key(const Key& key) {
    return key.size() == 1 ? ascii_upper(key[0]) : '\0';
}

}  // namespace

std::string drive_or_default(std::string answer) {
    return classify_drive(answer).kind == DriveKind::Default ? std::string(kDefaultDrive) : answer;
}

std::string ask_drive(Console& con) {
    clear_screen(con);
    print_line(con);
    print_line(con);
    print_line(con, "  Enter Drive with Q-47/Q-48 files (DATA1.SEQ).");
    print_line(con);
    print(con, "Drive? B");
    locate(con, 1);
    // The B after the prompt stays, the default shown under the cursor.
    // Typed in code page 437; the host's paths and messages are UTF-8.
    return drive_or_default(cp437_to_utf8(input_text(con, "Drive", RowRest::Keep)));
}

void draw_main_screen(Console& con, const AspectTable& table) {
    clear_screen(con);
    print_line(con, " Q-47/Q-48 CURRENT ASPECTS ARE:");
    print_line(con);
    locate(con, 2, 43);
    print_line(con, "INTERPRETATION TYPES:  ");
    draw_legend_line(con, 4, "[1] = CONJUNCTION  ");
    draw_legend_line(con, 5, "[2] = OPPOSITION  ");
    draw_legend_line(con, 6, "[3] = TRINE   ");
    draw_legend_line(con, 7, "[4] = SQUARE ");
    locate(con, 9, 41);
    print_line_marked(con, "  [S]AVE ASPECTS       E[X]IT  ");
    locate(con, 3, 1);
    const std::string heads[] = {"ASPECT", " VALUE ", "NAME", " ORB  ", "TYPE"};
    std::string head_line;
    for (const std::string& head : heads)
        head_line += (head_line.empty() ? "" : std::string(1, box::kVertical)) + head;
    print_line_highlight(con, head_line);
    print_line(con, border(box::kDoubleDownRight, box::kDoubleDownBoth, box::kDoubleDownLeft));
    for (int slot = 1; slot <= listed_slots(table); ++slot)
        draw_aspect_row(con, table, slot);
    print_line(con, border(box::kDoubleUpRight, box::kDoubleUpBoth, box::kDoubleUpLeft));
    print_line(con);
    print_line_marked(con, "[C]HANGE AN ASPECT  [A]DD AN ASPECT ");
    print_line_marked(con, "     [E]RASE CURRENT ASPECTS");
}

Ending show_main_screen(Console& con, AspectTable& table, DataFile& file) {
    draw_main_screen(con, table);
    for (;;) {
        switch (upper_case_key(wait_key(con))) {
            case 'C':
                change_aspect(con, table);
                break;
            case 'A':
                add_aspect(con, table);
                break;
            case 'E':
                erase_all(con, table);
                break;
            case 'S':
                if (save_with_message(con, table, file))
                    continue;  // its message stands on the main screen
                break;         // a failed save has shown its reason over the screen
            case 'X':
                if (auto ending = exit_dialog(con, table, file))
                    return *ending;
                break;
            default:
                continue;  // every other key is ignored
        }
        // The command drew over the main screen: it is drawn afresh.
        draw_main_screen(con, table);
    }
}

Ending run_session(Console& con, AspectTable& table, FileStore& files,
                   const std::optional<std::string>& drive) {
    init_table(table);
    table.drive = drive ? drive_or_default(*drive) : ask_drive(con);
    DataFile file{files};
    if (const Outcome loaded = load_data_file(table, file); loaded.failed())
        return error_ending(loaded.reason());
    return show_main_screen(con, table, file);
}

}  // namespace aspects
