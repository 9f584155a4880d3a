#include "data/dos_names.h"

#include "notation/text.h"

namespace aspects {

bool is_drive_letter(std::string_view text) {
    return (text.size() == 1 || (text.size() == 2 && text[1] == ':')) && is_ascii_letter(text[0]);
}

bool has_drive_prefix(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' && is_ascii_letter(name[0]);
}

}  // namespace aspects
