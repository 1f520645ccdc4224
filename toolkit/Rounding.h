#pragma once
// Rounding to the nearest whole number with halves going to the even neighbour, the rule
// for every size and place the program works out.

#include <cmath>

// The result does not depend on the floating-point rounding mode: on the magnitude, floor,
// the subtraction of the whole part and the test for evenness are all exact, and so is
// adding 1 to a whole number below 2^52 (larger numbers have no fraction). Halves of
// either sign go the same way, so -2.5 gives -2. Infinities and NaN come back as they are.
inline double RoundHalfEven(double X) {
    const double Magnitude = std::fabs(X);
    const double Whole = std::floor(Magnitude);
    const double Fraction = Magnitude - Whole;
    double Result = Whole;
    if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(Whole, 2.0) != 0.0)) Result = Whole + 1.0;
    return std::copysign(Result, X);
}
