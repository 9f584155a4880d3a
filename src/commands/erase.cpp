// Erasing every aspect: asks first, and on Y blanks every slot, frees the map and
// lists nothing. The pass-through lines and the saved flag stay as they were.
#include "commands/erase.h"

namespace aspects {

void erase_all(Console& con, AspectTable& table) {
    clear_screen(con);
    print(con, "  CLEAR ALL ASPECTS (");
    print_highlight(con, "Y");
    print(con, "/");
    print_highlight(con, "N");
    print_line(con, ")?");
    Key key = wait_key(con);
    if (!is_key(key, 'Y'))
        return;
    for (auto& slot : table.slots)
        slot = kBlankRecord;
    table.map.assign(kMapCells, '0');
    table.claimed.fill(std::nullopt);
    table.count = 0;
}

}  // namespace aspects
