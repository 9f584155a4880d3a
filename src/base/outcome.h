// How a step that can fail says how it went: done, or failed with the reason, in
// words for the user. The one convention for errors in every layer; std::optional
// stays for a value that may be missing.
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
