// The check of a DATA1.SEQ: a table of small files, each with the report it must give
// and whether it is sound; files that this program's own steps write are sound,
// whatever angles were typed; and a file the store cannot read is one finding.
#include "check/file_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "data/aspect_table.h"
#include "data_file_helpers.h"
#include "notation/notation.h"
#include "orbmap/orb_map.h"
#include "temp_folder.h"

namespace aspects {
namespace {

using testing::nine_lines;
using testing::read_bytes;

// The map of the sample table, and its six records.
const std::string kSampleMap = std::string(8, '1') + std::string(19, '0') + std::string(5, '6') +
                               std::string(21, '0') + std::string(13, '5') + std::string(16, '0') +
                               std::string(15, '4') + std::string(14, '0') + std::string(17, '3') +
                               std::string(43, '0') + std::string(9, '2');
// Each record has 16 characters: six for the orb, one for the type, six for the value and three
// for the name, so "7.0000490.000SQR" is orb 7, type 4, value 90 and name SQR. A record's place in
// the list is the aspect's number and the digit of its cells in the map: the sixth record, value
// 30 with orb 2, holds degrees 28 to 32, the five cells marked 6. An edit here needs the matching
// edit in kSampleMap, or the cases built on the sample gain findings of their own.
const std::vector<std::string> kSampleRecords = {"8.00001000000CON", "8.00002180.00OPP",
                                                 "8.00003120.00TRI", "7.0000490.000SQR",
                                                 "6.0000360.000SXT", "2.0000430.000SSX"};

std::string file_of(const std::vector<std::string>& records, const std::string& map,
                    const std::string& after_map = nine_lines("\r\n")) {
    // The count stands between two spaces, three characters for a one-digit count. The case with a
    // count below zero depends on that width: it replaces the first three characters, " 6 ", with
    // "-3 ".
    std::string text = " " + std::to_string(records.size()) + " \r\n";
    for (const std::string& record : records)
        text += record + "\r\n";
    // The text after the map is added just as it is given, so a caller that passes its own must
    // bring the line ends too. That is how one case can stop after six pass-through lines.
    return text + map + "\r\n" + after_map;
}

// The first cell is given as a degree counted from 1, as the reports count them. The map is a
// copy, so one base map can serve many cases, each with its own single change.
std::string with_cells(std::string map, std::size_t first, const std::string& cells) {
    // Degree d is at index d - 1: with first 140 and "777" the indexes 139 to 141 change, which
    // are degrees 140 to 142. As many cells go out as come in, so the map keeps its length as long
    // as the new cells end inside it; cells that ran past the end would lengthen it and add a
    // finding about the number of cells.
    map.replace(first - 1, cells.size(), cells);
    return map;
}

// The slot counts from 1, like the aspect numbers in the reports, and the list is a copy, so calls
// can be nested to change two records of the sample.
std::vector<std::string> with_record(std::vector<std::string> records, std::size_t slot,
                                     const std::string& record) {
    // There is no bounds check: the slot must be between 1 and the number of records, since a
    // vector's operator[] is undefined outside them.
    records[slot - 1] = record;
    return records;
}

// The path goes only to the formatter, which puts it at the start of each line; the check itself
// works on text in memory and needs no file.
std::string report(const std::string& text) {
    return format_check("D/DATA1.SEQ", check_data_text(text));
}

// One row of the table. The expected report and the expected verdict are separate fields because a
// report can have lines and still be sound: notes do not count against a file, problems do.
struct CheckCase {
    const char* label;
    std::string text;
    std::vector<std::string> lines;  // the report, without "D/DATA1.SEQ"
    bool sound;
};

// The reports are compared as whole texts, so the wording, the order of the findings, the line
// numbers and the singular and plural forms are all fixed here. Any change of a message in the
// check has to be made in this table as well.
TEST(FileCheck, EachFileGivesItsReport) {
    const std::string sample = file_of(kSampleRecords, kSampleMap);
    // Aspect 3 as the reports describe it. Its range is the value less and plus the orb, 120 - 8 =
    // 112 to 120 + 8 = 128, the 17 cells marked 3 in the sample map.
    const std::string tri = "aspect 3 (TRI, value 120 00, orb 8 00: degrees 112 to 128)";
    // Most cases change one thing in a sound file, so that its finding stands alone. In the one
    // with the short record, "8.00002180.00OP" has 15 characters and its name is read from the
    // right as "0OP", while the value still reads 180.00. In the overlap case aspect 6 claims 64
    // to 76 but the map gives it only 67 to 76, as 64 to 66 are still marked 5. The Ctrl-Z literal
    // is split from "AFTER" because A and F are hex digits and would be taken into the \x escape.
    const CheckCase cases[] = {
        {"the sample", sample, {": sound: 6 aspects, and the map agrees with them"}, true},
        {"no aspects",
         " 0 \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"),
         {": sound: 0 aspects, and the map agrees with them"},
         true},
        {"the count and the first record on one line, LF line ends",
         " 1 8.00001000000CON\n" + std::string(8, '1') + std::string(172, '0') + "\n" +
             nine_lines("\n"),
         {": sound: 1 aspect, and the map agrees with them"},
         true},
        {"lone CR line ends and blank lines between the fields, a record of type 5",
         " 2 \r\r8.00001000000CON\r\r\r8.00005180.00OPP\r" + std::string(8, '1') +
             std::string(163, '0') + std::string(9, '2') + "\r" + nine_lines("\r"),
         {":6: the record of aspect 2 has the type \"5\", not 1 to 4; changing aspect 2 (C) "
          "writes its record anew",
          ": 1 problem found (2 aspects)"},
         false},
        {"a byte order mark",
         "\xEF\xBB\xBF" + sample,
         {":1: begins with a byte order mark; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a count that is not a number",
         "\r\nsix\r\n" + sample,
         {":2: does not begin with the count of aspects; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"too many aspects",
         " 16 \r\n",
         {":1: the file lists 16 aspects; 15 fit; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"an empty file",
         "",
         {":1: the file ends before all its fields are read; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a file that ends after its fourth record",
         " 6 \r\n8.00001000000CON\r\n8.00002180.00OPP\r\n8.00003120.00TRI\r\n7.0000490.000SQR\r\n",
         {":5: the file ends before all its fields are read: it ends where the record of "
          "aspect 5 should be; the records of aspects 5 and 6, the map and the nine "
          "pass-through lines are missing; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a file that ends after its sixth pass-through line",
         file_of(kSampleRecords, kSampleMap, "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n"),
         {":14: the file ends before all its fields are read: it ends where pass-through "
          "line 7 should be; pass-through lines 7 to 9 are missing; the program will not "
          "start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a map cell of aspect 7 with six listed",
         file_of(kSampleRecords, with_cells(kSampleMap, 140, "777")),
         {":8: degrees 140 to 142 of the map are held by aspect 7, which is not listed (the "
          "file lists 6), so no other aspect can claim them; aspects --repair rebuilds the map "
          "from the records",
          ": 1 problem found (6 aspects)"},
         false},
        {"a map cell of aspect 9 with six listed",
         file_of(kSampleRecords, with_cells(kSampleMap, 140, "9")),
         {":8: degree 140 of the map is held by aspect 9, which is not listed (the file "
          "lists 6), so no other aspect can claim it; aspects --repair rebuilds the map from the "
          "records",
          ": 1 problem found (6 aspects)"},
         false},
        {"a map that lacks the cells of aspect 3",
         file_of(kSampleRecords, with_cells(kSampleMap, 112, std::string(17, '0'))),
         {":8: degrees 112 to 128 of " + tri +
              " are not marked for it in the map, which has them free, so the overlap rule "
              "does not keep other aspects off them; aspects --repair rebuilds the map from the "
              "records",
          ": 1 problem found (6 aspects)"},
         false},
        {"a map that marks a degree past the range of aspect 3",
         file_of(kSampleRecords, with_cells(kSampleMap, 129, "3")),
         {":8: degree 129 of the map is marked for " + tri +
              ", outside its range, so no other aspect can claim it; aspects --repair "
              "rebuilds the map from the records",
          ": 1 problem found (6 aspects)"},
         false},
        {"two overlapping aspects, the map as the release of an old program left it",
         file_of(with_record(kSampleRecords, 6, "6.0000370.000SSX"),
                 with_cells(kSampleMap, 67, "6666666666")),
         {":7: aspect 5 (SXT, value 60 00, orb 6 00: degrees 54 to 66) and aspect 6 (SSX, "
          "value 70 00, orb 6 00: degrees 64 to 76) share degrees 64 to 66, which the overlap "
          "rule forbids; change one of them (C) so that their orbs do not meet",
          ":8: degrees 28 to 32 of the map are marked for aspect 6 (SSX, value 70 00, orb "
          "6 00: degrees 64 to 76), outside its range, so no other aspect can claim them; "
          "aspects --repair rebuilds the map from the records",
          ":8: degrees 64 to 66 of aspect 6 (SSX, value 70 00, orb 6 00: degrees 64 to 76) are "
          "not marked for it in the map (it holds \"555\" there), so the overlap rule does not "
          "keep other aspects off them; aspects --repair rebuilds the map from the records",
          ": 3 problems found (6 aspects)"},
         false},
        {"a record that lost the space after a two-letter name, one of type 5",
         file_of(
             with_record(with_record(kSampleRecords, 2, "8.00002180.00OP"), 4, "7.0000590.000SQR"),
             kSampleMap),
         {":3: the record of aspect 2 has 15 characters, not 16, so its fields read as aspect "
          "2 (0OP, value 180 00, orb 8 00: degrees 172 to 180), type \"2\"; changing aspect 2 "
          "(C) writes its record anew",
          ":5: the record of aspect 4 has the type \"5\", not 1 to 4; changing aspect 4 (C) "
          "writes its record anew",
          ": 2 problems found (6 aspects)"},
         false},
        // A record deleted by hand, the count lowered and the map left: a change of an
        // aspect would meet the cells of the next one, so the map is to be rebuilt.
        {"a record deleted by hand, the count lowered",
         file_of({kSampleRecords[0], kSampleRecords[1], kSampleRecords[3], kSampleRecords[4],
                  kSampleRecords[5]},
                 kSampleMap),
         {":7: degrees 28 to 32 of the map are held by aspect 6, which is not listed (the file "
          "lists 5), so no other aspect can claim them; aspects --repair rebuilds the map from "
          "the records",
          ":7: degrees 112 to 128 of the map are marked for aspect 3 (SQR, value 90 00, orb 7 "
          "00: degrees 83 to 97), outside its range, so no other aspect can claim them; aspects "
          "--repair rebuilds the map from the records",
          ":7: degrees 83 to 97 of aspect 3 (SQR, value 90 00, orb 7 00: degrees 83 to 97) are "
          "not marked for it in the map (it holds \"444444444444444\" there), so the overlap "
          "rule does not keep other aspects off them; aspects --repair rebuilds the map from the "
          "records",
          ":7: degrees 83 to 97 of the map are marked for aspect 4 (SXT, value 60 00, orb 6 00: "
          "degrees 54 to 66), outside its range, so no other aspect can claim them; aspects "
          "--repair rebuilds the map from the records",
          ":7: degrees 54 to 66 of aspect 4 (SXT, value 60 00, orb 6 00: degrees 54 to 66) are "
          "not marked for it in the map (it holds \"5555555555555\" there), so the overlap rule "
          "does not keep other aspects off them; aspects --repair rebuilds the map from the "
          "records",
          ":7: degrees 54 to 66 of the map are marked for aspect 5 (SSX, value 30 00, orb 2 00: "
          "degrees 28 to 32), outside its range, so no other aspect can claim them; aspects "
          "--repair rebuilds the map from the records",
          ":7: degrees 28 to 32 of aspect 5 (SSX, value 30 00, orb 2 00: degrees 28 to 32) are "
          "not marked for it in the map (it holds \"66666\" there), so the overlap rule does not "
          "keep other aspects off them; aspects --repair rebuilds the map from the records",
          ": 7 problems found (5 aspects)"},
         false},
        // A spare record of zeros reads as a map of 15 cells: the count comes first.
        {"a spare record of zeros after the six listed",
         " 6 \r\n" +
             [] {
                 // The file is spelled out here because file_of would write a count of 7. With a
                 // count of 6 the seventh record is read as the map. The one expected finding is
                 // the wrong count; disagreements between that short map and the records are not
                 // listed, since they all follow from it.
                 std::string records;
                 for (const std::string& record : kSampleRecords)
                     records += record + "\r\n";
                 // The lambda needs no capture, as kSampleRecords is at namespace scope.
                 return records;
             }() +
             "000000000000000\r\n" + kSampleMap + "\r\n" + nine_lines("\r\n"),
         {":1: the count of aspects does not match the records: 7 records stand before the map, "
          "not 6; aspects --repair sets the count to 7 and rebuilds the map",
          ": 1 problem found (6 aspects)"},
         false},
        {"a record deleted by hand, the count kept",
         " 6 \r\n" +
             [] {
                 std::string records;
                 for (const std::string& record : kSampleRecords)
                     records += record == kSampleRecords[2] ? "" : record + "\r\n";
                 // The deleted record goes together with its line end. An empty line left in its
                 // place would change the line numbers that the report gives.
                 return records;
             }() +
             kSampleMap + "\r\n" + nine_lines("\r\n"),
         {":1: the count of aspects does not match the records: 5 records stand before the map, "
          "not 6; aspects --repair sets the count to 5 and rebuilds the map",
          ":8: line 8 is not an orb map; the count of aspects (6) may not match the records; the "
          "program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a count below zero before six records",
         file_of(kSampleRecords, kSampleMap).replace(0, 3, "-3 "),
         {":1: the count of aspects does not match the records: 6 records stand before the map, "
          "not -3; aspects --repair sets the count to 6 and rebuilds the map",
          ":1: the file lists -3 aspects; 0 to 15 fit; the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"a count with text after its number",
         " 0abc \r\n" + std::string(180, '0') + "\r\n" + nine_lines("\r\n"),
         {":1: note: the count \"0abc\" reads as 0; the next save writes \" 0 \"",
          ": sound: 0 aspects, and the map agrees with them (1 note)"},
         true},
        {"a value above 180 and a negative orb",
         file_of({"8.00001200.00CON", "-2.000290.000SQR"}, std::string(180, '0')),
         {":2: the record of aspect 1 has the value 200 00, outside 0 to 180; changing aspect "
          "1 (C) writes its record anew",
          ":3: the record of aspect 2 has a negative orb, -2 00; changing aspect 2 (C) writes "
          "its record anew",
          ": 2 problems found (2 aspects)"},
         false},
        {"a comma inside a record, so that the rest of it is read as the map",
         file_of({"8.0000,1000000CON"}, std::string(8, '1') + std::string(172, '0')),
         {":2: line 2 is not an orb map; the count of aspects (1) may not match the records; "
          "the program will not start with it",
          ": not loaded: the start refuses this file"},
         false},
        {"two records on one line, a comma between them",
         " 2 \r\n8.00001000000CON,8.00002180.00OPP\r\n" + std::string(8, '1') +
             std::string(163, '0') + std::string(9, '2') + "\r\n" + nine_lines("\r\n"),
         {":2: note: line 2 holds more than the record of aspect 1, \"8.00001000000CON\": the "
          "field rules end it at a comma and read \"8.00002180.00OPP\" as the record of aspect "
          "2; the next save writes each field on a line of its own",
          ": sound: 2 aspects, and the map agrees with them (1 note)"},
         true},
        {"the last record and the map on one line",
         " 1 \r\n8.00001000000CON," + std::string(8, '1') + std::string(172, '0') + "\r\n" +
             nine_lines("\r\n"),
         {":2: note: line 2 holds more than the record of aspect 1, \"8.00001000000CON\": the "
          "field rules end it at a comma and read \"" +
              std::string(8, '1') + std::string(53, '0') +
              "...\" as the map; the next save writes each field on a line of its own",
          ": sound: 1 aspect, and the map agrees with them (1 note)"},
         true},
        {"a comma and spaces after a record",
         file_of({"8.00001000000CON,  "}, std::string(8, '1') + std::string(172, '0')),
         {": sound: 1 aspect, and the map agrees with them"},
         true},
        {"text after the closing quote of a quoted map",
         " 0 \r\n\"" + std::string(180, '0') + "\"00\r\n" + nine_lines("\r\n"),
         // Text of the file is quoted to 64 characters at most.
         {":2: line 2 holds more than the map, \"" + std::string(61, '0') +
              "...\": the field rules end it at its closing double quote and drop \"00\", "
              "which the next save leaves out",
          ": 1 problem found (0 aspects)"},
         false},
        {"a map of 179 cells: one degree has no cell",
         " 0 \r\n" + std::string(179, '0') + "\r\n" + nine_lines("\r\n"),
         {":2: the map has 179 cells, not 180: degree 180 has none, and counts as taken, so no "
          "aspect can claim it; aspects --repair rebuilds the map from the records",
          ": 1 problem found (0 aspects)"},
         false},
        {"a map of 170 cells",
         " 0 \r\n" + std::string(170, '0') + "\r\n" + nine_lines("\r\n"),
         {":2: the map has 170 cells, not 180: degrees 171 to 180 have none, and count as taken, "
          "so no aspect can claim them; aspects --repair rebuilds the map from the records",
          ": 1 problem found (0 aspects)"},
         false},
        {"a map of 181 cells",
         " 0 \r\n" + std::string(181, '0') + "\r\n" + nine_lines("\r\n"),
         {":2: the map has 181 cells, not 180: those after the 180th stand for no degree, and "
          "the next change of an aspect cuts them off",
          ": 1 problem found (0 aspects)"},
         false},
        {"a lone edge mark that no aspect accounts for",
         " 0 \r\n" + with_cells(std::string(180, '0'), 90, "*") + "\r\n" + nine_lines("\r\n"),
         {":2: degree 90 of the map holds \"*\", the edge of a range that no aspect's cells "
          "account for, and counts as taken; aspects --repair rebuilds the map from the records",
          ": 1 problem found (0 aspects)"},
         false},
        {"the nine pass-through fields on two lines, as a BASIC WRITE # puts them, and a note",
         " 0 \r\n" + std::string(180, '0') +
             "\r\n\"SUITE\",\"HOUSES,PLACIDUS\",\"Z\",\"N\",\"D\"\r\n\"T\",\"P\",\"C\",\"COLOR "
             "MONO\"\r\nNOTE\r\n",
         {":3: note: the nine pass-through fields stand on 2 lines, not one to a line; the next "
          "save writes each on a line of its own",
          ":5: note: text after the ninth pass-through line, which the suite's programs never "
          "read; the next save keeps it",
          ": sound: 0 aspects, and the map agrees with them (2 notes)"},
         true},
        {"the nine pass-through fields on one line",
         " 0 \r\n" + std::string(180, '0') + "\r\nA,B,C,D,E,F,G,H,I\r\n",
         {":3: note: the nine pass-through fields stand on 1 line, not one to a line; the next "
          "save writes each on a line of its own",
          ": sound: 0 aspects, and the map agrees with them (1 note)"},
         true},
        {"eight pass-through lines, one of them a quoted field with text after its quote",
         " 0 \r\n" + std::string(180, '0') +
             "\r\nSUITE\r\n\"ZODIAC\" TROPICAL\r\nHOUSES,PLACIDUS\r\nD\r\nE\r\nF\r\nG\r\nH\r\n",
         {":3: note: the nine pass-through fields stand on 8 lines, not one to a line; the next "
          "save writes each on a line of its own",
          ":4: pass-through field 2, \"ZODIAC\", ends at its closing double quote: the field "
          "rules drop \" TROPICAL\", which the next save leaves out",
          ": 1 problem found, and 1 note (0 aspects)"},
         false},
        {"a quoted pass-through field over a line end",
         " 0 \r\n" + std::string(180, '0') + "\r\n\"P1\",\"P\r\n2\",P3,P4,P5,P6,P7,P8,P9\r\n",
         {":3: note: the nine pass-through fields stand on 2 lines, not one to a line; the next "
          "save writes each on a line of its own",
          ":3: pass-through field 2 holds a line end inside its double quotes, which a line "
          "cannot hold: the next save leaves it out and joins the field's lines",
          ": 1 problem found, and 1 note (0 aspects)"},
         false},
        {"text after the ninth pass-through line",
         sample + "\r\nA NOTE OF MY OWN\r\n",
         {":19: note: text after the ninth pass-through line, which the suite's programs never "
          "read; the next save keeps it",
          ": sound: 6 aspects, and the map agrees with them (1 note)"},
         true},
        {"blank lines and a Ctrl-Z after the ninth pass-through line",
         sample + "\r\n   \r\n\x1a" + "AFTER THE END\r\n",
         {":20: note: text after a Ctrl-Z, which ends the file for every reader; the next save "
          "leaves it out",
          ": sound: 6 aspects, and the map agrees with them (1 note)"},
         true},
        {"a Ctrl-Z with nothing after it",
         sample + "\x1a",
         {": sound: 6 aspects, and the map agrees with them"},
         true},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failing case, so one run shows each
    // row that differs, by its label.
    for (const CheckCase& c : cases) {
        std::string expected;
        // The path is the same one that report passes to the formatter, and every line ends with a
        // line feed, the last one too.
        for (const std::string& line : c.lines)
            expected += "D/DATA1.SEQ" + line + "\n";
        EXPECT_EQ(report(c.text), expected) << c.label;
        // The verdict is checked apart from the text, because a caller may act on sound() without
        // formatting anything. Both must agree: the closing line says "sound" just where this
        // field is true.
        EXPECT_EQ(check_data_text(c.text).sound(), c.sound) << c.label;
    }
}

// What the program writes is sound by the check, whatever angles are typed: the
// records keep the angles only to six characters, and the map's edges may lie a
// degree off what the records say, which their precision explains. Ranges inside one
// degree ("*+"), partial edges and neighbours that touch are among them.
TEST(FileCheck, TablesThatTheProgramWritesAreSound) {
    // A fixed seed makes a failing trial repeatable with the same library. The engine's numbers
    // are set by the standard, but the distributions' are not, so another standard library may try
    // other tables.
    std::mt19937 random(47);
    std::uniform_int_distribution<int> degrees(0, 179);
    std::uniform_int_distribution<int> sixty(0, 59);
    // Orbs up to 12 degrees make ranges of up to about 25 degrees, so in a map of 180 cells many
    // later claims meet earlier ones and are refused.
    std::uniform_int_distribution<int> orb_degrees(0, 12);
    // At most nine aspects, so that each number is a single digit in the map.
    std::uniform_int_distribution<int> aspects(1, 9);
    // Counts the aspects that were really placed, for the check at the end that the trials were
    // not nearly empty.
    int aspects_checked = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        std::string map(kMapCells, '0');
        std::vector<std::string> records;
        const int wanted = aspects(random);
        // A claim can be refused because its range meets one already in the map, so the number of
        // tries is limited as well: a crowded map ends with fewer aspects than wanted instead of
        // looping for ever.
        for (int tries = 0; tries < 40 && static_cast<int>(records.size()) < wanted; ++tries) {
            // DDD.MMSS as typed, converted as the entry dialog converts it.
            const double value =
                dms_to_degrees(degrees(random) + sixty(random) / 100.0 + sixty(random) / 10000.0);
            // Every fifth trial has orbs below one degree, which give the ranges inside a single
            // degree, and every third adds seconds to the orb. With 5 degrees, 30 minutes and 20
            // seconds the typed number is 5 + 0.30 + 0.0020 = 5.3020.
            const double orb =
                dms_to_degrees((trial % 5 == 0 ? 0 : orb_degrees(random)) + sixty(random) / 100.0 +
                               (trial % 3 == 0 ? sixty(random) / 10000.0 : 0));
            // The number of the next aspect comes from the records already kept, so a refused
            // claim uses up no number and the numbers in the map match the order of the records.
            const int slot = static_cast<int>(records.size()) + 1;
            // The result is empty when the claim is refused. The map is replaced only on success,
            // so a refusal leaves both the map and the list as they were.
            if (auto claimed = claim_cells(map, slot, {value, orb})) {
                map = *claimed;
                // The claim above used the angles at full precision, while the record has six
                // characters for each. Map and record therefore come from slightly different
                // angles, and this is the difference that the check has to tolerate.
                records.push_back(make_record({value, orb}, '3', "ABC"));
            }
        }
        aspects_checked += static_cast<int>(records.size());
        const std::string text = file_of(records, map);
        // ASSERT stops at the first unsound table and prints the file with its report, since a
        // fault in the check would probably show in many of the trials.
        ASSERT_TRUE(check_data_text(text).sound()) << text << report(text);
    }
    // More than 4000 aspects in 2000 trials is more than two on average, so the test cannot pass
    // merely because nearly all claims were refused.
    EXPECT_GT(aspects_checked, 4000);
}

// The dialog takes a value as typed, up to 180, and carries minutes of 60 or more into
// the degrees: what it stores for 179.99 or 179.9999 (up to 180 degrees 40 minutes 40
// seconds) is no finding, while a value beyond what any typed value gives is.
TEST(FileCheck, AValueThatTheDialogCarriesPast180IsNoFinding) {
    // 179.6 is 179 degrees and 60 minutes, which carries to 180 00; 179.99 is 179 degrees and 99
    // minutes, or 180 39. The last two add seconds to the 99 minutes.
    for (const double typed : {179.6, 179.99, 179.9999, 179.99599}) {
        const Angles angles{dms_to_degrees(typed), 1};
        const auto map = claim_cells(std::string(kMapCells, '0'), 1, angles);
        // This has to stop the test, because the next lines read the map out of the optional,
        // which is undefined when it is empty.
        ASSERT_TRUE(map.has_value()) << typed;
        const std::string text = file_of({make_record(angles, '2', "OPP")}, *map);
        EXPECT_TRUE(check_data_text(text).sound()) << typed << "\n" << report(text);
    }
    // The largest typed value, 179.9999, is 179 + 99/60 + 99/3600 = 180.6775 degrees. The record's
    // 180.69 is in decimal degrees and lies just above that, so no typed value explains it. The
    // map marks only its last cell, degree 180, for the aspect.
    EXPECT_FALSE(
        check_data_text(file_of({"1.00002180.69OPP"}, std::string(kMapCells - 1, '0') + "1"))
            .sound());
}

// The precision of a record explains a degree at the edge, no more: a mark one degree
// beyond what any angle of the record's fields could claim is a finding.
TEST(FileCheck, AMarkBeyondTheRecordsPrecisionIsAFinding) {
    // "60.000" stands for 59.99999 up to 60.00099, "6.0000" for 5.99999 up to 6.00009:
    // degrees 54 to 66, where a typed angle a little off may have left a "*" at 53 or a
    // "+" at 67.
    const std::string record = make_record({60, 6}, '3', "SXT");
    // The cells that the angles 60 and 6 give without any rounding: 53 free, 13 for degrees 54 to
    // 66, and 114 free, 180 in all.
    const std::string exact = std::string(53, '0') + std::string(13, '1') + std::string(114, '0');
    // Differences of one edge mark are accepted on either side: a "+" just above the range or in
    // place of its last cell, a "*" just below it or in place of its first.
    for (const std::string& map : {exact, with_cells(exact, 67, "+"), with_cells(exact, 53, "*"),
                                   with_cells(exact, 54, "*"), with_cells(exact, 66, "+")})
        EXPECT_TRUE(check_data_text(file_of({record}, map)).sound()) << map;
    // What precision cannot explain: a full mark outside the range, an edge two degrees out, as
    // the second of "1+" at 68 or the first of "**" at 52, a free cell at either end of the range,
    // and an edge mark in its middle.
    for (const std::string& map :
         {with_cells(exact, 67, "1"), with_cells(exact, 67, "1+"), with_cells(exact, 53, "1"),
          with_cells(exact, 52, "**"), with_cells(exact, 54, "0"), with_cells(exact, 66, "0"),
          with_cells(exact, 60, "+")})
        EXPECT_FALSE(check_data_text(file_of({record}, map)).sound()) << map;
}

// Where the output is UTF-8 the angles carry the degree and minute signs, negative
// ones their minus; else they stand as the screen shows them.
TEST(FileCheck, AnglesAreWrittenInTheFormAsked) {
    // The minus sign takes one of the orb's six characters, so the record reads as orb "-2.000",
    // type 2, value "90.000" and name SQR. The map is all free, yet the report holds the negative
    // orb alone: no missing cells are reported for such a record.
    const std::string text = file_of({"-2.000290.000SQR"}, std::string(180, '0'));
    EXPECT_EQ(format_check("D", check_data_text(text, AngleForm::Signs)),
              "D:2: the record of aspect 1 has a negative orb, -2\u00B000\u2032; changing "
              "aspect 1 (C) writes its record anew\nD: 1 problem found (1 aspect)\n");
    EXPECT_EQ(format_check("D", check_data_text(text, AngleForm::Screen)),
              "D:2: the record of aspect 1 has a negative orb, -2 00; changing aspect 1 (C) "
              "writes its record anew\nD: 1 problem found (1 aspect)\n");
    // The minutes are rounded to the nearest one, and 60 must carry into the degrees: 0.999 is
    // 59.94 minutes, which has to come out as 1 00 and not as 0 60. Only the first entry names
    // std::tuple; the element type of the list is deduced from it.
    for (const auto& [degrees, screen, signs] : {std::tuple{120.5, "120 30", "120\u00B030\u2032"},
                                                 {0.999, "1 00", "1\u00B000\u2032"},
                                                 {59.999, "60 00", "60\u00B000\u2032"}}) {
        EXPECT_EQ(angle_text(degrees, AngleForm::Screen), screen);
        EXPECT_EQ(angle_text(degrees, AngleForm::Signs), signs);
    }
}

// A failure to read is reported like any other finding, followed by the line for a file that is
// not loaded, and not as an exception or an empty report.
TEST(FileCheck, AFileTheStoreCannotReadIsOneFindingAndNotLoaded) {
    testing::MemoryStore store;  // a folder without DATA1.SEQ
    const FileCheck check = check_data_file_at(store, "X/DATA1.SEQ");
    // The check must only read: nothing may be written to the store, not even for a file that is
    // absent.
    EXPECT_TRUE(store.replaced.empty());
    EXPECT_FALSE(check.sound());
    // The finding has no line number after the path, because no line of the file was read.
    EXPECT_EQ(format_check("X/DATA1.SEQ", check),
              "X/DATA1.SEQ: No such file or directory; the program will not start with it\n"
              "X/DATA1.SEQ: not loaded: the start refuses this file\n");
}

}  // namespace
}  // namespace aspects
