// Terminal key sequences as PC keys: whole sequences by their grammar, the modified
// cursor and function keys, the keypad, Alt, reports that must leave nothing, what a
// sequence cut short gives, and the LF of a CR LF.
#include "console/escape_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aspects {
namespace {

using Kind = SequenceDecode::Kind;

Key scan(int code) {
    return scan_key(static_cast<char>(code));
}

std::string describe(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        if (b == 27)
            out += "ESC";
        else if (b < 32 || b >= 127)
            out += "\\x" + std::to_string(b);
        else
            out += static_cast<char>(b);
    }
    return out;
}

struct Case {
    std::string bytes;
    Kind kind;
    Key key;
    std::size_t used;
};

void check(const std::vector<Case>& cases, bool more_may_come) {
    for (const Case& c : cases) {
        const SequenceDecode got = decode_sequence(c.bytes, more_may_come);
        SCOPED_TRACE(describe(c.bytes));
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.key, c.key);
        EXPECT_EQ(got.used, c.used);
    }
}

Case key(std::string bytes, Key k) {
    const std::size_t used = bytes.size();
    return {std::move(bytes), Kind::Key, std::move(k), used};
}
Case dropped(std::string bytes) {
    const std::size_t used = bytes.size();
    return {std::move(bytes), Kind::Drop, {}, used};
}

TEST(KeySequence, CursorAndEditingKeysInEveryForm) {
    check({key("\x1b[A", scan(72)), key("\x1bOB", scan(80)), key("\x1b[D", scan(75)),
           key("\x1bOC", scan(77)), key("\x1b[H", scan(71)), key("\x1bOF", scan(79)),
           key("\x1b[1~", scan(71)), key("\x1b[7~", scan(71)), key("\x1b[4~", scan(79)),
           key("\x1b[8~", scan(79)), key("\x1b[2~", scan(82)), key("\x1b[3~", scan(83)),
           key("\x1b[5~", scan(73)), key("\x1b[6~", scan(81)), key("\x1b[1;1A", scan(72)),
           key("\x1b[Z", scan(15))},
          true);
}

TEST(KeySequence, FunctionKeysInEveryForm) {
    const char* const numbered[] = {"11", "12", "13", "14", "15", "17",
                                    "18", "19", "20", "21", "23", "24"};
    const int codes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};
    for (int i = 0; i < 12; ++i)
        check({key(std::string("\x1b[") + numbered[i] + "~", scan(codes[i]))}, true);
    check({key("\x1bOP", scan(59)), key("\x1bOS", scan(62)), key("\x1b[[A", scan(59)),
           key("\x1b[[E", scan(63))},
          true);
}

TEST(KeySequence, ModifiedKeysGiveThePcKeysOwnCodes) {
    check(
        {
            // xterm: ESC [ 1 ; m letter and ESC [ n ; m ~
            key("\x1b[1;5D", scan(115)),
            key("\x1b[1;5C", scan(116)),
            key("\x1b[1;5H", scan(119)),
            key("\x1b[1;5F", scan(117)),
            key("\x1b[5;5~", scan(132)),
            key("\x1b[6;5~", scan(118)),
            key("\x1b[1;5A", scan(141)),
            key("\x1b[1;5B", scan(145)),
            key("\x1b[2;5~", scan(146)),
            key("\x1b[3;5~", scan(147)),
            key("\x1b[1;3A", scan(152)),
            key("\x1b[1;3B", scan(160)),
            key("\x1b[1;3D", scan(155)),
            key("\x1b[1;3C", scan(157)),
            key("\x1b[1;3H", scan(151)),
            key("\x1b[1;3F", scan(159)),
            key("\x1b[5;3~", scan(153)),
            key("\x1b[6;3~", scan(161)),
            key("\x1b[2;3~", scan(162)),
            key("\x1b[3;3~", scan(163)),
            // Shift with a cursor key is that key, as on the PC
            key("\x1b[1;2D", scan(75)),
            key("\x1b[1;2H", scan(71)),
            key("\x1b[6;2~", scan(81)),
            // Shift, Ctrl and Alt with function keys
            key("\x1b[1;2P", scan(84)),
            key("\x1b[1;2S", scan(87)),
            key("\x1b[15;2~", scan(88)),
            key("\x1b[21;2~", scan(93)),
            key("\x1b[1;5P", scan(94)),
            key("\x1b[21;5~", scan(103)),
            key("\x1b[1;3Q", scan(105)),
            key("\x1b[17;3~", scan(109)),
            key("\x1b[21;3~", scan(113)),
            key("\x1b[23;2~", scan(135)),
            key("\x1b[24;2~", scan(136)),
            key("\x1b[23;5~", scan(137)),
            key("\x1b[24;5~", scan(138)),
            key("\x1b[23;3~", scan(139)),
            key("\x1b[24;3~", scan(140)),
            // more than one modifier: Alt before Ctrl before Shift
            key("\x1b[1;7A", scan(152)),
            key("\x1b[1;6D", scan(115)),
            key("\x1b[1;8C", scan(157)),
            key("\x1b[1;4P", scan(104)),
            // SS3 with the modifier before the letter
            key("\x1bO5A", scan(141)),
            key("\x1bO3D", scan(155)),
            key("\x1bO2P", scan(84)),
            key("\x1bO1;5C", scan(116)),
            // rxvt: ^ Ctrl, $ Shift, @ Ctrl-Shift; lower-case arrows
            key("\x1b[2^", scan(146)),
            key("\x1b[7^", scan(119)),
            key("\x1b[11^", scan(94)),
            key("\x1b[3$", scan(83)),
            key("\x1b[12$", scan(85)),
            key("\x1b[5@", scan(132)),
            key("\x1b[a", scan(72)),
            key("\x1b[d", scan(75)),
            key("\x1bOd", scan(115)),
            key("\x1bOc", scan(116)),
            key("\x1bOa", scan(141)),
            // Alt sent as ESC before the key's sequence
            key("\x1b\x1b[A", scan(152)),
            key("\x1b\x1b[1;5D", scan(155)),
            key("\x1b\x1bOP", scan(104)),
            key("\x1b\x1b[6~", scan(161)),
        },
        true);
}

TEST(KeySequence, ModifiersThePcLacksDropTheWholeKey) {
    check({dropped("\x1b[1;9A"), dropped("\x1b[1;10D"), dropped("\x1b[1;0A"), dropped("\x1b[1;16~"),
           dropped("\x1b[2A"), dropped("\x1b[1;5Z"), dropped("\x1b[1;5;1A"), dropped("\x1b[3;5^"),
           dropped("\x1bO2;5A"), dropped("\x1b[25~"), dropped("\x1b[34;2~"), dropped("\x1b[E"),
           dropped("\x1bOE"), dropped("\x1b[G"), dropped("\x1b[1;5E"), dropped("\x1b[[F"),
           dropped("\x1bO5p"), dropped("\x1b\x1bOp"), dropped("\x1b\x1b[Z")},
          true);
}

// The numbers and letters between the keys' own name no key.
TEST(KeySequence, NumbersAndLettersOfNoKeyDrop) {
    check({dropped("\x1b[0~"), dropped("\x1b[9~"), dropped("\x1b[10~"), dropped("\x1b[16~"),
           dropped("\x1b[22~"), dropped("\x1b[0^"), dropped("\x1b[e"), dropped("\x1bOe"),
           dropped("\x1b[[@"), dropped("\x1b[T")},
          true);
}

TEST(KeySequence, TheKeypadGivesWhatItsKeysShow) {
    const std::string digits_finals = "pqrstuvwxy";
    for (int d = 0; d < 10; ++d)
        check({key(std::string("\x1bO") + digits_finals[d], Key(1, static_cast<char>('0' + d)))},
              true);
    check(
        {key("\x1bOn", "."), key("\x1bOM", Key(1, kEnter)), key("\x1bOk", "+"), key("\x1bOm", "-"),
         key("\x1bOj", "*"), key("\x1bOo", "/"), key("\x1bOX", "="), key("\x1bOl", ",")},
        true);
}

TEST(KeySequence, ReportsAndControlStringsLeaveNothing) {
    check({dropped("\x1b[200~"),
           dropped("\x1b[201~"),
           dropped("\x1b[I"),
           dropped("\x1b[O"),
           dropped("\x1b[M !\""),
           dropped("\x1b[M\xff\xfe\xfd"),
           dropped("\x1b[<0;10;10M"),
           dropped("\x1b[<0;10;10m"),
           dropped("\x1b[32;5;7M"),
           dropped("\x1b[?1;2c"),
           dropped("\x1b[0n"),
           dropped("\x1b[12;40R"),
           dropped("\x1b[?2004;1$y"),
           dropped("\x1b[ q"),
           dropped("\x1b]11;rgb:0000/0000/0000\x07"),
           dropped("\x1b]0;title\x1b\\"),
           dropped("\x1bP1$r0m\x1b\\"),
           dropped("\x1b_apc\x1b\\"),
           dropped("\x1b^pm\x07"),
           dropped("\x1bXsos\x07"),
           dropped("\x1b]\x07"),
           dropped("\x1bOI"),
           dropped("\x1b\x1b[200~")},
          true);
}

TEST(KeySequence, TheBytesAfterTheSequenceAreNotTaken) {
    check({{"\x1b[Aq", Kind::Key, scan(72), 3},
           {"\x1b[200~abc", Kind::Drop, {}, 6},
           {"\x1b[M abcd", Kind::Drop, {}, 6},
           {"\x1bOpe", Kind::Key, "0", 3},
           {"\x1b]x\x07y", Kind::Drop, {}, 4},
           {"\x1b\x1b\x1b[A", Kind::Key, Key(1, kEsc), 1},
           // Alt with a control key takes the key alone, and Alt with a character above
           // ASCII the ESC alone: the terminal drops the character whole
           {"\x1b\rq", Kind::Drop, {}, 2},
           {"\x1b\x1b"
            "e",
            Kind::Key, Key(1, kEsc), 1},
           {"\x1b\xc3\xa9q", Kind::AltCharacter, {}, 1},
           // a byte that no sequence holds ends it before that byte
           {"\x1b[\r", Kind::Key, scan(26), 2},
           {"\x1b[1\r", Kind::Drop, {}, 3},
           {"\x1b[1;5\x1b[A", Kind::Drop, {}, 5},
           {"\x1bO\r", Kind::Key, scan(24), 2},
           {"\x1b[[\r", Kind::Drop, {}, 3},
           {"\x1b]ab\x1b[A", Kind::Drop, {}, 4},
           {"\x1b]\x1b[A", Kind::Key, scan(27), 2}},
          true);
}

TEST(KeySequence, AltWithAKeyOfTheMainKeyboard) {
    check({key("\x1b"
               "e",
               scan(18)),
           key("\x1b"
               "E",
               scan(18)),
           key("\x1bq", scan(16)), key("\x1bm", scan(50)),
           key("\x1b"
               "1",
               scan(120)),
           key("\x1b"
               "0",
               scan(129)),
           key("\x1b-", scan(130)), key("\x1b=", scan(131)), key("\x1b;", scan(39)),
           key("\x1b/", scan(53)), key("\x1b\\", scan(43)), key("\x1b\x7f", scan(14)),
           dropped("\x1b!"), dropped("\x1b "), dropped("\x1b~")},
          true);
}

// Alt with Enter, Tab, Ctrl-H (Backspace on some terminals) or another control key is no
// key, and neither an Esc nor that key; nor is Alt with a character above ASCII (é in
// UTF-8 or in Latin-1), whose bytes the terminal counts and drops with the ESC.
TEST(KeySequence, AltWithAControlKeyOrACharacterAboveAsciiIsNoKey) {
    std::vector<Case> cases;
    const std::vector<std::string> controls = {"\r",   "\n",   "\t",
                                               "\x08", "\x01", std::string(1, '\0')};
    for (const std::string& control : controls)
        cases.push_back(dropped("\x1b" + control));
    for (const char* above : {"\xc3\xa9", "\xc3", "\xe9", "\xe2\x82\xac", "\xff", "\x80"})
        cases.push_back({std::string("\x1b") + above, Kind::AltCharacter, {}, 1});
    check(cases, true);
    check(cases, false);
}

TEST(KeySequence, ASequenceCutShortWaitsForItsRest) {
    for (const char* bytes :
         {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1b[200", "\x1b[<0;1", "\x1b[M", "\x1b[M a",
          "\x1b[[", "\x1b[ ", "\x1bO", "\x1bO5", "\x1b]0;title", "\x1b]x\x1b", "\x1bP", "\x1bX",
          "\x1b\x1b", "\x1b\x1b[", "\x1b\x1b[1;"}) {
        SCOPED_TRACE(describe(bytes));
        const SequenceDecode got = decode_sequence(bytes, true);
        EXPECT_EQ(got.kind, Kind::Incomplete);
        EXPECT_EQ(got.used, 0u);
    }
}

TEST(KeySequence, WhenNoMoreComesTheAnswerIsFinal) {
    check({key("\x1b", Key(1, kEsc)),
           key("\x1b[", scan(26)),
           key("\x1bO", scan(24)),
           key("\x1bP", scan(25)),
           key("\x1bX", scan(45)),
           key("\x1b]", scan(27)),
           dropped("\x1b_"),
           dropped("\x1b^"),
           dropped("\x1b[1;5"),
           dropped("\x1b[M a"),
           dropped("\x1b]0;title"),
           dropped("\x1b[["),
           dropped("\x1bO5"),
           {"\x1b\x1b", Kind::Key, Key(1, kEsc), 1},
           {"\x1b\x1b[", Kind::Key, Key(1, kEsc), 1},
           {"\x1b\x1b[1;", Kind::Key, Key(1, kEsc), 1}},
          false);
    // A whole sequence is the same whether or not more may come.
    check({key("\x1b[1;5D", scan(115)), dropped("\x1b[200~"), key("\x1bOp", "0")}, false);
}

TEST(KeySequence, AControlStringWithoutEndIsGivenUpOn) {
    std::string endless = "\x1b]";
    while (endless.size() < 5000)
        endless += 'x';
    const SequenceDecode got = decode_sequence(endless, true);
    EXPECT_EQ(got.kind, Kind::Drop);
    EXPECT_EQ(got.used, endless.size());
}

// Over every ESC and up to three bytes from an alphabet of the grammar's byte classes:
// the answer never takes more than there is, is never Incomplete when nothing more
// comes, and a final answer stays the same when more bytes follow, which is what lets
// the terminal stop reading at the first final answer.
TEST(KeySequence, AnswersAreFinalAndTakeOnlyWhatIsThere) {
    const std::string alphabet = "\x1b[O]P_X\\;15~A$M<p\r\x07 \x7f\xc3";
    std::vector<std::string> inputs{"\x1b"};
    for (std::size_t from = 0; from < inputs.size() && inputs.size() < 10000; ++from)
        if (inputs[from].size() < 4)
            for (char b : alphabet)
                inputs.push_back(inputs[from] + b);
    for (const std::string& bytes : inputs) {
        SCOPED_TRACE(describe(bytes));
        for (bool more : {true, false}) {
            const SequenceDecode got = decode_sequence(bytes, more);
            if (got.kind == Kind::Incomplete) {
                ASSERT_TRUE(more);
                continue;
            }
            ASSERT_GE(got.used, 1u);
            ASSERT_LE(got.used, bytes.size());
            ASSERT_EQ(got.kind == Kind::Key, !got.key.empty());
            if (more)
                for (char b : alphabet) {
                    const SequenceDecode longer = decode_sequence(bytes + b, true);
                    ASSERT_EQ(longer.kind, got.kind);
                    ASSERT_EQ(longer.key, got.key);
                    ASSERT_EQ(longer.used, got.used);
                }
        }
    }
}

// The keys a stream of bytes gives, read as the terminal reads them: a byte other than
// ESC is a key of its own, and the bytes left after a sequence are read again.
std::vector<Key> keys_of(std::string_view stream) {
    std::vector<Key> keys;
    while (!stream.empty()) {
        if (stream[0] != kEsc) {
            keys.emplace_back(1, stream[0]);
            stream.remove_prefix(1);
            continue;
        }
        std::size_t have = 1;
        SequenceDecode got = decode_sequence(stream.substr(0, have), true);
        while (got.kind == Kind::Incomplete && have < stream.size())
            got = decode_sequence(stream.substr(0, ++have), true);
        if (got.kind == Kind::Incomplete)
            got = decode_sequence(stream, false);
        if (got.kind == Kind::Key)
            keys.push_back(got.key);
        stream.remove_prefix(got.used);
    }
    return keys;
}

TEST(KeySequence, OnlyTypedCharactersReachAnAnswer) {
    EXPECT_EQ(keys_of("1\x1b[200~2\x1b[201~\x1b[I3\x1b[O\x1b[<0;10;10M4\x1b[M !!5\x1b]11;?\x07"
                      "6\x1b[1;5D\x1bOq\x1b"),
              (std::vector<Key>{"1", "2", "3", "4", "5", "6", scan(115), "1", Key(1, kEsc)}));
    EXPECT_EQ(keys_of("\x1b\x1b\x1b[A\x1b\x1b"),
              (std::vector<Key>{Key(1, kEsc), scan(152), Key(1, kEsc), Key(1, kEsc)}));
}

TEST(LineEnds, ALineFeedDirectlyAfterACarriageReturnIsTheSameEnter) {
    const struct {
        std::u32string typed;
        std::string joined;  // 'j' for each character that belongs to the Enter before it
    } cases[] = {{U"\r\n", ".j"},           {U"\n", "."},
                 {U"\n\n", ".."},           {U"\r\r\n", "..j"},
                 {U"\r\n\n", ".j."},        {U"\ra\n", "..."},
                 {U"1\r\n2\r\n", "..j..j"}, {std::u32string(U"\r\0\n", 3), "..."}};
    for (const auto& c : cases) {
        LineEndState state;
        std::string got;
        for (char32_t ch : c.typed)
            got += is_line_feed_after_cr(state, ch) ? 'j' : '.';
        EXPECT_EQ(got, c.joined) << got.size();
    }
}

}  // namespace
}  // namespace aspects
