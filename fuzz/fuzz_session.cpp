// Fuzz target for the whole program in-process: the fuzz input is typed on the main
// screen of a table read from a fixed DATA1.SEQ text. Between commands the count, the
// orb map (against the numbers typed for each slot) and every saved file are checked.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/main_screen.h"
#include "console/console.h"
#include "data/aspect_table.h"
#include "data/data_file.h"
#include "data/data_text.h"
#include "data/dos_names.h"
#include "fuzz_terminal.h"
#include "notation/notation.h"
#include "orbmap/orb_map.h"
#include "platform/posix/files_posix.h"

namespace aspects::fuzzing {
namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Four aspects: one from degree 0, one with partial edges, one reaching past 180; the
// pass-through lines hold commas and quotes.
constexpr std::string_view kSmallTable =
    " 4 \r\n"
    "8.00001000000CON\r\n"
    "6.5000360.000SXT\r\n"
    "8.0000490.000SQR\r\n"
    "10.0002180.00OPP\r\n"
    "1111111100000000000000000000000000000000000000000000*2222222222222+00000000000000"
    "3333333333333333300000000000000000000000000000000000000000000000000000000000000000"
    "00000044444444444\r\n"
    "SUITE Q-47 Q-48\r\n"
    "HOUSES,PLACIDUS\r\n"
    "\"ZODIAC\" TROPICAL\r\n"
    "NODES MEAN\r\n"
    "DATE ORDER MDY\r\n"
    "TIME ZONE 5W00\r\n"
    "PRINTER LPT1\r\n"
    "CHART WHEEL\r\n"
    "COLOR MONO\r\n";

// Fifteen aspects, every twelfth degree free: no addition fits and most changes overlap.
constexpr std::string_view kFullTable =
    " 15 \r\n"
    "5.000016.0000AAX\r\n5.0000218.000ABX\r\n5.0000330.000ACX\r\n5.0000442.000ADX\r\n"
    "5.0000154.000AEX\r\n5.0000266.000AFX\r\n5.0000378.000AGX\r\n5.0000490.000AHX\r\n"
    "5.00001102.00AIX\r\n5.00002114.00AJX\r\n5.00003126.00AKX\r\n5.00004138.00ALX\r\n"
    "5.00001150.00AMX\r\n5.00002162.00ANX\r\n5.00003174.00AOX\r\n"
    "111111111110222222222220333333333330444444444440555555555550666666666660"
    "777777777770888888888880999999999990:::::::::::0;;;;;;;;;;;0<<<<<<<<<<<0"
    "===========0>>>>>>>>>>>0???????????0\r\n"
    "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\n";

// No aspect: every range in the map comes from numbers typed in this run.
constexpr std::string_view kEmptyTable =
    " 0 \r\n"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000\r\n"
    "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\n";

// The folder where saves land, made once per process and removed at its end.
std::string& scratch_folder() {
    static std::string folder;
    return folder;
}

void remove_scratch_folder() {
    const std::string& folder = scratch_folder();
    if (folder.empty())
        return;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + std::string(name)).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

const std::string& make_scratch_folder() {
    std::string& folder = scratch_folder();
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/aspects-fuzz-XXXXXX";
        check(::mkdtemp(pattern.data()) != nullptr);
        folder = pattern;
        std::atexit(remove_scratch_folder);
    }
    return folder;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder other than "." and "..".
int entries_in(const std::string& folder, bool& only_data_file) {
    int count = 0;
    only_data_file = true;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            ++count;
            if (name != kDataFileName)
                only_data_file = false;
        }
        ::closedir(dir);
    }
    return count;
}

// The two number prompts of the entry dialog whose answers a range is claimed from.
enum class Prompt { None, Value, Orb };

struct NumberPrompt {
    Prompt prompt = Prompt::None;
    int slot = 0;
};

// Which of the two the text of a row up to the cursor is: "# 3 " then "ASPECT IN
// DDD.MM? " or "ASPECT ORB IN DDD.MM? ", with the answer still to come.
NumberPrompt number_prompt(std::string_view text) {
    if (text.substr(0, 2) != "# ")
        return {};
    std::size_t end = 2;
    int slot = 0;
    while (end < text.size() && end < 4 && text[end] >= '0' && text[end] <= '9')
        slot = slot * 10 + (text[end++] - '0');
    const std::string_view rest = text.substr(end);
    if (end == 2)
        return {};
    if (rest == " ASPECT IN DDD.MM? ")
        return {Prompt::Value, slot};
    if (rest == " ASPECT ORB IN DDD.MM? ")
        return {Prompt::Orb, slot};
    return {};
}

// The cursor as a cell number counted from 0 through the rows.
int cursor_cell(const Screen& screen) {
    return (screen.row - 1) * kColumns + (screen.column - 1);
}

// The text of the cells from number `first` up to `end`.
std::string cells_text(const Screen& screen, int first, int end) {
    std::string text;
    for (int i = first; i < end && i < kRows * kColumns; ++i)
        text += static_cast<char>(screen.cells[i / kColumns][i % kColumns].ch);
    return text;
}

// What the keys typed into the dialog's value and orb prompts: the answer being typed,
// and the last answer given to each prompt of the dialog under way.
struct TypedNumbers {
    NumberPrompt typing;  // the prompt whose answer is being typed, if any
    int answer_cell = 0;  // where that answer starts on the screen
    int slot = 0;         // the slot of the last value answer
    std::string value;
    std::string orb;
    bool ended = false;  // Enter ended the answer; it is read at the next frame
    Screen at_enter;     // the screen when Enter came

    // The angles the dialog takes from the answers, as the number prompt reads them.
    Angles angles() const {
        return {dms_to_degrees(text_to_number(value)), dms_to_degrees(text_to_number(orb))};
    }
};

// Reads the answer that Enter ended. Enter ends an answer from its end wherever the
// cursor stood, and the rows the answer ran on are blank after it; so the answer is
// what the screen held at Enter from its first cell to the end of the row above the
// one where the next frame's cursor stands, trailing blanks aside (they change no
// number). At the bottom row the new line scrolls the screen up by one: the row the
// answer ended on then stands one row higher.
void take_ended_answer(TypedNumbers& typed, const Screen& screen) {
    if (!typed.ended)
        return;
    typed.ended = false;
    const Screen& before = typed.at_enter;
    int last_row = screen.row - 1;
    if (screen.row == kRows && row_text(screen, kRows - 1) == row_text(before, kRows) &&
        row_text(before, kRows - 1) != row_text(before, kRows))
        last_row = kRows;
    std::string answer = cells_text(before, typed.answer_cell, last_row * kColumns);
    answer.erase(answer.find_last_not_of(' ') + 1);
    if (typed.typing.prompt == Prompt::Value) {
        typed.slot = typed.typing.slot;
        typed.value = answer;
    } else {
        check(typed.typing.slot == typed.slot);
        typed.orb = answer;
    }
    typed.typing = {};
}

// Follows each key on the screen: a number prompt of the dialog stands right before
// the cursor when its answer starts (or has been rubbed out again), and Enter ends the
// answer, which take_ended_answer then reads.
void follow_key(TypedNumbers& typed, const Screen& screen, const Key& key) {
    take_ended_answer(typed, screen);
    const std::string row = row_text(screen, screen.row);
    const NumberPrompt prompt = number_prompt(std::string_view(row).substr(
        0, static_cast<std::size_t>(std::min(screen.column - 1, kColumns))));
    if (prompt.prompt != Prompt::None) {
        typed.typing = prompt;
        typed.answer_cell = cursor_cell(screen);
    }
    if (key == Key(1, kEnter) && typed.typing.prompt != Prompt::None) {
        typed.ended = true;
        typed.at_enter = screen;
    }
}

struct Run {
    AspectTable table;
    // The angles each slot's cells were claimed with: those of the records loaded,
    // then the numbers typed for it in every dialog that stored an aspect.
    std::array<Angles, kSlotCount> angles{};
    TypedNumbers typed;
    std::string path;         // DATA1.SEQ as the load found it
    bool saves_work = false;  // the path lies in a folder that exists
    ino_t file_inode = 0;     // the saved file last checked
    struct timespec file_change {};
    bool file_seen = false;
    bool ever_unsaved = false;  // the saved flag has been clear since the start
    AspectTable last_checked;   // the table when its map was last checked
};

void check_claims(const Run& run) {
    const int listed = rounded_count(run.table);
    check(listed >= 0 && listed <= kMaxAspects);
    std::string map(kMapCells, '0');
    for (int slot = 1; slot <= listed; ++slot) {
        auto claimed = claim_cells(map, slot, run.angles[slot]);
        check(claimed.has_value());
        map = std::move(*claimed);
    }
    check(map == run.table.map);
}

bool is_erased(const AspectTable& table) {
    for (const std::string& slot : table.slots)
        if (slot != kBlankRecord)
            return false;
    return table.count == 0 && table.map == std::string(kMapCells, '0');
}

// The map must be exactly the ranges claimed for the listed slots from the angles each
// was given, none overlapping another. Most keys only type into a prompt, so the map is
// rebuilt only when the table changed; a dialog that stored an aspect changed its slot
// or the map, and gave it the numbers last typed.
void check_map(Run& run) {
    const AspectTable& table = run.table;
    const AspectTable& last = run.last_checked;
    if (table.count == last.count && table.map == last.map && table.slots == last.slots)
        return;
    if (is_erased(table)) {
        run.angles.fill(Angles{});
    } else if (table.map != last.map || table.slots != last.slots) {
        for (int slot = 0; slot < kSlotCount; ++slot)
            check(table.slots[slot] == last.slots[slot] || slot == run.typed.slot);
        check(run.typed.slot >= 1 && run.typed.slot <= kMaxAspects);
        // The numbers followed on the screen are the ones the record was made from.
        const std::string made = make_record(run.typed.angles(), '1', "");
        const std::string& stored = table.slots[run.typed.slot];
        check(stored.substr(0, 6) == made.substr(0, 6) && stored.substr(7, 6) == made.substr(7, 6));
        run.angles[run.typed.slot] = run.typed.angles();
    }
    check_claims(run);
    run.last_checked.count = table.count;
    run.last_checked.slots = table.slots;
    run.last_checked.map = table.map;
}

// A save that has happened since the last key must have written the table as it is.
void check_saved_file(Run& run) {
    const AspectTable& table = run.table;
    // A save sets the flag, and nothing clears it again before the next key is read.
    if (run.saves_work && !table.saved)
        return;
    struct stat info {};
    const bool exists = ::stat(run.path.c_str(), &info) == 0;
    if (!run.saves_work) {
        check(!exists);
        if (!table.saved)
            run.ever_unsaved = true;
        // Only a save sets the flag again, and here every save fails.
        check(!(run.ever_unsaved && table.saved));
        return;
    }
    if (!exists) {
        check(!run.file_seen);
        return;
    }
    // Every save renames a new file over the old one, so a new save is a new inode.
    if (run.file_seen && info.st_ino == run.file_inode &&
        info.st_ctim.tv_sec == run.file_change.tv_sec &&
        info.st_ctim.tv_nsec == run.file_change.tv_nsec)
        return;
    run.file_seen = true;
    run.file_inode = info.st_ino;
    run.file_change = info.st_ctim;

    check(table.saved);
    AspectTable saved;
    init_table(saved);
    check(!parse_data_text(read_file(run.path), saved).failed());
    check(saved.count == table.count);
    for (int slot = 1; slot <= rounded_count(table); ++slot)
        check(saved.slots[slot] == table.slots[slot]);
    check(saved.map == table.map);
    check(saved.pass_through == table.pass_through);
}

// In a folder where saves work, no save may fail: a failed save shows its reason at
// row 11, column 43, after "  NOT SAVED: ".
void check_frame(const Run& run, const Screen& screen) {
    check(screen.row >= 1 && screen.row <= kRows);
    check(screen.column >= 1 && screen.column <= kColumns + 1);
    // The message is highlighted; an answer that happens to hold the same letters at
    // that place is typed in normal colours.
    if (run.saves_work)
        check(row_text(screen, 11).substr(42, 13) != "  NOT SAVED: " ||
              row_colours(screen, 11).substr(42, 13) != std::string(13, 'H'));
}

}  // namespace
}  // namespace aspects::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace aspects;
    using namespace aspects::fuzzing;
    if (size == 0)
        return 0;
    // The first byte chooses the setting: bit 0 a folder where saves fail, bit 1 the
    // full table, bit 2 (without bit 1) the empty one.
    const std::uint8_t setting = data[0];
    const std::string& folder = make_scratch_folder();

    Run run;
    run.saves_work = (setting & 1) == 0;
    init_table(run.table);
    const std::string_view start = (setting & 2)   ? kFullTable
                                   : (setting & 4) ? kEmptyTable
                                                   : kSmallTable;
    check(!parse_data_text(start, run.table).failed());
    for (int slot = 1; slot <= rounded_count(run.table); ++slot)
        run.angles[slot] = record_angles(run.table.slots[slot]);
    check_claims(run);
    run.last_checked = run.table;
    run.table.saved = true;
    // A folder answer: a save looks the file up again in the folder the answer names.
    run.table.drive = run.saves_work ? folder : folder + "/missing";
    run.path = folder + (run.saves_work ? "/" : "/missing/") + std::string(kDataFileName);
    ::unlink(run.path.c_str());

    FuzzTerminal terminal(data + 1, size - 1);
    terminal.before_key = [&run] {
        check_map(run);
        check_saved_file(run);
    };
    terminal.on_show = [&run](const Screen& screen) {
        take_ended_answer(run.typed, screen);
        check_frame(run, screen);
    };
    Console con;
    con.terminal = &terminal;
    terminal.on_key = [&run, &con](const Key& key) { follow_key(run.typed, con.screen, key); };

    try {
        PosixFileStore files;
        DataFile file{files, run.path, {}};
        Ending ending = show_main_screen(con, run.table, file);
        check(ending.kind == Ending::Kind::Exit || ending.kind == Ending::Kind::RunProgram);
        check(ending.kind != Ending::Kind::RunProgram || !ending.text.empty());
    } catch (const SessionEnd& closed) {
        check(closed.status == kInputEnded);
    }
    check_map(run);
    check_saved_file(run);

    // A save leaves nothing behind but DATA1.SEQ itself.
    bool only_data_file = false;
    check(entries_in(folder, only_data_file) <= 1 && only_data_file);
    return 0;
}
