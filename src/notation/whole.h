// Whole numbers of doubles by plain arithmetic and comparisons, each exact for every
// double, so that the program needs no C maths library: the whole part below a
// number, the nearest whole number, and the remainder of a whole number.
#pragma once

namespace aspects {

// The largest whole number not above x, as floor gives it (-0 stays -0; NaN and the
// infinities come back as they are).
[[nodiscard]] double whole_below(double x);

// The whole number nearest to x, a half to the even neighbour, as nearbyint gives it
// under the default rounding (the sign kept, so -0.25 gives -0).
[[nodiscard]] double nearest_whole(double x);

// The remainder of x after whole multiples of divisor, as fmod gives it, for a finite
// x of 0 or more and a divisor above 0.
[[nodiscard]] double remainder_of(double x, double divisor);

}  // namespace aspects
