#include "notation/whole.h"

#include <cmath>
#include <cstdint>

namespace aspects {

namespace {

// From here up every double is a whole number: the 52 fraction bits are all used
// for the whole part.
constexpr double kAllWhole = 4503599627370496.0;  // 2^52

}  // namespace

double whole_below(double x) {
    // The comparison fails for NaN, which comes back as it is, as do the infinities.
    if (!(std::fabs(x) < kAllWhole))
        return x;
    // Below 2^52 the whole part towards zero fits 64 bits and converts back exactly.
    const double towards_zero = static_cast<double>(static_cast<std::int64_t>(x));
    if (towards_zero == x)
        return x;  // whole already, -0 included
    return towards_zero > x ? towards_zero - 1 : towards_zero;
}

double nearest_whole(double x) {
    if (!(std::fabs(x) < kAllWhole))
        return x;
    // On the magnitude, so that the fraction a - below is exact: both are multiples of
    // the last place of a, and their difference is below 1.
    const double a = std::fabs(x);
    const double below = whole_below(a);
    const double fraction = a - below;
    double nearest = below;
    if (fraction > 0.5 || (fraction == 0.5 && static_cast<std::int64_t>(below) % 2 != 0))
        nearest = below + 1;
    return std::copysign(nearest, x);
}

double remainder_of(double x, double divisor) {
    // Long division in binary: the divisor doubled up to the largest multiple not above
    // x, then taken off and halved again. Each subtraction is exact, since the multiple
    // is then at most the remainder and more than half of it.
    double multiple = divisor;
    while (multiple <= x / 2)
        multiple *= 2;
    double rest = x;
    while (multiple >= divisor) {
        if (rest >= multiple)
            rest -= multiple;
        multiple /= 2;
    }
    return rest;
}

}  // namespace aspects
