#include "data/data_file.h"

#include <utility>

#include "data/data_text.h"
#include "notation/cp437.h"
#include "notation/text.h"

namespace aspects {

namespace {

constexpr std::string_view kFileName = "DATA1.SEQ";

}  // namespace

bool names_a_drive(std::string_view drive) {
    const std::string answer = trim_spaces(drive);
    return answer.empty() || (is_ascii_letter(answer[0]) &&
                              (answer.size() == 1 || (answer.size() == 2 && answer[1] == ':')));
}

std::string data_file_name(std::string_view drive) {
    // "B" and "B:" both name B:DATA1.SEQ.
    const bool has_colon = !drive.empty() && drive.back() == ':';
    return std::string(drive) + (has_colon ? "" : ":") + std::string(kFileName);
}

std::string file_message(const AspectTable& table, std::string_view reason) {
    // A folder answer is named by the file's path alone: "/data:DATA1.SEQ" would name
    // no file at all.
    if (!names_a_drive(table.drive))
        return table.data_path + ": " + std::string(reason);
    return cp437_to_utf8(data_file_name(table.drive)) + " (" + table.data_path +
           "): " + std::string(reason);
}

std::optional<std::string> load_data_file(AspectTable& table, FileStore& files) {
    table.data_path = files.data_path(table.drive);
    FileRead file = files.read(table.data_path);
    if (file.status != FileRead::Status::Read)
        return file_message(table, file.reason);
    if (auto reason = parse_data_text(file.text, table))
        return file_message(table, *reason);
    table.disk_text = std::move(file.text);
    table.claimed.fill(std::nullopt);  // the map's cells are as the file has them
    table.saved = true;
    return std::nullopt;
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
