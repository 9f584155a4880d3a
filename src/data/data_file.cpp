#include "data/data_file.h"

#include <utility>

#include "data/data_text.h"
#include "data/dos_names.h"

namespace aspects {

std::string file_message(const AspectTable& table, std::string_view reason) {
    return data_file_label(table.drive, table.data_path) + ": " + std::string(reason);
}

Outcome load_data_file(AspectTable& table, FileStore& files) {
    table.data_path = files.data_path(table.drive);
    FileRead file = files.read(table.data_path);
    if (file.status != FileRead::Status::Read)
        return Outcome::failure(file_message(table, file.reason));
    if (const Outcome parsed = parse_data_text(file.text, table); parsed.failed())
        return Outcome::failure(file_message(table, parsed.reason()));
    table.disk_text = std::move(file.text);
    table.saved = true;
    return Outcome::done();
}

FileWrite save_data_file(AspectTable& table, FileStore& files) {
    std::string text = format_data_text(table);
    FileWrite written = files.replace(table.data_path, text);
    if (written.status != FileWrite::Status::Failed) {
        table.disk_text = std::move(text);
        table.saved = true;
    }
    return written;
}

DiskCheck check_data_file(const AspectTable& table, FileStore& files) {
    FileRead file = files.read(table.data_path);
    switch (file.status) {
        case FileRead::Status::Read:
            return {file.text == table.disk_text ? DiskCheck::State::Unchanged
                                                 : DiskCheck::State::Changed,
                    {}};
        case FileRead::Status::Missing:
            return {DiskCheck::State::Vanished, {}};
        case FileRead::Status::Failed:
            break;
    }
    return {DiskCheck::State::Unreadable, std::move(file.reason)};
}

}  // namespace aspects
