// Fuzz target for the key sequence decoder: whatever bytes follow an ESC, an answer
// takes at least one byte and no more than there are, a key has a text and a dropped
// sequence none, nothing is left waiting once no more bytes come, and a final answer
// stays the same when more bytes follow (the terminal stops reading at the first).
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/escape_grammar.h"

namespace aspects {
namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool same(const SequenceDecode& a, const SequenceDecode& b) {
    return a.kind == b.kind && a.key == b.key && a.used == b.used;
}

void check_answer(const std::string& bytes, const SequenceDecode& got, bool more_may_come) {
    if (got.kind == SequenceDecode::Kind::Incomplete) {
        check(more_may_come && got.used == 0);
        return;
    }
    check(got.used >= 1 && got.used <= bytes.size());
    check((got.kind == SequenceDecode::Kind::Key) == !got.key.empty());
    check(got.key.size() <= 2);
}

}  // namespace
}  // namespace aspects

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace aspects;
    const std::string bytes =
        std::string(1, kEsc) + std::string(reinterpret_cast<const char*>(data), size);
    // The answer at each length, as the terminal asks it byte by byte.
    SequenceDecode first_final;
    bool decided = false;
    for (std::size_t have = 1; have <= bytes.size(); ++have) {
        const std::string prefix = bytes.substr(0, have);
        const SequenceDecode got = decode_sequence(prefix, true);
        check_answer(prefix, got, true);
        check_answer(prefix, decode_sequence(prefix, false), false);
        if (decided) {
            check(same(got, first_final));
        } else if (got.kind != SequenceDecode::Kind::Incomplete) {
            first_final = got;
            decided = true;
        }
    }
    return 0;
}
