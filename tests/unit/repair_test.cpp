// aspects --repair: a table of files, each with the status, what is written (the map
// rebuilt, the count set, the rest byte for byte) or that nothing is, and the lines
// that say so; the question on a terminal; and the arguments it takes.
#include "check/repair.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "check/file_check.h"
#include "data_file_helpers.h"
#include "temp_folder.h"

namespace aspects::testing {
namespace {

const std::string kSample = read_bytes(EXAMPLES_DIR "/DATA1.SEQ");

// The sample's lines, each without its CR LF.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The sample with its lines changed: `edit` takes them and gives the file's.
template <typename Edit>
std::string sample_with(Edit edit) {
    std::vector<std::string> lines = lines_of(kSample);
    edit(lines);
    return joined(lines);
}

const std::string kSampleMap = lines_of(kSample)[7];

struct RepairCase {
    const char* label;
    std::string text;
    bool yes;
    std::optional<bool> answer;  // the terminal's answer; none without a terminal
    int status;
    std::optional<std::string> written;  // the bytes written, or nothing written
    std::vector<std::string> said;       // lines the output holds
};

TEST(Repair, EachFileIsRepairedOrLeftAsItSays) {
    // Record 3 deleted by hand and the count lowered: the map keeps the old cells.
    const std::string deleted = sample_with([](auto& lines) {
        lines[0] = " 5 ";
        lines.erase(lines.begin() + 3);
    });
    const std::string deleted_repaired = sample_with([](auto& lines) {
        lines[0] = " 5 ";
        lines.erase(lines.begin() + 3);
        lines[6] = std::string(8, '1') + std::string(19, '0') + std::string(5, '5') +
                   std::string(21, '0') + std::string(13, '4') + std::string(16, '0') +
                   std::string(15, '3') + std::string(74, '0') + std::string(9, '2');
    });
    // A seventh record added without raising the count, which the start refuses.
    const std::string added =
        sample_with([](auto& lines) { lines.insert(lines.begin() + 7, "3.0000445.000SSQ"); });
    const std::string added_repaired = sample_with([](auto& lines) {
        lines[0] = " 7 ";
        lines.insert(lines.begin() + 7, "3.0000445.000SSQ");
        lines[8].replace(41, 7, "7777777");
    });
    // Aspect 6 moved by hand onto the range of aspect 5.
    const std::string overlapping = sample_with([](auto& lines) { lines[6] = "6.0000370.000SSX"; });
    const RepairCase cases[] = {
        {"a record deleted by hand",
         deleted,
         true,
         std::nullopt,
         0,
         deleted_repaired,
         {"D/DATA1.SEQ:7: the map at degrees 28 to 32, \"66666\" to \"55555\"",
          "D/DATA1.SEQ:7: the map at degrees 112 to 128, \"33333333333333333\" to "
          "\"00000000000000000\"",
          "D/DATA1.SEQ: repaired: wrote the map, 50 cells changed; the records and the nine "
          "pass-through lines as they were"}},
        {"a record added without its count",
         added,
         true,
         std::nullopt,
         0,
         added_repaired,
         {"D/DATA1.SEQ:1: the count becomes 7",
          "D/DATA1.SEQ:9: the map at degrees 42 to 48, \"0000000\" to \"7777777\"",
          "D/DATA1.SEQ: repaired: wrote the count 7 and the map, 7 cells changed; the records "
          "and the nine pass-through lines as they were"}},
        {"overlapping records",
         overlapping,
         true,
         std::nullopt,
         1,
         std::nullopt,
         {"D/DATA1.SEQ:8: aspect 5 (SXT, value 60 00, orb 6 00: degrees 54 to 66) and aspect 6 "
          "(SSX, value 70 00, orb 6 00: degrees 64 to 76) share degrees 64 to 66, which no map "
          "can hold; change one of them (C) first",
          "D/DATA1.SEQ: cannot be repaired: records share degrees"}},
        {"a sound file",
         kSample,
         true,
         std::nullopt,
         0,
         std::nullopt,
         {"D/DATA1.SEQ: nothing to repair"}},
        {"no terminal and no --yes",
         deleted,
         false,
         std::nullopt,
         2,
         std::nullopt,
         {"D/DATA1.SEQ: not repaired: nothing written"}},
        {"asked, and answered N",
         deleted,
         false,
         false,
         1,
         std::nullopt,
         {"D/DATA1.SEQ: not repaired: nothing written"}},
        {"asked, and answered Y",
         deleted,
         false,
         true,
         0,
         deleted_repaired,
         {"D/DATA1.SEQ: repaired: wrote the map, 50 cells changed; the records and the nine "
          "pass-through lines as they were"}},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryStore store;
        store.found = "D/DATA1.SEQ";
        store.files[store.found] = {c.text, "1"};
        std::string asked;
        AskToRepair ask;
        if (c.answer)
            ask = [&](const std::string& shown) {
                asked = shown;
                return *c.answer;
            };
        const ArgumentsAnswer got = answer_repair(store, "D", c.yes, ask);
        EXPECT_EQ(got.status, c.status) << got.out;
        const std::string shown = asked + got.out;
        for (const std::string& line : c.said)
            EXPECT_NE(shown.find(line + "\n"), std::string::npos) << line << "\n" << shown;
        if (c.written) {
            ASSERT_EQ(store.replaced.count("D/DATA1.SEQ"), 1u);
            EXPECT_EQ(store.replaced["D/DATA1.SEQ"], *c.written);
            EXPECT_TRUE(check_data_text(*c.written).sound());
        } else {
            EXPECT_TRUE(store.replaced.empty());
        }
        // The question comes after the report, on a terminal only, and never with --yes.
        if (c.answer) {
            EXPECT_TRUE(asked.starts_with("D/DATA1.SEQ:7: ")) << asked;
            EXPECT_TRUE(asked.ends_with("\nRepair DATA1.SEQ? (Y/N) ")) << asked;
        } else {
            EXPECT_EQ(asked, "");
        }
        EXPECT_EQ(got.err.find("--yes") != std::string::npos, c.status == 2) << got.err;
    }
}

// The repair saves as the S key does: under the save lock, from the check that the file
// is still what was read to the replace, and not at all where the lock is not had or
// another program changed the file since it was read.
TEST(Repair, WritesUnderTheSaveLockAndOnlyOverTheBytesItRead) {
    const std::string deleted = sample_with([](auto& lines) {
        lines[0] = " 5 ";
        lines.erase(lines.begin() + 3);
    });
    MemoryStore store;
    store.found = "D/DATA1.SEQ";
    store.files[store.found] = {deleted, "1"};
    ASSERT_EQ(answer_repair(store, "D", true, {}).status, 0);
    const std::vector<std::string> locked(store.calls.begin() + 1, store.calls.end());
    const std::vector<std::string> expected = {"lock D/DATA1.SEQ", "replace D/DATA1.SEQ", "unlock"};
    std::vector<std::string> steps;
    for (const std::string& call : locked)
        if (!call.starts_with("read"))
            steps.push_back(call);
    EXPECT_EQ(steps, expected);

    MemoryStore held;
    held.found = "D/DATA1.SEQ";
    held.files[held.found] = {deleted, "1"};
    held.lock = {SaveLock::Status::Failed, kLockedElsewhere};
    const ArgumentsAnswer refused = answer_repair(held, "D", true, {});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("D/DATA1.SEQ: not repaired: locked by another program\n"),
              std::string::npos)
        << refused.out;
    EXPECT_TRUE(held.replaced.empty());

    // Another program writes the file while the question stands.
    MemoryStore changed;
    changed.found = "D/DATA1.SEQ";
    changed.files[changed.found] = {deleted, "1"};
    const ArgumentsAnswer late = answer_repair(changed, "D", false, [&](const std::string&) {
        changed.files[changed.found].text = kSample;
        return true;
    });
    EXPECT_EQ(late.status, 1);
    EXPECT_NE(late.out.find("not repaired: the file changed on disk since it was read"),
              std::string::npos)
        << late.out;
    EXPECT_TRUE(changed.replaced.empty());
    EXPECT_EQ(changed.files[changed.found].text, kSample);
}

// The file the repair read is the one it writes: where the name leads to another file
// by the time it writes (a link pointed at another folder while the question stands),
// it writes nothing, though that file holds the same bytes.
TEST(Repair, WritesNothingWhereTheNameNowLeadsToAnotherFile) {
    const std::string deleted = sample_with([](auto& lines) {
        lines[0] = " 5 ";
        lines.erase(lines.begin() + 3);
    });
    MemoryStore store;
    store.found = "D/DATA1.SEQ";
    store.files[store.found] = {deleted, "1"};
    store.places[store.found] = {"q47", "/q47/DATA1.SEQ"};
    const ArgumentsAnswer got = answer_repair(store, "D", false, [&](const std::string&) {
        store.files[store.found].identity = "2";
        store.places[store.found] = {"q48", "/q48/DATA1.SEQ"};
        return true;
    });
    EXPECT_EQ(got.status, 1) << got.out;
    EXPECT_NE(got.out.find("not repaired: the name now leads to another file, /q48/DATA1.SEQ; "
                           "nothing written"),
              std::string::npos)
        << got.out;
    EXPECT_TRUE(store.replaced.empty());
}

// A map whose edges the records' precision explains, as the program's own saves
// leave them, is sound, and the repair leaves it alone.
TEST(Repair, EdgesTheRecordsExplainAreNothingToRepair) {
    const std::string text =
        sample_with([](auto& lines) { lines[7].replace(52, 1, "*"); });  // degree 53
    ASSERT_TRUE(check_data_text(text).sound());
    EXPECT_EQ(plan_repair(text).verdict, RepairPlan::Verdict::Sound);
}

TEST(Repair, TakesYesAndOneFolderInEitherOrder) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> folder;  // nothing: refused
        bool yes;
    } cases[] = {
        {{"--repair"}, ".", false},
        {{"--repair", "q47"}, "q47", false},
        {{"--repair", "--yes"}, ".", true},
        {{"--repair", "--yes", "q47"}, "q47", true},
        {{"--repair", "q47", "--yes"}, "q47", true},
        {{"--repair", "a", "b"}, std::nullopt, false},
        {{"--repair", "--yes", "--yes"}, std::nullopt, false},
        {{"--repair", "-x"}, std::nullopt, false},
        {{"--yes", "--repair"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto got = answer_arguments(c.args, "1", "man aspects");
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->repair_folder, c.folder) << ::testing::PrintToString(c.args);
        EXPECT_EQ(got->status, c.folder ? 0 : 2);
        if (c.folder) {
            EXPECT_EQ(got->yes, c.yes);
        }
    }
}

}  // namespace
}  // namespace aspects::testing
