// The real terminal, through ncursesw: shows the virtual screen (CP437 glyphs as
// Unicode, or the line-drawing set outside UTF-8), decodes keys into PC key texts,
// and restores the terminal when it goes out of scope, whatever the way out.
#pragma once

#include <optional>

#include "console/terminal.h"

namespace aspects {

class CursesTerminal : public Terminal {
  public:
    CursesTerminal();  // throws std::runtime_error when there is no usable terminal
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void show(const Screen& screen) override;
    std::optional<Key> read_key(bool wait) override;
    void beep() override;

  private:
    void* screen_ = nullptr;  // the ncurses SCREEN
    bool utf8_ = false;
    bool colours_ = false;
};

}  // namespace aspects
