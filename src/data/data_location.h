// Where DATA1.SEQ is: the folder that a drive answer or a path from the command line
// names, and the file of that name in it in any letter case. Pure rules over a few
// questions that each platform answers about its files, in its own path syntax.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aspects {

// How the host writes a path: POSIX parts after "/"; Windows parts after "\" or "/",
// and a drive letter's colon ("C:Q47" is Q47 in drive C's current folder).
enum class PathSyntax { Posix, Windows };

// What stands at a path, links followed. unsure holds the platform's reason where a
// signal cut the question short, so that a file may stand there all the same (kind
// is then Missing).
enum class EntryKind { Missing, RegularFile, Folder, Other };
struct Entry {
    EntryKind kind = EntryKind::Missing;
    std::string unsure;
};

// The names a folder holds, or, in failure, the platform's reason why they could not
// all be read (the names then are those read before it).
struct FolderNames {
    std::vector<std::string> names;
    std::string failure;
};

// What the rules ask of the host. drive_exists is asked only where drive letters name
// drives (Windows); home_folder only where "~" is the home folder (POSIX). Either may
// be left empty where the host has none.
struct LocationQuestions {
    PathSyntax syntax = PathSyntax::Posix;
    std::function<Entry(const std::string& path)> entry_at;
    std::function<FolderNames(const std::string& folder)> names_in;
    std::function<bool(char letter)> drive_exists;
    std::function<std::optional<std::string>()> home_folder;
};

// What a lookup found: the path of the file (of the name as the folder spells it), or
// where it would stand. unfinished holds the reason where the lookup could not tell
// for sure that no file of the name in another case is there (a signal cut it short,
// the folder could not be read to its end); reading path as missing and saving could
// then make a second file beside it.
struct DataLookup {
    std::string path;
    std::string unfinished;
    bool operator==(const DataLookup&) const = default;
};

// The folder a drive answer (in UTF-8) names: spaces around it dropped; an empty
// answer, a single letter with or without its colon and the file's name in drive form
// ("B:DATA1.SEQ") are the current folder "." where letters name no drive, else that
// drive's current folder ("B:") or, for a letter that names no drive, the current
// folder; a path in double or single quotes is the path inside them; on POSIX "~" and
// "~/..." stand in the home folder; and a path whose last part is DATA1.SEQ (any case)
// names the folder that holds it, unless a folder stands at that path.
[[nodiscard]] std::string answer_folder(std::string_view answer, const LocationQuestions& host);

// The folder a path from the command line names, a host path as it stands (no drive
// letters, quotes or "~", which are the shell's): the path itself, unless its last
// part is DATA1.SEQ in any case and no folder stands there; then the folder that holds
// it ("" for a bare name, the current folder, so that messages name the file as typed).
[[nodiscard]] std::string argument_folder(const std::string& path, const LocationQuestions& host);

// The path of name in folder in the host's syntax: name alone in the empty folder; no
// separator after one that ends in one or in a drive's colon.
[[nodiscard]] std::string join_host_path(PathSyntax syntax, const std::string& folder,
                                         std::string_view name);

// The entry of that name in the folder, as DOS names match: of the names the folder
// holds that equal it regardless of ASCII case, the exact one first, then the others in
// byte order, the first of the kind wanted (of any kind where none is wanted). Nothing
// where none fits, with the reason where the lookup could not tell (unfinished, as in
// DataLookup).
struct NameLookup {
    std::optional<std::string> path;
    std::string unfinished;
};
[[nodiscard]] NameLookup find_any_case(const std::string& folder, std::string_view name,
                                       std::optional<EntryKind> wanted,
                                       const LocationQuestions& host);

// DATA1.SEQ in a folder: a regular file of the name before anything else of it, such
// as a folder, which is named only so that the message tells what stands there; else
// the path where the file would stand.
[[nodiscard]] DataLookup locate_in_folder(const std::string& folder, const LocationQuestions& host);

// DATA1.SEQ in the folder that a drive answer, or a path from the command line, names.
[[nodiscard]] DataLookup locate_for_answer(std::string_view answer, const LocationQuestions& host);
[[nodiscard]] DataLookup locate_for_argument(const std::string& path,
                                             const LocationQuestions& host);

}  // namespace aspects
