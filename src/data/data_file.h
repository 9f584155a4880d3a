// DATA1.SEQ as a file: what this run knows of it beside the table (DataFile), the
// messages that name it, and its load, save and check through the platform's
// FileStore. Its text format is in data_text.h, its names in dos_names.h.
#pragma once

#include <string>
#include <string_view>

#include "base/outcome.h"
#include "data/aspect_table.h"
#include "data/dos_names.h"
#include "data/file_store.h"

namespace aspects {

// The state of the safe save, which the table's own fields do not hold: the store
// that reaches the host's files, the host path of the DATA1.SEQ that was loaded, and
// its bytes as last loaded or saved, against which a save first checks the file.
struct DataFile {
    FileStore& store;
    std::string path{};
    std::string disk_text{};
    // Who the file was and where it lay when last loaded or saved (FileRead's identity
    // and place), against which a save checks that the name still leads there.
    std::string identity{};
    std::string place{};
};

// "B:DATA1.SEQ (./DATA1.SEQ): reason", the form of every file message, with the file
// named as data_file_label names it; for a folder answer "/data/DATA1.SEQ: reason".
[[nodiscard]] std::string file_message(const AspectTable& table, const DataFile& file,
                                       std::string_view reason);

// Finds and reads DATA1.SEQ for the table's drive; sets the file's path and disk_text
// and the table's saved flag. On failure the reason is the whole error message
// (file_message), and the table is as it was.
[[nodiscard]] Outcome load_data_file(AspectTable& table, DataFile& file);

// Writes the table to the file's path through the store; sets the saved flag and
// disk_text unless the write failed, in which case the old file is as it was.
[[nodiscard]] FileWrite save_data_file(AspectTable& table, DataFile& file);

// DATA1.SEQ on disk against its bytes as last loaded or saved (disk_text), read again
// before a save so that another program's changes are not written over unasked. The
// file checked, and then saved, is the one loaded while its name is there; only once
// it is gone is the name looked up again in the folder (another program may have
// renamed it to another letter case), and the path follows it. Elsewhere: the name
// now leads to another file than the one loaded or saved, in another place (a link
// re-pointed, a folder swapped, a drive mapped to another folder), or to none there;
// a file put in the same place by another program's save is Changed, not Elsewhere,
// and one simply deleted is Vanished. Five states, not Outcome's two, because the save
// asks a different question for each.
struct [[nodiscard]] DiskCheck {
    enum class State { Unchanged, Changed, Elsewhere, Vanished, Unreadable };
    State state = State::Unreadable;
    std::string reason;    // the platform's reason, when Unreadable
    std::string text;      // the file's bytes, where it was read
    std::string identity;  // the file's identity, where it was read
    std::string leads_to;  // the path the name now leads to, when Elsewhere
    // The path of another file in the same folder whose name differs from the one
    // checked only in letter case (DATA1.SEQ beside data1.seq), which the other
    // programs may open instead; empty when there is none.
    std::string case_twin;
};
[[nodiscard]] DiskCheck check_data_file(const AspectTable& table, DataFile& file);

// The store's save lock on the file's path (FileStore::lock_for_save), held while this
// lives, so that no other copy of this program checks or writes the file in between.
class [[nodiscard]] SaveLockHold {
  public:
    explicit SaveLockHold(const DataFile& file)
        : store_(file.store), lock_(file.store.lock_for_save(file.path)) {}
    ~SaveLockHold() {
        if (lock_.status == SaveLock::Status::Held)
            store_.unlock_save();
    }
    SaveLockHold(const SaveLockHold&) = delete;
    SaveLockHold& operator=(const SaveLockHold&) = delete;
    [[nodiscard]] const SaveLock& lock() const { return lock_; }

  private:
    FileStore& store_;
    SaveLock lock_;
};

// What a save finds once it holds the lock (`hold`, taken on the path `locked`),
// before it writes: the file checked by check_data_file, and what to do. Write: the
// file may be written, after the question where needs_asking says so. Again: the
// check followed the file to a new name, where the lock is to be taken anew. Failed:
// the lock or the check failed, with the reason. The S key and --repair both save by
// these steps.
struct [[nodiscard]] SaveCheck {
    enum class Result { Write, Again, Failed };
    Result result = Result::Failed;
    DiskCheck disk;
    std::string reason;  // when Failed
};
[[nodiscard]] SaveCheck check_before_save(const SaveLockHold& hold, const std::string& locked,
                                          const AspectTable& table, DataFile& file);

// Whether a save asks before it writes over the file as checked: another program
// changed it since it was last loaded or saved, or its name now leads elsewhere.
[[nodiscard]] bool needs_asking(const DiskCheck& disk);

}  // namespace aspects
