// The Windows console's screen over a fake console: a frame whose write fails is
// written whole the next time, a frame after a good write sends only the rows that
// changed, and the original screen buffer is active again at every end, a crash's
// included; on a console host whose new buffers share the old one's cells, the
// window's contents are written back instead.
#include "platform/windows/console_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/windows/console_frame_windows.h"
#include "platform/windows/crash_restore_windows.h"

namespace aspects {
namespace {

const HANDLE kInput = reinterpret_cast<HANDLE>(0x10);
const HANDLE kOriginal = reinterpret_cast<HANDLE>(0x20);
const HANDLE kOwn = reinterpret_cast<HANDLE>(0x30);

constexpr SHORT kBufferColumns = 300;
constexpr SHORT kBufferRows = 300;
// The original buffer's window stands below the top of its scroll-back.
constexpr SMALL_RECT kOriginalWindow{0, 100, 79, 124};

struct FakeBuffer {
    std::vector<CHAR_INFO> cells;  // kBufferRows * kBufferColumns
    SMALL_RECT window{};
    COORD cursor{0, 0};
};

// A console of two buffers. Writes are copied cell by cell into the buffer they name,
// so a test reads what the screen shows.
struct FakeConsole {
    std::map<HANDLE, FakeBuffer> buffers;
    HANDLE active = kOriginal;
    std::vector<HANDLE> activations;
    std::vector<HANDLE> closed;
    // Each write_output: the buffer and the rectangle it was asked to write.
    std::vector<std::pair<HANDLE, SMALL_RECT>> writes;
    bool shares_cells = false;  // the own buffer's cells are the original's (Wine on a terminal)
    int failing_writes = 0;     // the next that many frame writes draw half, then fail
};

// The cells that one write may carry: the console's calls share a heap of 64 KB.
constexpr int kConsoleHeapCells = 65536 / static_cast<int>(sizeof(CHAR_INFO));

FakeConsole g_console;

FakeBuffer& buffer_of(HANDLE handle) {
    if (g_console.shares_cells && handle == kOwn)
        return g_console.buffers.at(kOriginal);
    return g_console.buffers.at(handle);
}

CHAR_INFO cell_of(wchar_t glyph) {
    CHAR_INFO cell{};
    cell.Char.UnicodeChar = glyph;
    cell.Attributes = kNormalAttributes;
    return cell;
}

BOOL fake_write(HANDLE output, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
    g_console.writes.emplace_back(output, *region);
    if (size.X * size.Y >= kConsoleHeapCells) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    FakeBuffer& buffer = buffer_of(output);
    SHORT bottom = region->Bottom;
    const bool fail = g_console.failing_writes > 0 && size.X > 1;
    if (fail) {
        --g_console.failing_writes;
        bottom = static_cast<SHORT>(region->Top + (region->Bottom - region->Top) / 2);
    }
    for (SHORT y = region->Top; y <= bottom; ++y) {
        for (SHORT x = region->Left; x <= region->Right; ++x) {
            const int source = (from.Y + y - region->Top) * size.X + (from.X + x - region->Left);
            buffer.cells[static_cast<std::size_t>(y * kBufferColumns + x)] =
                cells[static_cast<std::size_t>(source)];
        }
    }
    if (fail) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

BOOL fake_read(HANDLE output, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region) {
    if (size.X * size.Y >= kConsoleHeapCells) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const FakeBuffer& buffer = buffer_of(output);
    for (SHORT y = region->Top; y <= region->Bottom; ++y) {
        for (SHORT x = region->Left; x <= region->Right; ++x) {
            const int target = (from.Y + y - region->Top) * size.X + (from.X + x - region->Left);
            cells[static_cast<std::size_t>(target)] =
                buffer.cells[static_cast<std::size_t>(y * kBufferColumns + x)];
        }
    }
    return TRUE;
}

const WindowsConsoleOps kFake{
    .get_std_handle = +[](DWORD which) { return which == STD_INPUT_HANDLE ? kInput : kOriginal; },
    .get_mode =
        +[](HANDLE, DWORD* mode) {
            *mode = 0x1F7;
            return TRUE;
        },
    .set_mode = +[](HANDLE, DWORD) { return TRUE; },
    .get_input_code_page = +[]() { return UINT{437}; },
    .get_output_code_page = +[]() { return UINT{437}; },
    .set_input_code_page = +[](UINT) { return TRUE; },
    .set_output_code_page = +[](UINT) { return TRUE; },
    .get_cursor_info =
        +[](HANDLE, CONSOLE_CURSOR_INFO* info) {
            *info = {25, TRUE};
            return TRUE;
        },
    .set_cursor_info = +[](HANDLE, const CONSOLE_CURSOR_INFO*) { return TRUE; },
    .set_cursor_position =
        +[](HANDLE output, COORD position) {
            buffer_of(output).cursor = position;
            return TRUE;
        },
    .set_text_attribute = +[](HANDLE, WORD) { return TRUE; },
    .get_buffer_info =
        +[](HANDLE output, CONSOLE_SCREEN_BUFFER_INFO* info) {
            const FakeBuffer& buffer = g_console.buffers.at(output);
            *info = {};
            info->dwSize = {kBufferColumns, kBufferRows};
            info->srWindow = buffer.window;
            info->dwCursorPosition = buffer.cursor;
            info->wAttributes = kNormalAttributes;
            return TRUE;
        },
    .set_buffer_size =
        +[](HANDLE output, COORD size) {
            g_console.buffers.at(output).window = {0, 0, static_cast<SHORT>(size.X - 1),
                                                   static_cast<SHORT>(size.Y - 1)};
            return TRUE;
        },
    .create_buffer =
        +[]() {
            FakeBuffer& own = g_console.buffers[kOwn];
            own.cells.assign(kBufferRows * kBufferColumns, cell_of(L' '));
            own.window = {0, 0, 79, 24};
            return kOwn;
        },
    .set_active_buffer =
        +[](HANDLE output) {
            g_console.active = output;
            g_console.activations.push_back(output);
            return TRUE;
        },
    .read_output = fake_read,
    .write_output = fake_write,
    .close_handle =
        +[](HANDLE handle) {
            g_console.closed.push_back(handle);
            return TRUE;
        },
};

// A screen whose every row starts with a letter of its own and a second mark.
Screen screen_marked(char mark) {
    Screen screen;
    for (int r = 0; r < kRows; ++r) {
        screen.cells[r][0].ch = static_cast<std::uint8_t>('A' + r);
        screen.cells[r][40].ch = static_cast<std::uint8_t>(mark);
    }
    return screen;
}

// The rows (from 0) of the buffer's window that do not show the frame of the screen at
// their top left, with blanks beyond it.
std::vector<int> rows_unlike(HANDLE output, const Screen& screen) {
    const FakeBuffer& buffer = buffer_of(output);
    const COORD size = size_of(buffer.window);
    const ConsoleFrame frame = console_frame(screen, size.Y, size.X);
    std::vector<int> unlike;
    for (int r = 0; r < size.Y; ++r) {
        for (int c = 0; c < size.X; ++c) {
            const CHAR_INFO& shown = buffer.cells[static_cast<std::size_t>(
                (buffer.window.Top + r) * kBufferColumns + buffer.window.Left + c)];
            ConsoleCell wanted;
            if (r < frame.rows && c < frame.columns)
                wanted = frame.cells[static_cast<std::size_t>(r * frame.columns + c)];
            if (shown.Char.UnicodeChar != static_cast<wchar_t>(wanted.glyph) ||
                shown.Attributes != wanted.attributes) {
                unlike.push_back(r);
                break;
            }
        }
    }
    return unlike;
}

class WindowsConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_console = {};
        FakeBuffer& original = g_console.buffers[kOriginal];
        original.cells.assign(kBufferRows * kBufferColumns, cell_of(L'.'));
        original.window = kOriginalWindow;
        original.cursor = {3, 110};
    }
    std::vector<std::pair<HANDLE, SMALL_RECT>> writes_since(std::size_t from) const {
        return {g_console.writes.begin() + static_cast<std::ptrdiff_t>(from),
                g_console.writes.end()};
    }
};

bool is_rows(const SMALL_RECT& region, SHORT top, SHORT bottom) {
    return region.Left == 0 && region.Right == 79 && region.Top == top && region.Bottom == bottom;
}

TEST_F(WindowsConsoleTest, AFrameAfterAGoodWriteSendsOnlyTheRowsThatChanged) {
    WindowsConsole console(kFake);
    ASSERT_EQ(g_console.active, kOwn);
    const std::size_t before = g_console.writes.size();
    Screen screen = screen_marked('x');
    console.show(screen);
    console.show(screen);  // unchanged: nothing is sent
    screen.cells[6][10].ch = 'q';
    screen.cells[9][79].ch = 'r';
    console.show(screen);
    const auto writes = writes_since(before);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, kOwn);
    EXPECT_TRUE(is_rows(writes[0].second, 0, 24));
    EXPECT_TRUE(is_rows(writes[1].second, 6, 9));
    EXPECT_TRUE(rows_unlike(kOwn, screen).empty());
}

TEST_F(WindowsConsoleTest, AFailedWriteLeavesTheNextFrameToBeWrittenWhole) {
    // Each case: the frame shown after the failed one.
    for (const bool same_again : {true, false}) {
        SCOPED_TRACE(same_again ? "the failed frame again" : "the frame before it again");
        SetUp();
        WindowsConsole console(kFake);
        const Screen first = screen_marked('1');
        const Screen second = screen_marked('2');
        console.show(first);
        g_console.failing_writes = 1;
        console.show(second);  // draws rows 0 to 12 of it, then fails
        ASSERT_FALSE(rows_unlike(kOwn, second).empty());
        const std::size_t before = g_console.writes.size();
        const Screen& next = same_again ? second : first;
        console.show(next);
        const auto writes = writes_since(before);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_TRUE(is_rows(writes[0].second, 0, 24));
        EXPECT_TRUE(rows_unlike(kOwn, next).empty());
    }
}

// A window of 250 by 120 cells is more than one write can carry through the console's
// heap: the frame goes in pieces, and all of it shows.
TEST_F(WindowsConsoleTest, AWindowTooBigForOneWriteIsDrawnWhole) {
    g_console.buffers.at(kOriginal).window = {0, 100, 249, 219};
    WindowsConsole console(kFake);
    ASSERT_EQ(size_of(g_console.buffers.at(kOwn).window).X, 250);
    const std::size_t before = g_console.writes.size();
    const Screen screen = screen_marked('b');
    console.show(screen);
    EXPECT_TRUE(rows_unlike(kOwn, screen).empty());
    EXPECT_GT(g_console.writes.size() - before, 1u);
    // Nothing changed, nothing is sent.
    const std::size_t after = g_console.writes.size();
    console.show(screen);
    EXPECT_EQ(g_console.writes.size(), after);
}

TEST_F(WindowsConsoleTest, TheCursorIsPlacedInTheWindowAfterEachWrite) {
    WindowsConsole console(kFake);
    Screen screen = screen_marked('c');
    screen.row = 12;
    screen.column = 30;
    console.show(screen);
    EXPECT_EQ(g_console.buffers.at(kOwn).cursor.X, 29);
    EXPECT_EQ(g_console.buffers.at(kOwn).cursor.Y, 11);
}

TEST_F(WindowsConsoleTest, TheOriginalBufferIsActiveAgainAtTheEndAndNeverWrittenTo) {
    {
        WindowsConsole console(kFake);
        ASSERT_EQ(g_console.active, kOwn);
        console.show(screen_marked('e'));
    }
    EXPECT_EQ(g_console.active, kOriginal);
    ASSERT_EQ(g_console.closed.size(), 1u);
    EXPECT_EQ(g_console.closed[0], kOwn);
    // The window and its scroll-back hold what they held before the program started.
    for (const CHAR_INFO& cell : g_console.buffers.at(kOriginal).cells)
        ASSERT_EQ(cell.Char.UnicodeChar, L'.');
    for (const auto& [handle, region] : g_console.writes)
        EXPECT_NE(handle, kOriginal);
}

TEST_F(WindowsConsoleTest, ACrashMakesTheOriginalBufferActiveAgainOnce) {
    WindowsConsole console(kFake);
    console.show(screen_marked('k'));
    ASSERT_EQ(g_console.active, kOwn);
    restore_console_after_crash();
    EXPECT_EQ(g_console.active, kOriginal);
    const std::size_t activations = g_console.activations.size();
    restore_console_after_crash();  // a second crash while restoring does nothing more
    EXPECT_EQ(g_console.activations.size(), activations);
}

// A console host that reports a window with no cells, or one whose corners are the
// wrong way round: nothing is drawn or read there, and the program neither hangs nor
// runs out of memory.
TEST_F(WindowsConsoleTest, AWindowWithNoCellsIsNeitherDrawnNorRead) {
    for (const SMALL_RECT window : {SMALL_RECT{5, 100, 4, 99}, SMALL_RECT{40, 100, 0, 124}}) {
        SetUp();
        g_console.shares_cells = true;
        g_console.buffers.at(kOriginal).window = window;
        {
            WindowsConsole console(kFake);
            console.show(screen_marked('n'));
        }
        for (const auto& [handle, region] : g_console.writes)
            EXPECT_LE(region.Left, region.Right) << "a write to a window with no cells";
        for (const CHAR_INFO& cell : g_console.buffers.at(kOriginal).cells)
            ASSERT_EQ(cell.Char.UnicodeChar, L'.');
    }
}

// Wine on a Unix terminal: the window, as big as it is, holds its old contents again.
TEST_F(WindowsConsoleTest, WhereNewBuffersShareTheCellsTheWindowIsWrittenBackAtTheEnd) {
    for (const SMALL_RECT window : {kOriginalWindow, SMALL_RECT{0, 100, 249, 219}}) {
        SetUp();
        g_console.shares_cells = true;
        g_console.buffers.at(kOriginal).window = window;
        {
            WindowsConsole console(kFake);
            // The probe showed through, so the program draws in the original buffer.
            EXPECT_EQ(g_console.active, kOriginal);
            ASSERT_EQ(g_console.closed.size(), 1u);
            EXPECT_EQ(g_console.closed[0], kOwn);
            const Screen screen = screen_marked('w');
            console.show(screen);
            EXPECT_TRUE(rows_unlike(kOriginal, screen).empty());
        }
        for (const CHAR_INFO& cell : g_console.buffers.at(kOriginal).cells)
            ASSERT_EQ(cell.Char.UnicodeChar, L'.') << window.Right + 1 << " columns";
        EXPECT_EQ(g_console.buffers.at(kOriginal).cursor.X, 3);
        EXPECT_EQ(g_console.buffers.at(kOriginal).cursor.Y, 110);
    }
}

}  // namespace
}  // namespace aspects
