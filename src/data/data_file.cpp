#include "data/data_file.h"

#include <utility>

#include "data/data_text.h"
#include "data/dos_names.h"

namespace aspects {

std::string file_message(const AspectTable& table, const DataFile& file, std::string_view reason) {
    return data_file_label(table.drive, file.path) + ": " + std::string(reason);
}

Outcome load_data_file(AspectTable& table, DataFile& file) {
    const DataLookup found = file.store.data_path(table.drive);
    file.path = found.path;
    // A lookup that could not tell whether the file is there in another case reads
    // nothing: taking the file for missing, a save would make a second one beside it.
    if (!found.unfinished.empty())
        return Outcome::failure(file_message(table, file, found.unfinished));
    FileRead read = file.store.read(file.path);
    if (read.status != FileRead::Status::Read)
        return Outcome::failure(file_message(table, file, read.reason));
    if (const Outcome parsed = parse_data_text(read.text, table); parsed.failed())
        return Outcome::failure(file_message(table, file, parsed.reason()));
    file.disk_text = std::move(read.text);
    file.identity = std::move(read.identity);
    file.place = std::move(read.place);
    table.saved = true;
    return Outcome::done();
}

FileWrite save_data_file(AspectTable& table, DataFile& file) {
    std::string text = format_data_text(table);
    // The load reads no more than this: a larger file would keep the table from the
    // next start, and from the check before the next save.
    if (text.size() > kMaxDataFileSize)
        return {FileWrite::Status::Failed, kTooLarge};
    FileWrite written = file.store.replace(file.path, text);
    if (written.status != FileWrite::Status::Failed) {
        file.disk_text = std::move(text);
        // The old text, which the move may leave here, is let go before the file is
        // read again: a save of a large file holds one copy of it beside the table.
        std::string().swap(text);
        table.saved = true;
        // The file the name leads to now: a new one where the save was by rename.
        FileRead now = file.store.read(file.path);
        file.identity = std::move(now.identity);
        file.place = std::move(now.place);
    }
    return written;
}

SaveCheck check_before_save(const SaveLockHold& hold, const std::string& locked,
                            const AspectTable& table, DataFile& file) {
    SaveCheck checked;
    if (hold.lock().status == SaveLock::Status::Failed) {
        checked.reason = hold.lock().reason;
        return checked;
    }
    checked.disk = check_data_file(table, file);
    if (checked.disk.state == DiskCheck::State::Unreadable) {
        checked.reason = checked.disk.reason;
        return checked;
    }
    // The check followed the file to its new name: the lock goes there too.
    checked.result = file.path != locked ? SaveCheck::Result::Again : SaveCheck::Result::Write;
    return checked;
}

bool needs_asking(const DiskCheck& disk) {
    return disk.state == DiskCheck::State::Changed || disk.state == DiskCheck::State::Elsewhere;
}

DiskCheck check_data_file(const AspectTable& table, DataFile& file) {
    // The name the folder gives for DATA1.SEQ now, in whatever case: another file
    // where the loaded one is still there, else the loaded one under its new name.
    const DataLookup lookup = file.store.data_path(table.drive);
    // A lookup that could not finish tells nothing of another name: the loaded one
    // stands, and is not looked for again should it be gone.
    const std::string found = lookup.unfinished.empty() ? lookup.path : file.path;
    FileRead read = file.store.read(file.path);
    DiskCheck check;
    if (!lookup.unfinished.empty() && read.status == FileRead::Status::Missing) {
        check.reason = lookup.unfinished;
        return check;
    }
    if (found != file.path && read.status == FileRead::Status::Missing) {
        file.path = found;
        read = file.store.read(file.path);
    } else if (found != file.path && read.status == FileRead::Status::Read) {
        // Where the file system does not tell case apart, both names reach the one
        // file, and the name goes as the folder spells it now.
        const FileRead other = file.store.read(found);
        if (other.status == FileRead::Status::Read && !read.identity.empty() &&
            !other.identity.empty()) {
            if (other.identity == read.identity)
                file.path = found;
            else
                check.case_twin = found;
        }
    }
    // Another place than the file's at the last load or save, and not that file itself
    // (which a folder renamed or moved and linked again still reaches).
    const bool same_file = read.status == FileRead::Status::Read && !file.identity.empty() &&
                           read.identity == file.identity;
    const bool elsewhere =
        !file.place.empty() && !read.place.empty() && read.place != file.place && !same_file;
    if (elsewhere)
        check.leads_to = read.leads_to.empty() ? file.path : read.leads_to;
    switch (read.status) {
        case FileRead::Status::Read:
            check.text = std::move(read.text);
            check.identity = std::move(read.identity);
            check.state = elsewhere                      ? DiskCheck::State::Elsewhere
                          : check.text == file.disk_text ? DiskCheck::State::Unchanged
                                                         : DiskCheck::State::Changed;
            return check;
        case FileRead::Status::Missing:
            check.state = elsewhere ? DiskCheck::State::Elsewhere : DiskCheck::State::Vanished;
            return check;
        case FileRead::Status::Failed:
            break;
    }
    check.state = DiskCheck::State::Unreadable;
    check.reason = std::move(read.reason);
    return check;
}

}  // namespace aspects
