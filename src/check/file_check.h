// What is wrong with a DATA1.SEQ, line by line, without changing it: the load's own
// refusal, records that read otherwise than they look, a map that disagrees with the
// records, and pass-through lines the suite's programs would not read; and the report
// that --check prints of them. Pure: the file's bytes come in, the findings go out.
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/aspect_table.h"
#include "data/file_store.h"

namespace aspects {

// One finding: the file's line it concerns (0 for the file as a whole, as when it
// cannot be read) and what is wrong, in words for the user with what to do about it.
// A problem is what the start refuses, what breaks the overlap rule, and what a save
// would lose or change in meaning; a note says what a save rewrites, or keeps unread,
// in a file that loads as it is meant to.
struct Finding {
    int line = 0;
    std::string what;
    bool note = false;
    bool operator==(const Finding&) const = default;
};

struct FileCheck {
    bool loaded = false;  // whether the start would take the file
    int aspects = 0;      // the aspects it lists, when loaded
    std::vector<Finding> findings;
    // Whether the map disagrees with the records, so that it is to be rebuilt.
    bool map_disagrees = false;
    // The records that stand before the map where the count plainly disagrees with
    // them (records_before_map).
    std::optional<int> records_found;
    [[nodiscard]] bool sound() const {
        return loaded && std::none_of(findings.begin(), findings.end(),
                                      [](const Finding& f) { return !f.note; });
    }
};

// How a report writes an angle: as the screen shows it, degrees and minutes ("51 26"),
// or with the degree and minute signs where the output is UTF-8 ("51°26′").
enum class AngleForm { Screen, Signs };
[[nodiscard]] std::string angle_text(double degrees, AngleForm form);

// The findings for the bytes of a DATA1.SEQ, read by the load's rules.
[[nodiscard]] FileCheck check_data_text(std::string_view text, AngleForm form = AngleForm::Screen);

// A file that cannot be read for the reason: one finding, the reason.
[[nodiscard]] FileCheck unreadable_check(const std::string& reason);

// The file at path read through the store as the start reads it, then checked; a file
// the store cannot read is one finding, the store's reason.
[[nodiscard]] FileCheck check_data_file_at(FileStore& files, const std::string& path,
                                           AngleForm form = AngleForm::Screen);

// The words of a report: "degree 5", "degrees 5 to 9", "degrees 1 to 3, 7 and 9 to
// 12"; and "aspect 3 (TRI, value 120 00, orb 8 00: degrees 112 to 128)", by the record
// rules, its angles in the form given.
[[nodiscard]] std::string degrees_text(const std::set<int>& degrees);
[[nodiscard]] std::string aspect_text(const AspectTable& table, int slot, AngleForm form);

// "PATH:LINE: what" for each finding ("PATH: what" for the file as a whole,
// "PATH:LINE: note: what" for a note), each ended by a line end.
[[nodiscard]] std::string format_findings(std::string_view path, const FileCheck& check);

// The report: "PATH:LINE: what" for each finding ("PATH: what" for the file as a whole,
// "PATH:LINE: note: what" for a note), then one summary line, each ended by a line end.
[[nodiscard]] std::string format_check(std::string_view path, const FileCheck& check);

}  // namespace aspects
