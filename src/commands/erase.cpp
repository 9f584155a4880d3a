/*
 * Erases the table's aspects after one confirming key.
 */
#include "commands/erase.h"

namespace aspects {

void erase_all(Console& con, AspectTable& table) {
    clear_screen(con);
    print_line_marked(con, "  CLEAR ALL ASPECTS ([Y]/[N])?");
    Key key = wait_key(con);
    // Any key but Y, not just N, keeps the table.
    if (is_key(key, 'Y'))
        erase_all_aspects(table);
}

}  // namespace aspects
