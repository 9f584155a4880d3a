#include "notation/shown_name.h"

#include <cstdint>
#include <vector>

#include "notation/utf8_decoder.h"

namespace aspects {

namespace {

// One character of the name, or one byte of no character: its bytes, and the escape
// that stands for it where it may not reach a terminal as it is (else empty).
struct Piece {
    std::string_view bytes;
    std::string escape;
};

// The C escape of a control byte, else its three octal digits.
std::string escape_of(std::uint8_t byte) {
    switch (byte) {
        case '\a':
            return "\\a";
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\v':
            return "\\v";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// Each byte's escape, for a control character or bytes that are no UTF-8.
std::string escapes_of(std::string_view bytes) {
    std::string escapes;
    for (const char byte : bytes)
        escapes += escape_of(static_cast<std::uint8_t>(byte));
    return escapes;
}

// A control character, C0 or C1, or one that breaks a line as a line feed does: the
// line and paragraph separators, which GNU tools escape too.
bool is_control(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029;
}

// The name cut into characters, each byte of no whole character a piece of its own.
std::vector<Piece> pieces_of(std::string_view name) {
    std::vector<Piece> pieces;
    const auto invalid = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            pieces.push_back({name.substr(i, 1), escapes_of(name.substr(i, 1))});
    };
    Utf8Decoder decoder;
    std::size_t start = 0;  // where the character under way began
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Utf8Step step = feed_utf8(decoder, static_cast<std::uint8_t>(name[i]));
        invalid(i - static_cast<std::size_t>(step.broken), static_cast<std::size_t>(step.broken));
        switch (step.kind) {
            case Utf8Step::Kind::Pending:
                if (decoder.held == 1)
                    start = i;
                break;
            case Utf8Step::Kind::Dropped:
                invalid(i, 1);
                break;
            case Utf8Step::Kind::Character: {
                if (step.ch < 0x80)
                    start = i;
                const std::string_view bytes = name.substr(start, i + 1 - start);
                pieces.push_back({bytes, is_control(step.ch) ? escapes_of(bytes) : std::string()});
                break;
            }
        }
    }
    invalid(name.size() - static_cast<std::size_t>(decoder.held),
            static_cast<std::size_t>(decoder.held));
    return pieces;
}

// Whether a shell would read the character at index as its own, so that the name
// needs quotes: "#" and "~" only in front.
bool needs_quotes(std::string_view bytes, std::size_t index, NameSyntax syntax) {
    if (bytes.size() != 1)
        return false;
    const char c = bytes[0];
    if (c == '\\')
        return syntax == NameSyntax::Posix;
    if (c == '#' || c == '~')
        return index == 0;
    return std::string_view(" !\"$&'()*;<=>?[^`|").find(c) != std::string_view::npos;
}

// How a name is to be quoted: not at all, in double quotes, which hold it as it is, or in
// single quotes with its escapes between them.
enum class Quoting { None, Double, Single };

Quoting quoting_of(const std::vector<Piece>& pieces, NameSyntax syntax) {
    bool quoted = pieces.empty();
    bool escaped = false;
    bool single_quote = false;  // a "'" that needs quoting
    // Whether all that needs quotes is a single quote, a space or a "#" or "~" in front,
    // which double quotes hold as they are.
    bool double_quotes_hold_it = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view bytes = pieces[i].bytes;
        escaped = escaped || !pieces[i].escape.empty();
        if (!needs_quotes(bytes, i, syntax))
            continue;
        quoted = true;
        single_quote = single_quote || bytes == "'";
        double_quotes_hold_it = double_quotes_hold_it &&
                                std::string_view("' #~").find(bytes[0]) != std::string_view::npos;
    }
    if (escaped)
        return Quoting::Single;
    if (!quoted)
        return Quoting::None;
    return single_quote && double_quotes_hold_it ? Quoting::Double : Quoting::Single;
}

// In single quotes, a single quote inside as '\'', and each run of escapes between them
// as $'...'.
std::string in_single_quotes(const std::vector<Piece>& pieces) {
    std::string shown = "'";
    bool in_escapes = false;
    for (const Piece& piece : pieces) {
        if (!piece.escape.empty()) {
            if (!in_escapes)
                shown += "'$'";
            in_escapes = true;
            shown += piece.escape;
            continue;
        }
        if (in_escapes)
            shown += "''";
        in_escapes = false;
        shown += piece.bytes == "'" ? "'\\''" : std::string(piece.bytes);
    }
    return shown + "'";
}

}  // namespace

std::string shown_name(std::string_view name, NameSyntax syntax) {
    const std::vector<Piece> pieces = pieces_of(name);
    switch (quoting_of(pieces, syntax)) {
        case Quoting::None:
            return std::string(name);
        case Quoting::Double:
            return "\"" + std::string(name) + "\"";
        case Quoting::Single:
            break;
    }
    return in_single_quotes(pieces);
}

}  // namespace aspects
