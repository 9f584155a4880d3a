// Tests of the whole-number helpers against the C maths library they stand in for:
// the edges (halves, -0, the last fractions below 2^52, the infinities, NaN) and a
// spread of random doubles of every magnitude, bit for bit.
#include "notation/whole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace aspects {
namespace {

// Each test runs one helper and its C library counterpart over the same two lists of doubles, one
// picked by hand and one drawn at random, and passes each pair of results to same_double. That
// check compares bit patterns, so a result off by one unit in the last place fails. The failing
// input is printed with the message. The remainder test narrows the lists to finite magnitudes and
// tries several divisors on each.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
// 2 to the 52nd: from here up neighbouring doubles are at least 1 apart, so none has a fraction.
// Just below, the step is 0.5, which makes kTwo52 - 0.5 the last double with one.
constexpr double kTwo52 = 4503599627370496.0;

std::uint64_t bits_of(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The same double, the sign of zero included; any NaN matches any NaN.
::testing::AssertionResult same_double(double expected, double actual) {
    // Plain == would fail here twice over: it holds 0.0 and -0.0 equal, and NaN unequal to itself.
    if ((std::isnan(expected) && std::isnan(actual)) || bits_of(expected) == bits_of(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << expected << " (bits " << std::hex << bits_of(expected) << "), got "
           << actual << " (bits " << bits_of(actual) << ")";
}

// 0.49999999999999994 is the double just below 0.5; adding 0.5 to it rounds up to 1.0, so rounding
// by floor(x + 0.5) would give 1 instead of 0.
std::vector<double> edge_values() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  -1.5,
                                  2.5,
                                  -2.5,
                                  0.49999999999999994,
                                  -0.49999999999999994,
                                  1.0,
                                  -1.0,
                                  0.3,
                                  -0.3,
                                  1e-300,
                                  -1e-300,
                                  5e-324,
                                  -5e-324,
                                  kTwo52 - 0.5,
                                  -(kTwo52 - 0.5),
                                  kTwo52 - 1.5,
                                  kTwo52,
                                  kTwo52 + 1,
                                  -kTwo52 - 1,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  kInf,
                                  -kInf,
                                  kNan};
    // The doubles right next to each half from -4.5 to 5.5, on both sides. The comma joins the two
    // calls into one statement, so both belong to the loop.
    for (int i = -5; i <= 5; ++i)
        values.push_back(std::nextafter(i + 0.5, kInf)),
            values.push_back(std::nextafter(i + 0.5, -kInf));
    return values;
}

// Random doubles of every exponent, by their bits, and the program's usual angles.
std::vector<double> random_values() {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> angles(-400, 400);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double x = 0;
        // Raw bits also give subnormals, infinities and NaNs.
        std::memcpy(&x, &bits, sizeof x);
        values.push_back(x);
        values.push_back(angles(random));
        // Scaled by 2^0 to 2^59, angles cross the point where fractions end: 300 * 2^43 is below
        // 2^52, 300 * 2^44 above it.
        values.push_back(std::ldexp(angles(random), static_cast<int>(random() % 60)));
    }
    return values;
}

TEST(WholeBelow, AsFloorGivesIt) {
    for (const auto& values : {edge_values(), random_values()})
        for (double x : values)
            EXPECT_TRUE(same_double(std::floor(x), whole_below(x))) << "x = " << x;
}

TEST(NearestWhole, AsNearbyintGivesItWithHalvesToEven) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5
    // gives 2, 3.5 gives 4.
    for (const auto& values : {edge_values(), random_values()})
        for (double x : values)
            EXPECT_TRUE(same_double(std::nearbyint(x), nearest_whole(x))) << "x = " << x;
}

TEST(RemainderOf, AsFmodGivesIt) {
    // 0.1 has no exact double, so 0.3 leaves 0.09999999999999998, not 0. Every finite double is a
    // multiple of 5e-324, the smallest one, so that remainder is 0 however huge the quotient.
    const double divisors[] = {1000, 2, 0.1, 60, 5e-324};
    for (const auto& values : {edge_values(), random_values()})
        for (double x : values) {
            const double a = std::fabs(x);
            if (!std::isfinite(a))
                continue;
            for (double divisor : divisors)
                EXPECT_TRUE(same_double(std::fmod(a, divisor), remainder_of(a, divisor)))
                    << "x = " << a << ", divisor = " << divisor;
        }
}

}  // namespace
}  // namespace aspects
