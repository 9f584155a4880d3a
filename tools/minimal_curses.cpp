// The yardstick of the benchmark: the least a curses program does to show the drive
// prompt, with the savings the program makes too (only the locale's character set,
// only the standard capabilities). It starts curses, prints "Drive? B" where the
// program's drive prompt stands (row 5, column 1), waits for one key and ends.
#include <curses.h>

#include <clocale>

int main() {
    std::setlocale(LC_CTYPE, "");
    use_extended_names(FALSE);
    initscr();
    cbreak();
    noecho();
    mvaddstr(4, 0, "Drive? B");
    move(4, 7);
    refresh();
    getch();
    endwin();
    return 0;
}
