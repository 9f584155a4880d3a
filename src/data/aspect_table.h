// The one state of the program, the AspectTable, the operations that change its
// aspects, and the fixed layout of one aspect record: orb (1-6), type (7), value
// (8-13), name (the last three characters). Reading and building a record are pure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbmap/orb_map.h"

namespace aspects {

inline constexpr int kSlotCount = 16;  // slots 0 to 15; 1 to 15 usable
// The most aspects the table can list: one for each slot the map can mark.
inline constexpr int kMaxAspects = kMapSlots;
inline constexpr int kPassThroughLines = 9;
inline constexpr std::string_view kBlankRecord = "000000000000000";
inline constexpr std::size_t kRecordLength = 16;  // as make_record builds one
inline constexpr double kMaxAspectValue = 180;    // an aspect's value lies in 0 to this
// The largest value in degrees that an aspect gets from the dialog: minutes of 60 or
// more are carried, so a value typed below kMaxAspectValue as 179.9999 (179 degrees, 99
// minutes, 99.99 seconds) comes short of 179 degrees, 99 minutes and 100 seconds.
inline constexpr double kMaxStoredValue = kMaxAspectValue - 1 + 99.0 / 60 + 100.0 / 3600;

// Whether a record's type field is one of the four types, "1" to "4".
[[nodiscard]] constexpr bool is_aspect_type(std::string_view type) {
    return type.size() == 1 && type[0] >= '1' && type[0] <= '4';
}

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

// The rule of the table. Only the four operations below assign its count, slots, map
// and claimed angles, and each keeps, from one to the next:
// - The listed slots are 1 to the rounded count, at most 15. Slot 0 and every slot
//   after the listed ones hold BlankRecord and no claimed angles (a load, which fills
//   the listed slots only, comes after init_table).
// - A slot's claimed angles, where known, are those its record was made from, and the
//   map holds their range marked for the slot, as claim_cells marked it.
// - No two listed ranges share a cell: a store that meets another's cell is refused
//   and changes nothing, the map included.
// - Releasing a slot (release_slot) frees the cells it holds and none of another's;
//   a slot after the listed ones, about to be added, holds none. The records cannot
//   tell one case: of two loaded aspects of value 0 whose orb fields both read
//   ".00001", one may hold degree 1 as a lone "+", and the release of either frees it.

// The initial state: count 0, every slot blank, the map free, the rest empty.
void init_table(AspectTable& table);

// Erases every aspect: count 0, every slot blank, the map free, nothing claimed. The
// pass-through lines and the saved flag stay as they were.
void erase_all_aspects(AspectTable& table);

// Takes the aspects a file holds: its count, the records of the slots it lists (1 to
// the rounded count, in order) and its map, cells as the file has them. The claims
// of this run are forgotten; slots after the listed ones keep their text.
void take_loaded_aspects(AspectTable& table, double count, std::vector<std::string> records,
                         std::string map);

// The listed slots are 1 to this: the rounded count, within 0 to 15.
[[nodiscard]] int listed_slots(const AspectTable& table);
// Whether the slot is one of those listed, which a change may store into.
[[nodiscard]] bool is_listed_slot(const AspectTable& table, int slot);
// The slot an addition fills: the one after the last listed (a negative count lists
// nothing); none when 15 are listed.
[[nodiscard]] std::optional<int> slot_to_add(const AspectTable& table);

// What store_aspect did.
enum class StoreResult {
    Stored,    // the record is in the slot, its range in the map
    Overlap,   // the range meets a cell not free (another's, or one a short map lacks);
               // nothing changed
    NotASlot,  // neither a listed slot nor the one to add; nothing changed
};

// The release that moving a slot's range starts with: every cell that the slot's
// claim took, as exactly as the table knows it: from the angles it was claimed with
// in this run, else from its record (release_cells), a lone "+" at degree 1 of a
// record of value 0 and orb ".00001" included unless another listed slot holds it.
[[nodiscard]] std::string release_slot(const AspectTable& table, int slot);

// Moves the slot's range in the map to that of the angles as typed (the slot's old
// cells released, the new ones claimed) and stores the record made of them. Into the
// slot of slot_to_add the count goes up by one, or, where a fraction would make that
// round to another slot (1.5 + 1 rounds to 2), becomes the slot's number.
[[nodiscard]] StoreResult store_aspect(AspectTable& table, int slot, Angles typed, char type,
                                       std::string_view name);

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
[[nodiscard]] std::string_view record_value_field(std::string_view record);  // positions 8-13
[[nodiscard]] std::string_view record_orb_field(std::string_view record);    // positions 1-6
[[nodiscard]] double record_value(std::string_view record);                  // positions 8-13
[[nodiscard]] double record_orb(std::string_view record);                    // positions 1-6
[[nodiscard]] std::string record_type(std::string_view record);  // position 7 (empty if missing)
[[nodiscard]] std::string record_name(std::string_view record);  // the last three characters
[[nodiscard]] Angles record_angles(std::string_view record);     // value and orb, as stored
// Where the bounds of the claim lay that the record was made from (fields_reach).
[[nodiscard]] RecordReach record_reach(std::string_view record);

// The record of an aspect: orb field, type, value field ("000000" for 0), name
// (cut or padded with spaces to three characters).
[[nodiscard]] std::string make_record(Angles angles, char type, std::string_view name);

}  // namespace aspects
