// The code page 437 glyph table against the C library's own CP437 converter, and
// the way back from Unicode for every byte.
#include <gtest/gtest.h>
#include <iconv.h>

#include "notation/cp437.h"

namespace aspects {
namespace {

TEST(Cp437, GlyphsMatchTheLibraryConverter) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "no CP437 converter in this C library";
    for (int b = 32; b <= 255; ++b) {
        if (b == 127)
            continue;  // the library gives DEL; the screen shows the house glyph
        char in = static_cast<char>(b);
        char32_t out = 0;
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(&out);
        size_t inleft = 1;
        size_t outleft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<size_t>(-1)) << b;
        EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(b)), out) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    for (int b = 1; b <= 255; ++b) {
        auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_FALSE(unicode_to_cp437(U'\u20AC').has_value());  // the euro sign is not in the page
    EXPECT_EQ(cp437_to_unicode(0x01), U'\u263A');
    EXPECT_EQ(cp437_to_unicode(0x7F), U'\u2302');
}

TEST(Cp437, Utf8RoundTrip) {
    const std::string text = "║# 1= ╔═╗ Ç é ½ ░ α ≡ ■";
    EXPECT_EQ(cp437_to_utf8(utf8_to_cp437(text)), text);
    EXPECT_EQ(utf8_to_cp437("\xE2\x82"), "??");  // cut short
    EXPECT_EQ(utf8_to_cp437("€"), "?");
}

}  // namespace
}  // namespace aspects
