// Finding the program that a typed name stands for on Windows: the order of places
// and extensions, and the first of them that the file system holds as a file.
#include "platform/windows/program_search_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "notation/text.h"

namespace aspects::testing {
namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " | ") + part;
    return text;
}

// Drives B, C and D exist; A does not. No path is a file unless is_file is given, and
// the current folder is searched unless current_folder_searched says otherwise.
ProgramSearchQuestions test_system(
    std::function<bool(const std::string& path)> is_file = nullptr,
    std::function<bool(const std::string& name)> current_folder_searched = nullptr) {
    return {[](char letter) { return letter >= 'B' && letter <= 'D'; },
            is_file ? std::move(is_file) : [](const std::string&) { return false; },
            current_folder_searched ? std::move(current_folder_searched)
                                    : [](const std::string&) { return true; }};
}

TEST(ProgramCandidates, FollowTheDosLoadersOrder) {
    struct Case {
        std::string typed, path, ext, expected;
    };
    const std::vector<Case> cases = {
        {"Q47", "C:\\BIN;D:\\Q", ".COM;.EXE",
         ".\\Q47.COM | .\\Q47.EXE | C:\\BIN\\Q47.COM | C:\\BIN\\Q47.EXE | D:\\Q\\Q47.COM | "
         "D:\\Q\\Q47.EXE"},
        // A name that already ends in a runnable extension, in any case, is taken as it is.
        {"q47.exe", "C:\\BIN", ".COM;.EXE", ".\\q47.exe | C:\\BIN\\q47.exe"},
        {"Q47.Bat", "", ".COM;.EXE;.BAT", ".\\Q47.Bat"},
        // Any other extension is part of the name.
        {"Q47.V2", "", ".COM;.EXE", ".\\Q47.V2.COM | .\\Q47.V2.EXE"},
        // A drive prefix names that drive's current folder only.
        {"B:Q47", "C:\\BIN", ".EXE", "B:Q47.EXE"},
        {"b:q47.com", "C:\\BIN", ".COM;.EXE", "b:q47.com"},
        // A drive that does not exist stands for the current folder, as at the drive
        // prompt; still no PATH.
        {"A:Q47", "C:\\BIN", ".EXE", ".\\Q47.EXE"},
        {"a:q47.exe", "C:\\BIN", ".EXE", ".\\q47.exe"},
        // A folder in the name is the only place.
        {"C:\\Q47\\RUN", "C:\\BIN", ".EXE", "C:\\Q47\\RUN.EXE"},
        {"tools/run", "C:\\BIN", ".EXE", "tools/run.EXE"},
        {"..\\run.exe", "C:\\BIN", ".EXE", "..\\run.exe"},
        // PATH: split at ";" only (its folders hold colons), quotes dropped, empty parts
        // skipped, a trailing separator kept single.
        {"X", "C:\\A;;\"C:\\Program Files\\B\";C:\\;D:", ".EXE",
         ".\\X.EXE | C:\\A\\X.EXE | C:\\Program Files\\B\\X.EXE | C:\\X.EXE | D:X.EXE"},
        // A folder in double quotes is one entry, ";" and all, as cmd.exe reads PATH.
        {"X", "\"C:\\A;B\";C:\\C", ".EXE", ".\\X.EXE | C:\\A;B\\X.EXE | C:\\C\\X.EXE"},
        {"X", "C:\\A\"\";\"D:\\Q\"", ".EXE", ".\\X.EXE | C:\\A\\X.EXE | D:\\Q\\X.EXE"},
        // Only what CreateProcessW starts, in PATHEXT's order: script extensions are
        // left out, and a name that ends in one gets the others after it.
        {"X", "", ".CMD;.JS;.EXE;.VBS;.WSF;.MSC;.bat", ".\\X.CMD | .\\X.EXE | .\\X.bat"},
        {"tool.js", "", ".COM;.EXE;.JS", ".\\tool.js.COM | .\\tool.js.EXE"},
        {"X", "", ".JS;.VBS", ".\\X.COM | .\\X.EXE | .\\X.BAT | .\\X.CMD"},
        // Without PATHEXT, the extensions Windows has always run.
        {"X", "", "", ".\\X.COM | .\\X.EXE | .\\X.BAT | .\\X.CMD"},
        {"X", "", " ; ", ".\\X.COM | .\\X.EXE | .\\X.BAT | .\\X.CMD"},
        {"  X  ", "", ".EXE", ".\\X.EXE"},
        {"", "C:\\BIN", ".EXE", ""},
        {"B:", "C:\\BIN", ".EXE", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(program_candidates(c.typed, c.path, c.ext, test_system())), c.expected)
            << '"' << c.typed << "\" PATH=" << c.path << " PATHEXT=" << c.ext;
}

// The files of a folder as the fake file system holds them: Q48.EXE is a folder,
// which is no program.
bool test_is_file(const std::string& path) {
    for (const char* name : {".\\Q47.EXE", ".\\Q47.COM", "C:\\BIN\\TOOL.Bat", "C:\\LATER\\tool.exe",
                             "C:\\LATER\\only.cmd", ".\\notes.txt", ".\\tool.js", ".\\tool.vbs"}) {
        if (equals_ignoring_case(path, name))
            return true;
    }
    return false;
}

// Where the system says that the search leaves out the current folder (the variable
// NoDefaultCurrentDirectoryInExePath is set), PATH alone is searched, as cmd.exe does;
// the system is asked about the name as typed.
TEST(ProgramCandidates, TheCurrentFolderIsSearchedOnlyWhereTheSystemSaysSo) {
    std::string asked;
    const auto never = [&](const std::string& name) {
        asked = name;
        return false;
    };
    EXPECT_EQ(
        joined(program_candidates("hostname", "C:\\BIN", ".BAT", test_system(nullptr, never))),
        "C:\\BIN\\hostname.BAT");
    EXPECT_EQ(asked, "hostname");
    const auto always = [](const std::string&) { return true; };
    EXPECT_EQ(
        joined(program_candidates("hostname", "C:\\BIN", ".BAT", test_system(nullptr, always))),
        ".\\hostname.BAT | C:\\BIN\\hostname.BAT");
    // A name with a drive or a folder names its place, whatever the system says.
    EXPECT_EQ(
        joined(program_candidates(".\\hostname", "C:\\BIN", ".BAT", test_system(nullptr, never))),
        ".\\hostname.BAT");
    const auto is_file = [](const std::string& path) { return path == ".\\hostname.BAT"; };
    EXPECT_EQ(resolve_program("hostname", "C:\\BIN", ".BAT", test_system(is_file, never)),
              std::nullopt);
    EXPECT_EQ(resolve_program("hostname", "C:\\BIN", ".BAT", test_system(is_file, always)),
              ".\\hostname.BAT");
}

TEST(ProgramCandidates, TheFirstCandidateThatIsAFileWins) {
    const std::string path_env = "C:\\BIN;C:\\LATER";
    const std::string ext = ".COM;.EXE;.BAT;.CMD";
    struct Case {
        std::string typed;
        std::optional<std::string> found;
    };
    for (const Case& c : {Case{"Q47", ".\\Q47.COM"},
                          {"A:Q47", ".\\Q47.COM"},
                          {"q47.exe", ".\\q47.exe"},
                          {"TOOL", "C:\\BIN\\TOOL.Bat"},
                          {"only", "C:\\LATER\\only.cmd"},
                          {"Q48", std::nullopt},
                          {"notes", std::nullopt},
                          {"notes.txt", std::nullopt},
                          {"missing", std::nullopt}}) {
        const auto found = resolve_program(c.typed, path_env, ext, test_system(test_is_file));
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.typed;
        if (found) {
            EXPECT_TRUE(equals_ignoring_case(*found, *c.found)) << c.typed << ": " << *found;
        }
    }
}

TEST(ProgramCandidates, AScriptThatCreateProcessCannotStartIsNotFound) {
    EXPECT_EQ(
        resolve_program("tool", "", ".COM;.EXE;.BAT;.CMD;.VBS;.JS", test_system(test_is_file)),
        std::nullopt);
    EXPECT_EQ(
        resolve_program("tool.js", "", ".COM;.EXE;.BAT;.CMD;.VBS;.JS", test_system(test_is_file)),
        std::nullopt);
}

TEST(BatchRefusal, ABatchFileWhosePathCmdWouldRewriteIsNotStarted) {
    struct Case {
        std::string path;
        bool refused;
    };
    for (const Case& c : {Case{"C:\\Q\\p%OS%q.bat", true},
                          {"C:\\Q\\P%OS%Q.CMD", true},
                          {"C:\\50%\\RUN.BAT", true},
                          {"C:\\Q\\hi!there!.cmd", true},
                          {"C:\\Q\\a^b.bat", true},
                          {"C:\\Q\\a\"b.Bat", true},
                          {"C:\\Q\\Q48.BAT", false},
                          {"C:\\Program Files (x86)\\Q&A\\Q48.cmd", false},
                          // Other programs are started without cmd.exe.
                          {"C:\\Q\\p%OS%q.exe", false},
                          {"C:\\Q\\100%.COM", false},
                          {"C:\\Q\\p%OS%q.bat.exe", false}}) {
        EXPECT_EQ(batch_check(c.path).failed(), c.refused) << c.path;
    }
    EXPECT_NE(batch_check("p%OS%q.bat").reason().find("cmd.exe"), std::string::npos);
}

}  // namespace
}  // namespace aspects::testing
