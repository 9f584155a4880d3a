#include "commands/entry_dialog.h"

#include <optional>
#include <string>

#include "notation/notation.h"

namespace aspects {

namespace {

constexpr double kOrbLimit = 32768;  // orbs from here on cannot be shown

void print_slot_label(Console& con, int slot) {
    print(con, "#");
    print_number(con, slot);
}

double ask_value(Console& con, int slot) {
    for (;;) {
        print_slot_label(con, slot);
        print_highlight(con, "ASPECT");
        double typed = input_number(con, " IN DDD.MM");
        if (typed >= 0 && typed <= kMaxAspectValue)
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
        if (is_aspect_type(type))
            return type[0];
    }
}

}  // namespace

void change_aspect(Console& con, AspectTable& table) {
    print_line(con);
    const int slot = rounded_whole(input_number(con, "WHICH #"));
    if (!is_listed_slot(table, slot))
        return;
    (void)enter_aspect(con, table, slot);
}

void add_aspect(Console& con, AspectTable& table) {
    const std::optional<int> slot = slot_to_add(table);
    if (!slot) {
        beep(con);
        return;
    }
    print_line(con);
    (void)enter_aspect(con, table, *slot);
}

bool enter_aspect(Console& con, AspectTable& table, int slot) {
    // The dialog is an unsaved change from its start, whether the aspect is stored or
    // refused, until the next save.
    table.saved = false;
    const double value = ask_value(con, slot);
    const double orb = ask_orb(con, slot);
    const std::string name = ask_name(con, slot);
    const char type = ask_type(con, slot);
    print_line(con);
    print_line(con, "ONE MOMENT");

    switch (store_aspect(table, slot, Angles{value, orb}, type, name)) {
        case StoreResult::Stored:
            print_line(con);
            return true;
        case StoreResult::Overlap:
            print_line(con);
            // The beep after the message, so that it sounds once the message stands.
            print_line_highlight(con, " ORB OVERLAP! PRESS TO TRY AGAIN ");
            beep(con);
            wait_key(con);
            return false;
        case StoreResult::NotASlot:
            break;
    }
    return false;
}

}  // namespace aspects
