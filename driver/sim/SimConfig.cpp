/*
 * Turns two environment strings into the simulator's settings. Both parsers accept null and report
 * no errors: a bad card count gives the default, a bad channel item is skipped. ReadSimConfig
 * feeds them straight from getenv, which returns null for an unset variable.
 */
#include "driver/sim/SimConfig.h"

#include "driver/HWLINKDefs.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace HWSim {

namespace {

bool IsSpace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; }

std::string_view Trim(std::string_view Text) {
    while (!Text.empty() && IsSpace(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsSpace(Text.back())) Text.remove_suffix(1);
    return Text;
}

// A decimal integer that fills the whole text, saturated far beyond any valid count so
// that an absurd value still clamps instead of wrapping.
bool ParseInteger(std::string_view Text, long& Value) {
    constexpr long Saturation = 1000000;
    bool Negative = false;
    if (!Text.empty() && (Text.front() == '+' || Text.front() == '-')) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    if (Text.empty()) return false;
    long Magnitude = 0;
    for (char C : Text) {
        if (C < '0' || C > '9') return false;
        // Capping at every digit keeps the product within a long: at most 1000000 * 10 + 9 is ever
        // computed.
        Magnitude = std::min(Saturation, Magnitude * 10 + (C - '0'));
    }
    Value = Negative ? -Magnitude : Magnitude;
    return true;
}

bool EqualsIgnoringCase(std::string_view A, std::string_view B) {
    // The four-iterator form also compares lengths, so "al" does not match "all".
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
        auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
        return Lower(X) == Lower(Y);
    });
}

}  // namespace

int ParseCardCount(const char* Text) {
    long Value = 0;
    if (Text == nullptr || !ParseInteger(Trim(Text), Value)) return DefaultCardCount;
    // "-5" gives 0 and "40" gives HW_MAX_CARDS, while "4x" has already taken the default above.
    return static_cast<int>(std::clamp<long>(Value, 0, HW_MAX_CARDS));
}

uint32_t ParseDeadChannels(const char* Text) {
    if (Text == nullptr) return 0;
    const std::string_view All = Trim(Text);
    if (EqualsIgnoringCase(All, "all")) return (uint32_t{1} << HW_ADC_CHANNELS) - 1;
    uint32_t Mask = 0;
    std::string_view Rest = All;
    while (!Rest.empty()) {
        const std::size_t End = Rest.find_first_of(", \t");
        const std::string_view Item = Rest.substr(0, End);
        long Channel = 0;
        // Adjacent separators produce an empty item, which ParseInteger refuses. "3, 5" thus sets
        // bits 3 and 5, a mask of 0x28.
        if (ParseInteger(Item, Channel) && Channel >= 0 && Channel < HW_ADC_CHANNELS) Mask |= uint32_t{1} << Channel;
        if (End == std::string_view::npos) break;
        Rest.remove_prefix(End + 1);
    }
    return Mask;
}

TSimConfig ReadSimConfig() {
    return {ParseCardCount(std::getenv("KESTREL_SIM_CARDS")),
            ParseDeadChannels(std::getenv("KESTREL_SIM_DEAD_CHANNELS"))};
}

}  // namespace HWSim
