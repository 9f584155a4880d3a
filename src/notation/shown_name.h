// How a file or folder name reads in a message, on the screen, on standard error and in
// the check's report: as GNU tools quote a name (ls's shell-escape style), so that no
// byte of it reaches a terminal as a control and a line break cannot split a report line.
#pragma once

#include <string>
#include <string_view>

namespace aspects {

// Whose paths a name is: on Windows a backslash separates folders and needs no quotes.
enum class NameSyntax { Posix, Windows };

#ifdef _WIN32
inline constexpr NameSyntax kHostNameSyntax = NameSyntax::Windows;
#else
inline constexpr NameSyntax kHostNameSyntax = NameSyntax::Posix;
#endif

// The name (UTF-8, as the host gives it) as a message shows it:
// - as it stands when it holds nothing a shell reads as its own ("/data/q47/DATA1.SEQ");
// - in single quotes when it does (a space, "$", "*", "#" or "~" in front and the like),
//   a single quote inside as '\'' ('my disk/DATA1.SEQ');
// - in double quotes where a single quote is all that needs them ("it's here");
// - with each run of control characters, of C1 controls, of the line and paragraph
//   separators (U+2028, U+2029) and of bytes that are no UTF-8 outside the quotes as
//   $'...', in C escapes (\n, \t, \a) or three octal
//   digits (\033): 'e'$'\033'']2;X'. Every other character of UTF-8 stands as it is.
// An empty name is ''.
[[nodiscard]] std::string shown_name(std::string_view name, NameSyntax syntax = kHostNameSyntax);

}  // namespace aspects
