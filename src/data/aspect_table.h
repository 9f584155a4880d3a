// The one state of the program, the AspectTable, and the fixed layout of one aspect
// record: orb (1-6), type (7), value (8-13), name (the last three characters).
// Reading a record's fields and building a record are pure functions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace aspects {

inline constexpr int kSlotCount = 16;   // slots 0 to 15; 1 to 15 usable
inline constexpr int kMaxAspects = 15;  // the most aspects the table can list
inline constexpr int kMapCells = 180;   // whole degrees 1 to 180
inline constexpr int kPassThroughLines = 9;
inline constexpr std::string_view kBlankRecord = "000000000000000";

// The two angles of an aspect in decimal degrees: its exact angle and the tolerance on
// either side of it. Kept together so that the two are never passed in swapped order.
struct Angles {
    double value = 0;
    double orb = 0;
};

struct AspectTable {
    double count = 0;                                         // listed aspects, held as read
    std::array<std::string, kSlotCount> slots;                // record texts
    std::string map;                                          // the orb map, one cell per degree
    std::array<std::string, kPassThroughLines> pass_through;  // carried through unchanged
    std::string after_pass_through;  // the file's text after the ninth line, as read
    bool saved = false;              // no unsaved changes since load/save
    std::string drive;               // the drive answer, as typed
    // The angles that each slot's cells were claimed with in this run, as typed: the
    // record keeps them only to six characters, which cannot always tell which cells
    // they hold. Unknown for slots as loaded, and after an erase.
    std::array<std::optional<Angles>, kSlotCount> claimed;
};

// The initial state: count 0, every slot blank, the map free, the rest empty.
void init_table(AspectTable& table);

// A number rounded to the nearest whole number, a half to the even neighbour (2.5
// gives two, 3.5 four), as the DOS-era BASIC programs that read DATA1.SEQ round. The
// number is taken as DATA1.SEQ writes it, to 16 significant digits, so that what a
// save lists is what a new load lists.
[[nodiscard]] double round_as_written(double x);
// The same, clamped to -1..16, for a count or a typed slot number.
[[nodiscard]] int rounded_whole(double x);
// The table's count so rounded: the slots it lists are 1 to this.
[[nodiscard]] int rounded_count(const AspectTable& table);

// The fields of a record text, by fixed positions.
[[nodiscard]] double record_value(std::string_view record);      // positions 8-13
[[nodiscard]] double record_orb(std::string_view record);        // positions 1-6
[[nodiscard]] std::string record_type(std::string_view record);  // position 7 (empty if missing)
[[nodiscard]] std::string record_name(std::string_view record);  // the last three characters
[[nodiscard]] Angles record_angles(std::string_view record);     // value and orb, as stored

// The record of an aspect: orb field, type, value field ("000000" for 0), name
// (cut or padded with spaces to three characters).
[[nodiscard]] std::string make_record(Angles angles, char type, std::string_view name);

}  // namespace aspects
