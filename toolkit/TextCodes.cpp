/*
 * Encodes code points as UTF-8 and converts between bytes and hexadecimal digits.
 */
#include "toolkit/private/TextCodes.h"

void AppendUtf8(String& Out, uint32_t Code) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form, so U+FFFD is written
    // instead.
    if ((Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF) Code = 0xFFFD;
    if (Code < 0x80) {
        Out += char(Code);
    } else if (Code < 0x800) {
        Out += char(0xC0 | (Code >> 6));
        Out += char(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        // For example, 0x20AC becomes E2 82 AC.
        Out += char(0xE0 | (Code >> 12));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    } else {
        Out += char(0xF0 | (Code >> 18));
        Out += char(0x80 | ((Code >> 12) & 0x3F));
        Out += char(0x80 | ((Code >> 6) & 0x3F));
        Out += char(0x80 | (Code & 0x3F));
    }
}

// Takes either case; -1 marks a character that is no hexadecimal digit, distinct from the value 0.
int HexDigitValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    return -1;
}

String HexByte(uint8_t Byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    return {Digits[Byte >> 4], Digits[Byte & 15]};
}
