// How a run of the program ends: back to the shell, handing over to another
// program, or with an error message. The main loop returns it; main carries it out
// once the terminal is restored.
#pragma once

#include <string>

namespace aspects {

struct Ending {
    enum class Kind { Exit, RunProgram, Error };
    Kind kind = Kind::Exit;
    int status = 0;    // exit status for Exit and Error
    std::string text;  // the program name for RunProgram, the message for Error
};

[[nodiscard]] inline Ending exit_ending() {
    return {Ending::Kind::Exit, 0, {}};
}
[[nodiscard]] inline Ending run_ending(std::string name) {
    return {Ending::Kind::RunProgram, 0, std::move(name)};
}
[[nodiscard]] inline Ending error_ending(std::string message, int status = 1) {
    return {Ending::Kind::Error, status, std::move(message)};
}

}  // namespace aspects
