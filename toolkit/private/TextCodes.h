#pragma once
// Character codes as the readers of stored text need them: code points written as UTF-8,
// hexadecimal digits read and written. Toolkit use; Qt-free, so fuzzers can link it.

#include <cstdint>

#include "toolkit/SysUtils.h"

// Appends the code point as UTF-8. A surrogate or a value past U+10FFFF is no character
// and becomes U+FFFD, so the result is always valid UTF-8.
void AppendUtf8(String& Out, uint32_t Code);

// An ASCII digit; unlike std::isdigit, whatever the locale and for any char.
inline bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(char C);

// The byte as two upper-case hexadecimal digits.
String HexByte(uint8_t Byte);
