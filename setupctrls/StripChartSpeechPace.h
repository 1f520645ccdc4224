#pragma once
// TChartSpeechPace: when the strip chart tells assistive technology its readings, so that a
// screen reader that follows them is not flooded. Readings are told at most once a Pause;
// those held back are told when asked again after it, or by a timer the chart starts for
// what is left of it. Plain numbers: clock readings in, decisions out.

#include <cstdint>

enum class TSpeechTurn { AlreadyTold, TellNow, HoldBack };

class TChartSpeechPace {
public:
    static constexpr int64_t Pause = 1000;

    // What to do at clock reading Now (milliseconds) with the readings of pass Sequence
    // (passes since the chart was cleared, 0 before the first). Force tells them even within
    // the pause. A clock that ran backwards, by any amount, holds readings back: the timer
    // brings them out within a pause.
    TSpeechTurn Turn(int64_t Now, int64_t Sequence, bool Force) const;
    // What is left at Now of the pause since the last telling, for the timer of readings
    // held back: 1 to Pause milliseconds.
    unsigned HoldFor(int64_t Now) const;
    // The readings of pass Sequence were told at Now.
    void Told(int64_t Now, int64_t Sequence);
    // The next turn tells at once: what is told changed beyond the latest readings.
    void Forget() { FOnce = false; }
    // Whether the readings of pass Sequence wait to be told.
    bool Behind(int64_t Sequence) const { return FSequence != Sequence; }

private:
    int64_t FAt = 0;
    bool FOnce = false;
    int64_t FSequence = -1;
};
