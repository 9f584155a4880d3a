// Where DATA1.SEQ is, over a host made of tables, in both platforms' path syntax: the
// drive answers, the command-line paths, the name in any case, and a lookup that could
// not finish.
#include "data/data_location.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "notation/text.h"

namespace aspects {

// A lookup as a failed comparison prints it.
void PrintTo(const DataLookup& lookup, std::ostream* out) {
    *out << '"' << lookup.path << '"';
    if (!lookup.unfinished.empty())
        *out << " unfinished: " << lookup.unfinished;
}

namespace testing {
namespace {

// The entries of a host as tables: what stands at each path, what each folder holds
// (a folder not listed holds nothing), folders that cannot be read to their end, and
// the drives there are. Windows paths match regardless of case, as NTFS matches them.
struct TableHost {
    PathSyntax syntax = PathSyntax::Posix;
    std::map<std::string, EntryKind> entries;
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, std::string> unreadable;  // folder: the reason
    std::map<std::string, std::string> unsure;      // path: the reason
    std::set<char> drives;
    std::string asked_drives;

    LocationQuestions questions() {
        LocationQuestions host;
        host.syntax = syntax;
        host.entry_at = [this](const std::string& path) -> Entry {
            if (const auto why = unsure.find(path); why != unsure.end())
                return {EntryKind::Missing, why->second};
            for (const auto& [name, kind] : entries)
                if (name == path ||
                    (syntax == PathSyntax::Windows && equals_ignoring_case(name, path)))
                    return {kind, {}};
            return {EntryKind::Missing, {}};
        };
        host.names_in = [this](std::string folder) {
            // A folder named with a separator after it is the same folder.
            if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
                folder.pop_back();
            FolderNames listed;
            if (const auto names = folders.find(folder); names != folders.end())
                listed.names = names->second;
            if (const auto why = unreadable.find(folder); why != unreadable.end())
                listed.failure = why->second;
            return listed;
        };
        if (syntax == PathSyntax::Windows) {
            host.drive_exists = [this](char letter) {
                asked_drives += letter;
                return drives.count(letter) == 1;
            };
        } else {
            host.home_folder = [] { return std::optional<std::string>("/home/astro"); };
        }
        return host;
    }
};

constexpr EntryKind kFile = EntryKind::RegularFile;
constexpr EntryKind kFolder = EntryKind::Folder;

struct Case {
    std::string given;
    std::string path;
};

TableHost posix_host() {
    TableHost host;
    host.entries = {{"q47", kFolder},
                    {"q47/data1.seq", kFile},
                    {"/data", kFolder},
                    {"/data/Data1.Seq", kFile},
                    {"both", kFolder},
                    {"both/DATA1.SEQ", kFolder},  // a folder of the name beside the file
                    {"both/data1.seq", kFile},
                    {"dirs", kFolder},
                    {"dirs/Data1.Seq", kFolder},  // a folder named DATA1.SEQ, nothing else
                    {"two", kFolder},
                    {"two/data1.Seq", kFile},
                    {"two/Data1.seq", kFile},
                    {"fifo", kFolder},
                    {"fifo/DATA1.SEQ", EntryKind::Other}};
    host.folders = {{"q47", {".", "..", "notes", "data1.seq", "DATA1.SEQ.BAK", "XDATA1.SEQ"}},
                    {"/data", {"Data1.Seq"}},
                    {"both", {"DATA1.SEQ", "data1.seq"}},
                    {"dirs", {"Data1.Seq"}},
                    {"two", {"data1.Seq", "Data1.seq"}},
                    {"fifo", {"DATA1.SEQ"}}};
    return host;
}

TEST(DataLocation, DriveAnswersOnPosix) {
    TableHost host = posix_host();
    for (const Case& c : {
             Case{"", "./DATA1.SEQ"},
             {"   ", "./DATA1.SEQ"},
             {"B", "./DATA1.SEQ"},  // a letter is the current folder
             {" c: ", "./DATA1.SEQ"},
             {"B:DATA1.SEQ", "./DATA1.SEQ"},  // the name in drive form, as messages give it
             {" b:data1.seq ", "./DATA1.SEQ"},
             {"B:DATA1.SEQX", "B:DATA1.SEQX/DATA1.SEQ"},
             {"BC", "BC/DATA1.SEQ"},
             {"1:", "1:/DATA1.SEQ"},
             {"q47", "q47/data1.seq"},  // the name in any case
             {"q47/", "q47/data1.seq"},
             {"q47/DATA1.SEQ", "q47/data1.seq"},  // the file's own path names its folder
             {"'q47/Data1.SEQ'", "q47/data1.seq"},
             {"/data/data1.seq", "/data/Data1.Seq"},
             {"\"/data\"", "/data/Data1.Seq"},  // in quotes, as a file manager pastes it
             {"\"/data/my charts\"", "/data/my charts/DATA1.SEQ"},
             {"\"/data", "\"/data/DATA1.SEQ"},  // no closing quote: a name as typed
             {"\"\"", "./DATA1.SEQ"},
             {"\"B\"", "B/DATA1.SEQ"},  // a letter in quotes is a path
             {"~", "/home/astro/DATA1.SEQ"},
             {"~/q47", "/home/astro/q47/DATA1.SEQ"},
             {"\"~/q47/DATA1.SEQ\"", "/home/astro/q47/DATA1.SEQ"},
             {"~astro", "~astro/DATA1.SEQ"},  // another user's home is not looked up
             {"DATA1.SEQ", "./DATA1.SEQ"},
             {"/DATA1.SEQ", "/DATA1.SEQ"},
             {"q47\\DATA1.SEQ", "q47\\DATA1.SEQ/DATA1.SEQ"},  // a backslash is no separator
             {"both", "both/data1.seq"},                      // the file before the folder
             {"dirs", "dirs/Data1.Seq"},  // only a folder of the name: named, to be refused
             {"dirs/Data1.Seq", "dirs/Data1.Seq/DATA1.SEQ"},  // a folder of the name is that
             {"two", "two/Data1.seq"},                        // of two spellings, byte order
             {"fifo/DATA1.SEQ", "fifo/DATA1.SEQ"},            // whatever stands there
             {"\x8e", "\x8e/DATA1.SEQ"},  // already the host's text: not converted again
         })
        EXPECT_EQ(locate_for_answer(c.given, host.questions()), (DataLookup{c.path, {}}))
            << '"' << c.given << '"';
}

TableHost windows_host() {
    TableHost host;
    host.syntax = PathSyntax::Windows;
    host.drives = {'B', 'C'};
    host.entries = {{"C:\\Q47", kFolder},
                    {"C:\\Q47\\data1.seq", kFile},
                    {"C:\\Box", kFolder},
                    {"C:\\Box\\DATA1.SEQ", kFolder},  // a folder named DATA1.SEQ
                    {"C:\\Box\\DATA1.SEQ\\DATA1.SEQ", kFile}};
    host.folders = {{"C:\\Q47", {".", "..", "data1.seq"}}, {"C:\\Box\\DATA1.SEQ", {"DATA1.SEQ"}}};
    return host;
}

TEST(DataLocation, DriveAnswersOnWindows) {
    TableHost host = windows_host();
    for (const Case& c : {
             Case{"B", "B:DATA1.SEQ"},
             {"b:", "B:DATA1.SEQ"},
             {"  c:  ", "C:DATA1.SEQ"},
             {"A", ".\\DATA1.SEQ"},  // a letter of no drive is the current folder
             {"", ".\\DATA1.SEQ"},
             {"B:DATA1.SEQ", "B:DATA1.SEQ"},  // the file's name in drive form: as B
             {"a:data1.seq", ".\\DATA1.SEQ"},
             {"C:\\Q47", "C:\\Q47\\data1.seq"},  // spelled as the folder holds it
             {"C:\\Q47\\", "C:\\Q47\\data1.seq"},
             {"\"C:\\Q47\\DATA1.SEQ\"", "C:\\Q47\\data1.seq"},  // as "Copy as path" gives it
             {"C:\\Q47\\Data1.Seq", "C:\\Q47\\data1.seq"},
             {"'C:\\My Charts'", "C:\\My Charts\\DATA1.SEQ"},
             {"D:/q47/Data1.Seq", "D:/q47/DATA1.SEQ"},
             {"C:\\Box\\DATA1.SEQ", "C:\\Box\\DATA1.SEQ\\DATA1.SEQ"},  // a folder of the name
             {"C:\\DATA1.SEQ\\", "C:\\DATA1.SEQ\\DATA1.SEQ"},
             {"C:Q47", "C:Q47\\DATA1.SEQ"},
             {"..\\data", "..\\data\\DATA1.SEQ"},
             {"\\\\server\\share", "\\\\server\\share\\DATA1.SEQ"},
             {"DATA1.SEQ", ".\\DATA1.SEQ"},
             {"~", "~\\DATA1.SEQ"},  // no home folder here
             {"BB", "BB\\DATA1.SEQ"},
         })
        EXPECT_EQ(locate_for_answer(c.given, host.questions()), (DataLookup{c.path, {}}))
            << '"' << c.given << '"';
}

TEST(DataLocation, OnlyALetterAsksWhetherItNamesADrive) {
    TableHost host = windows_host();
    for (const char* answer : {"q:", "C:\\Q47", "", "BB", "\"B\"", "r:data1.seq"})
        static_cast<void>(locate_for_answer(answer, host.questions()));
    EXPECT_EQ(host.asked_drives, "QR");
}

// A path from the command line is the host's path as it stands: a letter is a folder of
// that name on POSIX, and the file's own path, in any case, names its folder.
TEST(DataLocation, CommandLinePaths) {
    TableHost posix = posix_host();
    posix.entries["."] = kFolder;
    posix.entries["./data1.seq"] = kFile;
    posix.entries["data1.seq"] = kFile;
    posix.folders["."] = {"data1.seq"};
    for (const Case& c : {
             Case{".", "./data1.seq"},
             {"B", "B/DATA1.SEQ"},
             {"DATA1.SEQ", "data1.seq"},  // in a folder that holds only data1.seq
             {"q47/DATA1.SEQ", "q47/data1.seq"},
             {"q47", "q47/data1.seq"},
             {"dirs/Data1.Seq", "dirs/Data1.Seq/DATA1.SEQ"},
             {"fifo/DATA1.SEQ", "fifo/DATA1.SEQ"},  // read, and refused by the read
             {"B:DATA1.SEQ", "B:DATA1.SEQ/DATA1.SEQ"},
             {"~", "~/DATA1.SEQ"},  // the shell's to expand
         })
        EXPECT_EQ(locate_for_argument(c.given, posix.questions()), (DataLookup{c.path, {}}))
            << '"' << c.given << '"';

    TableHost windows = windows_host();
    for (const Case& c : {
             Case{"D:", "D:DATA1.SEQ"},
             {"B:DATA1.SEQ", "B:DATA1.SEQ"},
             {"C:\\Q47\\DATA1.SEQ", "C:\\Q47\\data1.seq"},
             {"C:\\Box\\DATA1.SEQ", "C:\\Box\\DATA1.SEQ\\DATA1.SEQ"},
             {" B ", " B \\DATA1.SEQ"},
         })
        EXPECT_EQ(locate_for_argument(c.given, windows.questions()), (DataLookup{c.path, {}}))
            << '"' << c.given << '"';
}

// A folder that cannot be read to its end may hold the file in another case: the lookup
// says why it could not tell, unless the exact name is there. A folder that is not there
// holds nothing, for sure.
TEST(DataLocation, ALookupThatCannotFinishSaysWhy) {
    const std::string overflow = "Value too large for defined data type";
    TableHost host = posix_host();
    host.unreadable["q47"] = overflow;  // its names read before the error hold no match
    host.folders["q47"] = {"notes"};
    EXPECT_EQ(locate_for_answer("q47", host.questions()), (DataLookup{"q47/DATA1.SEQ", overflow}));

    host.entries["q47/DATA1.SEQ"] = kFile;  // the exact name stands, whatever else is there
    EXPECT_EQ(locate_for_answer("q47", host.questions()), (DataLookup{"q47/DATA1.SEQ", {}}));

    host.unreadable["both"] = overflow;  // a folder of the exact name is no file
    EXPECT_EQ(locate_for_answer("both", host.questions()),
              (DataLookup{"both/DATA1.SEQ", overflow}));

    // A signal cut the question short for the one spelling there.
    host.unsure["/data/Data1.Seq"] = "Interrupted system call";
    EXPECT_EQ(locate_for_answer("/data", host.questions()),
              (DataLookup{"/data/DATA1.SEQ", "Interrupted system call"}));

    EXPECT_EQ(locate_for_answer("gone", host.questions()), (DataLookup{"gone/DATA1.SEQ", {}}));
}

// The case rule for a name of any kind wanted, as the typed program's search uses it.
TEST(DataLocation, FindAnyCaseTakesOnlyTheKindWanted) {
    TableHost host = posix_host();
    const LocationQuestions questions = host.questions();
    EXPECT_EQ(find_any_case("dirs", "DATA1.SEQ", kFile, questions).path, std::nullopt);
    EXPECT_EQ(find_any_case("dirs", "data1.seq", kFolder, questions).path, "dirs/Data1.Seq");
    EXPECT_EQ(find_any_case("both", "Data1.Seq", std::nullopt, questions).path, "both/DATA1.SEQ");
}

TEST(DataLocation, JoinsAsEachHostWritesAPath) {
    const struct {
        PathSyntax syntax;
        const char* folder;
        const char* path;
    } cases[] = {
        {PathSyntax::Posix, "", "N"},       {PathSyntax::Posix, "/", "/N"},
        {PathSyntax::Posix, "a", "a/N"},    {PathSyntax::Posix, "a\\", "a\\/N"},
        {PathSyntax::Posix, "B:", "B:/N"},  {PathSyntax::Windows, "", "N"},
        {PathSyntax::Windows, "D:", "D:N"}, {PathSyntax::Windows, "C:\\", "C:\\N"},
        {PathSyntax::Windows, "a/", "a/N"}, {PathSyntax::Windows, "C:\\Q47", "C:\\Q47\\N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(join_host_path(c.syntax, c.folder, "N"), c.path) << c.folder;
}

}  // namespace
}  // namespace testing
}  // namespace aspects
