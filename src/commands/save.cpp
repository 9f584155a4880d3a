#include "commands/save.h"

#include <optional>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "console/word_wrap.h"
#include "data/data_file.h"
#include "notation/cp437.h"
#include "notation/shown_name.h"

namespace aspects {

namespace {

constexpr int kMessageRow = 11;
constexpr int kMessageColumn = 43;
constexpr std::size_t kMessageWidth = kColumns - kMessageColumn + 1;  // to the row's end
constexpr std::string_view kSaving = "  SAVING ASPECTS...";
constexpr std::string_view kChangedOnDisk = "  FILE CHANGED ON DISK. SAVE (Y/N)?";
constexpr std::string_view kNotSynced = "  SAVED; NOT SYNCED: ";

// Prints text highlighted from the message's column, going on at the same column
// of the rows below where it is longer than the row, broken at its spaces so that no
// word of a reason is cut, and shortened in the middle where it takes more rows than
// the screen has below the message, so that its end shows. Its first row covers the
// save message. Gives the rows as printed.
std::vector<std::string> print_wrapped(Console& con, const std::string& text) {
    std::vector<std::string> rows = fit_words(text, kMessageWidth, kRows - kMessageRow + 1);
    if (rows[0].size() < kSaving.size())
        rows[0].resize(kSaving.size(), ' ');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        locate(con, kMessageRow + static_cast<int>(i), kMessageColumn);
        print_highlight(con, rows[i]);
    }
    return rows;
}

// Spaces in normal colours over the rows that print_wrapped printed.
void cover_wrapped(Console& con, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        locate(con, kMessageRow + static_cast<int>(i), kMessageColumn);
        print(con, std::string(rows[i].size(), ' '));
    }
}

// The failure's reason (UTF-8, as the system gives it), a beep and a key; false, for
// the caller to draw its screen afresh.
bool fail(Console& con, const std::string& reason) {
    print_wrapped(con, "  NOT SAVED: " + utf8_to_cp437(reason));
    beep(con);
    wait_key(con);
    return false;
}

// A message at row 11, column 43, highlighted; and its cover, spaces in normal colours.
void show_message(Console& con, std::string_view text) {
    locate(con, kMessageRow, kMessageColumn);
    print_highlight(con, text);
}

void cover_message(Console& con, std::string_view text) {
    locate(con, kMessageRow, kMessageColumn);
    print(con, std::string(text.size(), ' '));
}

// A note after a save, wrapped as a failure is, with a beep; after a key it is
// covered, and the cursor stands where the save message leaves it.
void note(Console& con, const std::string& text) {
    const std::vector<std::string> printed = print_wrapped(con, text);
    beep(con);
    wait_key(con);
    cover_wrapped(con, printed);
    locate(con, kMessageRow, kMessageColumn + static_cast<int>(kSaving.size()));
}

// The last part of a host path, the file's own name.
std::string last_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Asks the question, highlighted from row 11, column 43 and wrapped as a failure is,
// before writing over what stands on disk; true on Y, when the question is covered.
bool may_write_over(Console& con, const std::string& question) {
    const std::vector<std::string> printed = print_wrapped(con, question);
    beep(con);
    if (!is_key(wait_key(con), 'Y'))
        return false;
    cover_wrapped(con, printed);
    return true;
}

// The question for what the check found: another program's change, or a name that now
// leads to another file than the one loaded or saved, which it names.
std::string question_for(const DataFile& file, const DiskCheck& disk) {
    if (disk.state == DiskCheck::State::Elsewhere)
        return "  " + utf8_to_cp437(last_name(file.path)) + " NOW LEADS TO ANOTHER FILE, " +
               utf8_to_cp437(shown_name(disk.leads_to)) + ". SAVE (Y/N)?";
    return std::string(kChangedOnDisk);
}

// What the user agreed to write over: the file as the check found it, and where.
struct Agreed {
    DiskCheck::State state;
    std::string text;
    std::string identity;
    std::string leads_to;
};

bool agreed_to(const std::optional<Agreed>& agreed, const DiskCheck& disk) {
    return agreed && agreed->state == disk.state && agreed->text == disk.text &&
           agreed->identity == disk.identity && agreed->leads_to == disk.leads_to;
}

// One try of the save, under the lock from its check to its replace. It never waits
// for a key, so that no other copy's save waits on a question of this one: where the
// file must be asked about first (another program changed it since, in a way other
// than the user agreed to write over), it only tells so.
struct Attempt {
    enum class Result { Written, Ask, Again, Failed };
    Result result = Result::Failed;
    DiskCheck disk;
    FileWrite written;  // when Written, or the reason when Failed
};

Attempt try_save(Console& con, AspectTable& table, DataFile& file,
                 const std::optional<Agreed>& agreed) {
    const std::string locked = file.path;
    // The message stands while the save waits for another copy's lock, checks, writes
    // and syncs: a wait of seconds shows that the key was taken.
    show_message(con, kSaving);
    show_screen(con);
    const SaveLockHold hold(file);
    SaveCheck checked = check_before_save(hold, locked, table, file);
    Attempt attempt;
    attempt.disk = std::move(checked.disk);
    switch (checked.result) {
        case SaveCheck::Result::Failed:
            attempt.written.reason = std::move(checked.reason);
            return attempt;
        case SaveCheck::Result::Again:
            attempt.result = Attempt::Result::Again;
            return attempt;
        case SaveCheck::Result::Write:
            break;
    }
    if (needs_asking(attempt.disk) && !agreed_to(agreed, attempt.disk)) {
        attempt.result = Attempt::Result::Ask;
        return attempt;
    }
    // The check's copy of the file is let go before the new text is made: a save holds
    // one copy of a large file beside the table, not two.
    std::string().swap(attempt.disk.text);
    attempt.written = save_data_file(table, file);
    if (attempt.written.status != FileWrite::Status::Failed)
        attempt.result = Attempt::Result::Written;
    // A file made anew where the check found none: another copy, saving at once where
    // no lock is had on a file not yet there (Windows), put its own in place first, and
    // nothing was written. It is checked again, and asked about as any change.
    else if (attempt.disk.state == DiskCheck::State::Vanished &&
             file.store.read(file.path).status == FileRead::Status::Read)
        attempt.result = Attempt::Result::Again;
    return attempt;
}

}  // namespace

bool save_with_message(Console& con, AspectTable& table, DataFile& file) {
    // The file that the user agreed to write over: what another program writes while
    // the question stands is asked about in turn.
    std::optional<Agreed> agreed;
    for (;;) {
        Attempt attempt = try_save(con, table, file, agreed);
        switch (attempt.result) {
            case Attempt::Result::Again:
                continue;
            case Attempt::Result::Ask:
                if (!may_write_over(con, question_for(file, attempt.disk)))
                    return false;
                agreed = Agreed{attempt.disk.state, std::move(attempt.disk.text),
                                std::move(attempt.disk.identity), attempt.disk.leads_to};
                continue;
            case Attempt::Result::Failed:
                return fail(con, attempt.written.reason);
            case Attempt::Result::Written:
                break;
        }
        cover_message(con, kSaving);
        // The new table is in DATA1.SEQ, but may not survive a power loss.
        if (attempt.written.status == FileWrite::Status::WrittenNotDurable)
            note(con, std::string(kNotSynced) + utf8_to_cp437(attempt.written.reason));
        // The other programs may open the other name, and not see this table.
        if (!attempt.disk.case_twin.empty())
            note(con, "  SAVED TO " + utf8_to_cp437(last_name(file.path)) + ", NOT TO " +
                          utf8_to_cp437(last_name(attempt.disk.case_twin)) +
                          ": THE NAMES DIFFER ONLY IN CASE");
        return true;
    }
}

}  // namespace aspects
