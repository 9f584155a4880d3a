// aspects --repair: DATA1.SEQ with its map rebuilt from its records, and the count set
// to the records found where it plainly disagrees with them; what changes, and the
// report of it. Pure: the file's bytes come in, the repaired table and the words go out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_check.h"
#include "data/aspect_table.h"

namespace aspects {

// One map cell that the repair changes: its degree, and its text before (empty where
// the map had no cell there) and after.
struct CellChange {
    int degree = 0;
    std::string before;
    char after = '0';
    bool operator==(const CellChange&) const = default;
};

struct RepairPlan {
    // Sound: nothing to repair. Repairable: `table` is the file repaired. Overlapping:
    // two records share a degree, so no map holds them both. Refused: the start
    // refuses the file, and no count makes it load.
    enum class Verdict { Sound, Repairable, Overlapping, Refused };
    Verdict verdict = Verdict::Refused;
    FileCheck check;                    // the findings on the file as it is
    AspectTable table;                  // the repaired table, when Repairable
    std::optional<int> count_set;       // the count the repair sets, where it sets one
    int map_line = 0;                   // the map's line, in the file read with that count
    std::vector<CellChange> changes;    // the map's cells that change, by degree
    bool map_cut = false;               // whether cells after the 180th are cut off
    std::vector<std::string> overlaps;  // each pair of records that share degrees
};

// The repair of the bytes of a DATA1.SEQ: each listed record's range claimed in table
// order on an empty map, by the orb map's own rules (claim_cells), with the count
// first set to the records found where records_before_map finds them. A file whose
// map the check finds in agreement with its records, and whose count is right, is
// Sound, whatever the map's edges that the records' precision explains.
[[nodiscard]] RepairPlan plan_repair(std::string_view text, AngleForm form = AngleForm::Screen);

// The report before the question: the findings, then what the repair changes (the
// count, and each run of map cells with its degrees, before and after), or why the
// file cannot be repaired; each line "PATH:LINE: what" and ended by a line end.
[[nodiscard]] std::string format_repair_plan(std::string_view path, const RepairPlan& plan);

}  // namespace aspects
