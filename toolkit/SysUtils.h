#pragma once
// Strings, rounding and the exception classes that every layer above the toolkit uses.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

using String = std::string;  // UTF-8 throughout

// The root of every error the program raises and reports in the standard error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& Message) : std::runtime_error(Message) {}
    String Message() const { return what(); }
};

class EInvalidOperation : public Exception {
    using Exception::Exception;
};
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};
class EOutOfResources : public Exception {
    using Exception::Exception;
};
class EConvertError : public Exception {
    using Exception::Exception;
};
// A file that could not be written; the message names it and says why.
class EFileError : public Exception {
    using Exception::Exception;
};
// A stored layout that cannot be read; the message names the line.
class ELayoutError : public Exception {
    using Exception::Exception;
};

// Rounding to the nearest whole number with halves going to the even neighbour: the rule
// for the sizes and places that the components work out (a board's height from its
// picture, a scaled dialog, the parts of a jumper). Conversions inside the toolkit keep
// their own conventions: a font's points and pixels, a list's dialog units and a rich
// text's sizes round halves away from zero (std::lround); a canvas fills the device pixels
// whose centres lie after a figure's first edge and up to its second, which rounds halves
// up, as Qt's paint engine does.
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

// Writes Bytes as the file FileName, whole or not at all: into a temporary file beside it,
// then renamed over it. On any failure (a folder that cannot be written, a full disk, a
// name that is a folder) it raises EFileError and an earlier file of that name stays.
void SaveFileWhole(const String& FileName, const std::string& Bytes);

// The time MillisecondsSinceEpoch (since 1970 began, in UTC) as the local time of day in
// ISO 8601, to the millisecond and with its offset from UTC: "2026-12-18T11:20:31.100+01:00".
String LocalIsoTime(int64_t MillisecondsSinceEpoch);
// Now, in milliseconds since 1970 began, in UTC.
int64_t WallMilliseconds();
