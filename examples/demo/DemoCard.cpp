/*
 * Reads cards through driver entry points that may be null, so each is tested before use.
 * CardCount and CardPresent bind the library first; ReadChannel doesn't, and counts on an earlier
 * bind. It starts a conversion, polls for the result and scales the code to volts, which
 * FormatReading turns into text.
 */
#include "examples/demo/DemoCard.h"

#include <algorithm>
#include <cstdio>

#include "driver/LLHWLINK.h"

const char* InputRangeName(TInputRange Range) {
    switch (Range) {
        case irBipolar10V: return "-10 V to +10 V";
        case irBipolar5V: return "-5 V to +5 V";
        case irUnipolar10V: return "0 V to +10 V";
    }
    return "";
}

int32_t CardCount() {
    BindDriverLibrary();
    return GetNumCards ? std::max<int32_t>(0, GetNumCards()) : 0;
}

bool CardPresent(int32_t Card) {
    BindDriverLibrary();
    return GetNumCards && Card >= 0 && Card < GetNumCards();
}

TReading ReadChannel(int32_t Card, int Channel, TInputRange Range) {
    TReading R;
    if (!RelOutPortB || !RelInPortB || !RelInPort) return R;
    // Only the low four bits are kept: channel 17 would select 1.
    RelOutPortB(Card, HW_REG_ADC_CHANNEL, uint8_t(Channel & 0x0F));
    RelOutPortB(Card, HW_REG_ADC_START, 1);
    // A port where no card answers reads all ones, which would look like every status at
    // once; a bounded number of polls keeps a missing card from hanging the program.
    for (int Poll = 0; Poll < 100; ++Poll) {
        const uint8_t Status = RelInPortB(Card, HW_REG_ADC_STATUS);
        if (Status == 0xFF || (Status & HW_ADC_TIMEOUT)) return R;
        if (Status & HW_ADC_DONE) {
            R.Code = RelInPort(Card, HW_REG_ADC_DATA);
            R.Ok = true;
            switch (Range) {
                // Code 0x8000 is 0 V; 0xC000 gives 16384 * 10 / 32768 = +5 V.
                case irBipolar10V: R.Volts = (int(R.Code) - 0x8000) * 10.0 / 32768.0; break;
                case irBipolar5V: R.Volts = (int(R.Code) - 0x8000) * 5.0 / 32768.0; break;
                // Dividing by 65535 makes 0xFFFF exactly 10 V.
                case irUnipolar10V: R.Volts = R.Code * 10.0 / 65535.0; break;
            }
            return R;
        }
    }
    // Still not done after 100 polls: Ok stays false.
    return R;
}

std::string FormatReading(const TReading& Reading) {
    if (!Reading.Ok) return "no reading";
    char Text[32];
    std::snprintf(Text, sizeof Text, "%+.4f V", Reading.Volts);
    return Text;
}
