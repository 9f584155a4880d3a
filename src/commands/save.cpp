// Saving with its message at row 11, column 43. A failed save does not end the
// program: the reason replaces the message, and the edits stay in memory.
#include "commands/save.h"

#include <string>

#include "data/data_file.h"

namespace aspects {

namespace {

constexpr int kMessageRow = 11;
constexpr int kMessageColumn = 43;
constexpr std::string_view kSaving = "  SAVING ASPECTS...";

// Prints text highlighted from the message's column, going on at the same column
// of the rows below where it is longer than the row.
void print_failure(Console& con, std::string text) {
    if (text.size() < kSaving.size())
        text.resize(kSaving.size(), ' ');
    const std::size_t width = kColumns - kMessageColumn + 1;
    int row = kMessageRow;
    for (std::size_t at = 0; at < text.size() && row <= kRows; at += width, ++row) {
        locate(con, row, kMessageColumn);
        print_highlight(con, std::string_view(text).substr(at, width));
    }
}

}  // namespace

bool save_with_message(Console& con, AspectTable& table, FileStore& files) {
    locate(con, kMessageRow, kMessageColumn);
    print_highlight(con, kSaving);
    show_screen(con);  // the message stands while the file is written and synced
    if (FileWrite written = save_data_file(table, files);
        written.status == FileWrite::Status::Failed) {
        print_failure(con, "  NOT SAVED: " + written.reason);
        beep(con);
        wait_key(con);
        return false;
    }
    locate(con, kMessageRow, kMessageColumn);
    print(con, std::string(kSaving.size(), ' '));
    return true;
}

}  // namespace aspects
