// The entry dialog of change (C) and add (A): value, orb, name and type asked row by
// row below the main screen. The cells the slot holds are released and the new range
// claimed from the angles as typed, so the map holds what each aspect was given.
#include "commands/entry_dialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "notation/notation.h"
#include "orbmap/orb_map.h"

namespace aspects {

namespace {

constexpr double kMaxValue = 180;
constexpr double kOrbLimit = 32768;  // orbs from here on cannot be shown

void print_slot_label(Console& con, int slot) {
    print(con, "#");
    print_number(con, slot);
}

double ask_value(Console& con, AspectTable& table, int slot) {
    for (;;) {
        table.saved = false;
        print_slot_label(con, slot);
        print_highlight(con, "ASPECT");
        double typed = input_number(con, " IN DDD.MM");
        if (typed >= 0 && typed <= kMaxValue)
            return dms_to_degrees(typed);
    }
}

double ask_orb(Console& con, int slot) {
    for (;;) {
        print_slot_label(con, slot);
        print(con, "ASPECT ");
        print_highlight(con, "ORB");
        double orb = dms_to_degrees(input_number(con, " IN DDD.MM"));
        if (orb >= 0 && orb < kOrbLimit)
            return orb;
    }
}

// A comma in the stored name would split the record in two fields in DATA1.SEQ.
std::string ask_name(Console& con, int slot) {
    for (;;) {
        print_slot_label(con, slot);
        print_highlight(con, "NAME");
        std::string name = (input_whole_line(con, " 3-LETTERS? ") + "   ").substr(0, 3);
        if (name.find(',') == std::string::npos)
            return name;
    }
}

char ask_type(Console& con, int slot) {
    for (;;) {
        print_slot_label(con, slot);
        print_highlight(con, "TYPE");
        std::string type = input_text(con, " ");
        if (type.size() == 1 && type[0] >= '1' && type[0] <= '4')
            return type[0];
    }
}

}  // namespace

void change_aspect(Console& con, AspectTable& table) {
    print_line(con);
    const int slot = rounded_whole(input_number(con, "WHICH #"));
    if (slot < 1 || slot > rounded_count(table) || slot > kMaxAspects)
        return;
    enter_aspect(con, table, slot);
}

void add_aspect(Console& con, AspectTable& table) {
    // The new aspect goes into the slot after the last listed one (a negative count
    // lists nothing), and never past the last slot.
    const int slot = std::max(rounded_count(table), 0) + 1;
    if (slot > kMaxAspects) {
        beep(con);
        return;
    }
    // The count goes up by one; where a fraction would make that round to another
    // slot (1.5 + 1 rounds to 2, 14.5 + 1 to 16), it becomes the slot's number.
    // A refused addition puts the count back exactly as it was.
    const double before = table.count;
    table.count = rounded_whole(table.count + 1) == slot ? table.count + 1 : slot;
    print_line(con);
    if (!enter_aspect(con, table, slot))
        table.count = before;
}

bool enter_aspect(Console& con, AspectTable& table, int slot) {
    const double value = ask_value(con, table, slot);
    const double orb = ask_orb(con, slot);
    const std::string name = ask_name(con, slot);
    const char type = ask_type(con, slot);
    print_line(con);
    print_line(con, "ONE MOMENT");

    // The record keeps the angles only to its six-character fields; the map takes them
    // as typed, and the table keeps them so, for the release of the next change.
    const Angles typed{value, orb};
    auto claimed = claim_cells(release_slot(table, slot), slot, typed);
    if (!claimed) {
        print_line(con);
        // The beep after the message, so that it sounds once the message stands.
        print_line_highlight(con, " ORB OVERLAP! PRESS TO TRY AGAIN ");
        beep(con);
        wait_key(con);
        return false;
    }
    table.map = std::move(*claimed);
    table.claimed[slot] = typed;
    print_line(con);
    table.slots[slot] = make_record(typed, type, name);
    return true;
}

}  // namespace aspects
