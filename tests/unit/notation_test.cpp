// Tests of number text, text to number and the angle conversions: the fixed examples,
// the exponent forms, the limits, and the round trip of every typed whole-minute angle.
#include "notation/notation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace aspects {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Shared by the tables for number_text, degrees_to_text and degrees_to_field. Those return
// std::string, so EXPECT_EQ compares the characters and not the pointers.
struct TextCase {
    double x;
    const char* expected;
};

TEST(NumberText, PlainNotation) {
    // The first character is the sign, a space for zero and above, and a zero before the point is
    // dropped. Sixteen significant digits are kept, so 0.1 + 0.2, which is 0.30000000000000004 as
    // a double, comes out as .3.
    const TextCase cases[] = {
        {5, " 5"},
        {150, " 150"},
        {60.00001, " 60.00001"},
        {0.50001, " .50001"},
        {-4.99999, "-4.99999"},
        {0.01667666666666667, " .01667666666666667"},
        {0.1 + 0.2, " .3"},
        {0, " 0"},
        {-0.0, " 0"},
        {-3, "-3"},
        {0.00001, " .00001"},
        {-0.5, "-.5"},
        {1000, " 1000"},
        {1.0 / 3.0, " .3333333333333333"},
        {2.0 / 3.0, " .6666666666666666"},  // the double is .66666666666666663
        {123456789.125, " 123456789.125"},
        {1E15, " 1000000000000000"},
        {9999999999999998.0, " 9999999999999998"},
        {1E-16, " .0000000000000001"},
        {-1.5E-16, "-.00000000000000015"},
        {1040, " 1040"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(NumberText, ExponentFormOutsidePlainRange) {
    // Size decides the form, not the number of digits: 1E15 is written out and 1E16 is not, and
    // -1.5E-16 is written out while -2E-17 is not. The largest double rounds up at sixteen digits
    // to a text beyond the double range, so it cannot join the read-back test below.
    const TextCase cases[] = {
        {1E16, " 1E+16"},
        {1.5E20, " 1.5E+20"},
        {-2E-17, "-2E-17"},
        {-1E16, "-1E+16"},
        {1.25E-17, " 1.25E-17"},
        {1E300, " 1E+300"},
        {1.7976931348623157E308, " 1.797693134862316E+308"},
        {5E-324, " 4.940656458412465E-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(NumberText, NonFiniteValues) {
    EXPECT_EQ(number_text(kInf), " INF");
    EXPECT_EQ(number_text(-kInf), "-INF");
    EXPECT_EQ(number_text(kNan), " NAN");
    // Infinity keeps its sign but NaN does not, so both NaNs give the same text.
    EXPECT_EQ(number_text(-kNan), " NAN");
}

TEST(NumberText, ReadsBackToTheSameValue) {
    // Sixteen significant digits do not always hold a double exactly, but they must read
    // back within one part in 1E15.
    const double values[] = {5,         0.50001, -4.99999, 120.5125, 1.0 / 3.0,
                             1E15,      1E-16,   1.5E20,   -2E-17,   0.01667666666666667,
                             123456.789};
    for (double v : values) {
        const double back = text_to_number(number_text(v));
        // The tolerance scales with the value. A fixed one would let 1E-16 pass as 0, or be too
        // strict for 1.5E20.
        EXPECT_NEAR(back, v, std::fabs(v) * 1E-15) << number_text(v);
    }
}

TEST(NumberItem, AddsOneSpace) {
    EXPECT_EQ(number_item(5), " 5 ");
    EXPECT_EQ(number_item(-3), "-3 ");
    EXPECT_EQ(number_item(0.5), " .5 ");
}

struct ParseCase {
    const char* text;
    double expected;
    std::size_t length;  // of the number prefix after the leading spaces
};

TEST(TextToNumber, ReadsTheLongestNumberPrefix) {
    // An exponent counts only when a digit follows it, so "1E+" reads as 1 with length 1. D works
    // like E, in either case. Spaces are skipped at the front but a tab is not, and text without a
    // digit gives 0 with length 0.
    const ParseCase cases[] = {
        {"000000", 0, 6},      {"60.000", 60, 6},    {".50001", 0.50001, 6},
        {"120.05", 120.05, 6}, {"   42", 42, 2},     {"-10.3", -10.3, 5},
        {"+7", 7, 2},          {"-.5", -0.5, 3},     {"5.", 5, 2},
        {"1.2.3", 1.2, 3},     {"12AB", 12, 2},      {"3 4", 3, 1},
        {"1E2", 100, 3},       {"1e2", 100, 3},      {"1D2", 100, 3},
        {"1d-2", 0.01, 4},     {"2.5E+3x", 2500, 6}, {"-1.5D1", -15, 6},
        {"1E", 1, 1},          {"1E+", 1, 1},        {"1D-x", 1, 1},
        {".5E1", 5, 4},        {"1EE2", 1, 1},       {"", 0, 0},
        {"    ", 0, 0},        {".", 0, 0},          {"-", 0, 0},
        {"+", 0, 0},           {"-.", 0, 0},         {"E5", 0, 0},
        {"ABC", 0, 0},         {"--5", 0, 0},        {"\t5", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(text_to_number(c.text), c.expected) << '"' << c.text << '"';
        // The length tells a real zero from no number at all: "000000" and "." both read as 0, but
        // their lengths are 6 and 0.
        EXPECT_EQ(number_prefix_length(c.text), c.length) << '"' << c.text << '"';
    }
}

TEST(TextToNumber, NumbersBeyondDoubleRange) {
    EXPECT_EQ(text_to_number("1E999"), kInf);
    EXPECT_EQ(text_to_number("-1D999"), -kInf);
    // This exponent is too long for a 64-bit integer, so reading it must not wrap round to a small
    // or negative one.
    EXPECT_EQ(text_to_number("1E99999999999999999999999999"), kInf);
    EXPECT_EQ(text_to_number(std::string(400, '9')), kInf);
    EXPECT_EQ(text_to_number("1E-999"), 0);
    // Negative zero compares equal to 0, so the sign of the result is left open here.
    EXPECT_EQ(text_to_number("-1E-99999999999999999999999999"), 0);
    // Zero digits stay zero whatever the exponent; they must not turn into infinity.
    EXPECT_EQ(text_to_number("0E99999"), 0);
    EXPECT_EQ(text_to_number("." + std::string(400, '0') + "1"), 0);
    // Leading zeros in the digits do not make a number large.
    EXPECT_DOUBLE_EQ(text_to_number(std::string(400, '0') + "1.5"), 1.5);
    // The 1 stands at the 401st decimal, so it is worth 1E-401 and the exponent brings it back to
    // 1. The range can be judged only after digits and exponent are combined.
    EXPECT_DOUBLE_EQ(text_to_number("." + std::string(400, '0') + "1E401"), 1);
    // The digits alone make 1E-301, which a double can hold; with the exponent it is 1E-331, below
    // the smallest double.
    EXPECT_EQ(text_to_number("0." + std::string(300, '0') + "1E-30"), 0);
}

TEST(TextToNumber, IgnoresTheTextAfterTheNumber) {
    const std::string text = "12.5 and more";
    EXPECT_DOUBLE_EQ(text_to_number(std::string_view(text).substr(0, 4)), 12.5);
    // The view ends after "12" although ".5" follows in memory, so the reader must stop at the
    // view's length and not look for a terminating zero.
    EXPECT_DOUBLE_EQ(text_to_number(std::string_view(text).substr(0, 2)), 12);
}

struct DegreesCase {
    double x;
    double expected;
};

TEST(DmsToDegrees, ConvertsMinutesAndSeconds) {
    // Two decimals are minutes and the next two seconds: 120.3045 is 120 + 30/60 + 45/3600 =
    // 120.5125. Minutes of 60 or more carry over, so 12.75 is 12 + 75/60 = 13.25, and a minus sign
    // applies to the minutes too.
    const DegreesCase cases[] = {
        {0, 0},
        {-10.3, -10.5},
        {120.3045, 120.5125},
        {12.5, 12.0 + 50.0 / 60.0},
        {12.75, 13.25},
        {1.2, 1 + 20.0 / 60.0},
        {45, 45},
        {0.0030, 30.0 / 3600.0},
        {180.5959, 180 + 59.0 / 60.0 + 59.0 / 3600.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(dms_to_degrees(c.x), c.expected, 1E-9) << "x = " << c.x;
    }
}

TEST(DmsToDegrees, MinutesNotLostToRepresentation) {
    // Typed minutes must survive although D.MM has no exact double: 1.20 is 1.19999...
    for (int m = 0; m < 60; ++m) {
        char typed[16];
        std::snprintf(typed, sizeof typed, "1.%02d", m);
        // Taking off the one degree and multiplying by 60 gives back the minutes that were typed.
        const double minutes = (dms_to_degrees(text_to_number(typed)) - 1) * 60;
        EXPECT_NEAR(minutes, m, 1E-6) << typed;
    }
}

TEST(DegreesToText, WholeDegreesAndMinutes) {
    // Minutes round to the nearest and may carry: 59.999 has 59.94 minutes, which become 60 and
    // make it 60 00. The sign is dropped. Degrees below 1000 are padded with spaces, while larger
    // ones keep their last three digits, zeros included, so 41005 shows 005.
    const TextCase cases[] = {
        {150.6667, "150 40"},
        {6, "  6 00"},
        {59.999, " 60 00"},
        {0.999, "  1 00"},
        {1234.5, "234 30"},
        {0, "  0 00"},
        {-10.5, " 10 30"},
        {12.8333, " 12 50"},
        {179.99, "179 59"},
        {0.0083, "  0 00"},
        {0.0084, "  0 01"},
        {32767.5, "767 30"},
        {32767.999, "768 00"},
        {32768, "768 00"},
        {40123.5, "123 30"},
        {41005, "005 00"},
        {-41005.25, "005 15"},
        {1E16, "000 00"},
        {1.5E20, "000 00"},
        {123456789012345678.0, "680 00"},  // the double nearest is ...678 rounded to 680
    };
    for (const auto& c : cases) {
        EXPECT_EQ(degrees_to_text(c.x), c.expected) << "x = " << c.x;
    }
}

TEST(DegreesToText, NonFiniteValues) {
    // The stars keep the six-character width, so a table row holding such a value stays aligned.
    EXPECT_EQ(degrees_to_text(kInf), "*** **");
    EXPECT_EQ(degrees_to_text(-kInf), "*** **");
    EXPECT_EQ(degrees_to_text(kNan), "*** **");
}

TEST(DegreesToField, CutAfterSixCharacters) {
    // 0.00001 is added first, then the sign character is dropped and six characters are kept. Thus
    // 60 becomes 60.00001 and "60.000", and -5 becomes -4.99999 and "4.9999", without its sign.
    const TextCase cases[] = {
        {60, "60.000"}, {120.5125, "120.51"}, {12.8333, "12.833"}, {0.5, ".50001"},
        {0, ".00001"},  {-5, "4.9999"},       {100, "100.00"},     {9.99, "9.9900"},
        {5, "5.0000"},  {180, "180.00"},      {99999, "99999."},   {150.6666666666667, "150.66"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(degrees_to_field(c.x), c.expected) << "x = " << c.x;
    }
}

// An angle so near a whole degree that the added 0.00001 reaches it keeps its point:
// without it the field of 9 degrees 59 minutes 59.964 seconds read as 100000.
TEST(DegreesToField, AnAngleJustBelowAWholeDegreeKeepsItsPoint) {
    // Each of these comes to a whole number once 0.00001 is added, and number_text writes whole
    // numbers without a point.
    const TextCase cases[] = {
        {dms_to_degrees(9.5959964), "10.000"},
        {9.99999, "10.000"},
        {179.99999, "180.00"},
    };
    for (const auto& c : cases) {
        const std::string field = degrees_to_field(c.x);
        EXPECT_EQ(field, c.expected) << "x = " << c.x;
        EXPECT_NEAR(text_to_number(field), c.x, 0.0001) << "x = " << c.x;
    }
}

TEST(DegreesToField, AlwaysSixCharacters) {
    // Several of these give a text shorter than six characters: 1E20 is "1E+20" without its sign
    // column and infinity is "INF". Only the width is checked, not the content.
    const double values[] = {kInf, -kInf, kNan, 1E20, -1E20, 1E-20, 123456789, -0.00001};
    for (double v : values) {
        EXPECT_EQ(degrees_to_field(v).size(), 6u) << "x = " << v;
    }
}

// Every angle lies in the span of the field written for it, and the span is no wider
// than the field's last digit.
TEST(FieldSpan, HoldsEveryAngleWhoseFieldItIs) {
    for (int step = 0; step <= 150000; ++step) {
        const double x = step * 0.00121;  // 0 to about 181, at many points of each digit
        const std::string field = degrees_to_field(x);
        const FieldSpan span = field_span(field);
        // The span includes its low end and excludes its high end, so neighbouring fields need not
        // share an angle.
        ASSERT_LE(span.low, x) << field;
        ASSERT_LT(x, span.high) << field;
        // Fields below 100 degrees have at least three decimals and those from 100 on have two,
        // hence widths of 0.001 and 0.01. The small excess allows for floating-point rounding.
        ASSERT_LE(span.high - span.low, x < 100 ? 0.0010001 : 0.010001) << field;
    }
    // A zero field stands for exactly 0, so its span is a single point and the half-open check
    // above does not fit it.
    const FieldSpan zero = field_span("000000");  // the value 0 as the dialog stores it
    EXPECT_EQ(zero.low, 0);
    EXPECT_EQ(zero.high, 0);
    const FieldSpan negative = field_span("-5.000");  // never written; taken as it reads
    EXPECT_EQ(negative.low, -5);
    EXPECT_EQ(negative.high, -5);
}

TEST(AngleNotation, TypedAngleSurvivesFieldAndDisplay) {
    for (int d = 0; d <= 180; ++d) {
        for (int m = 0; m < 60; ++m) {
            char typed[16];
            std::snprintf(typed, sizeof typed, "%d.%02d", d, m);
            const double v = dms_to_degrees(text_to_number(typed));
            // Zero is stored as "000000" and not as the ".00001" that degrees_to_field would give.
            const std::string field = v == 0 ? "000000" : degrees_to_field(v);
            ASSERT_EQ(field.size(), 6u) << typed;
            char expected[16];
            std::snprintf(expected, sizeof expected, "%3d %02d", d, m);
            // From 100 degrees on only two decimals survive. A whole minute is 5/3 hundredths of a
            // degree, so the cut loses at most 2/3 of a hundredth, or 0.4 minutes, and rounding
            // restores it: 120.01 is stored as "120.01", reads as 0.6 minutes and shows as 120 01.
            ASSERT_EQ(degrees_to_text(text_to_number(field)), expected)
                << typed << " stored as " << field;
        }
    }
}

}  // namespace
}  // namespace aspects
