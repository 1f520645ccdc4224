#pragma once
// What the demonstration reads from a card, through the run-time binding of the driver
// library. Every function checks the entry points it needs: a missing driver or entry
// point gives "no card" or "no reading", never a crash.

#include <cstdint>
#include <string>

// The card list's lines and the no-card box's text come from here.
#include "driver/CardReport.h"

// The input range chosen by the jumpers on the card.
enum TInputRange { irBipolar10V, irBipolar5V, irUnipolar10V };

const char* InputRangeName(TInputRange Range);

// Whether the driver is there and knows card number Card (from 0).
bool CardPresent(int32_t Card);
// The cards the driver knows; 0 without a driver.
int32_t CardCount();

struct TReading {
    bool Ok = false;  // the channel gave a reading
    uint16_t Code = 0;
    double Volts = 0;
};

// Converts one A/D channel of a card.
TReading ReadChannel(int32_t Card, int Channel, TInputRange Range);

// "+1.2345 V", or "no reading" for a channel that gave none.
std::string FormatReading(const TReading& Reading);
