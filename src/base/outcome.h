// How a step that can fail says how it went: done, or failed with the reason, in
// words for the user. The conventions for results in every layer, and why each shape
// is used where it is:
// - Outcome: a step whose caller acts on two cases, done or failed; the reason is what
//   the user reads. Details of a failure that a caller needs besides its words go in
//   the caller's own output (where the reading of DATA1.SEQ stopped is in its layout).
// - A status enum, alone or in a struct with the value and the reason: where a caller
//   acts on more than two cases (FileRead, FileWrite, DiskCheck, BoundedRead,
//   InputWait, StoreResult); each case is named where a bool or an Outcome would
//   leave a reader to guess which failure it was.
// - A value with a reason beside it, empty while the value can be trusted: where a
//   step that is cut short still gives what it found and the caller uses it (the
//   names a folder's listing read before its error, the path where DATA1.SEQ would
//   stand though a lookup could not finish: FolderNames, Entry, DataLookup).
// - std::optional: a value that may be missing, where its absence has one meaning the
//   caller knows and needs no words (the slot to add when fifteen are listed, the map
//   of a claim that meets a taken cell). Never a failure in the value: no optional
//   whose value means that something failed.
// - bool: the answer to a question (is this slot listed, did the user press Y).
// - Exceptions only where no result can be returned, each caught once, in main:
//   SessionEnd from Terminal::read_key (console/terminal.h says why), and
//   std::runtime_error from the constructor of a platform terminal that cannot be
//   opened, since a constructor has no result.
#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace aspects {

class [[nodiscard]] Outcome {
  public:
    [[nodiscard]] static Outcome done() { return Outcome(); }
    [[nodiscard]] static Outcome failure(std::string reason) {
        Outcome outcome;
        outcome.failed_ = true;
        outcome.reason_ = std::move(reason);
        return outcome;
    }

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] const std::string& reason() const { return reason_; }  // empty when done

    bool operator==(const Outcome&) const = default;

  private:
    Outcome() = default;
    bool failed_ = false;
    std::string reason_;
};

// "done", or "failed: " and the reason, as tests print an outcome.
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return outcome.failed() ? out << "failed: " << outcome.reason() : out << "done";
}

}  // namespace aspects
