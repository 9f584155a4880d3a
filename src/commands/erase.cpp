#include "commands/erase.h"

namespace aspects {

void erase_all(Console& con, AspectTable& table) {
    clear_screen(con);
    print_line_marked(con, "  CLEAR ALL ASPECTS ([Y]/[N])?");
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
