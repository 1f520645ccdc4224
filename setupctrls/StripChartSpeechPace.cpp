#include "setupctrls/StripChartSpeechPace.h"

#include <algorithm>

#include "setupctrls/StripChartClock.h"

TSpeechTurn TChartSpeechPace::Turn(int64_t Now, int64_t Sequence, bool Force) const {
    if (FOnce && FSequence == Sequence) return TSpeechTurn::AlreadyTold;
    if (FOnce && !Force && ClockApart(Now, FAt) < Pause) return TSpeechTurn::HoldBack;
    return TSpeechTurn::TellNow;
}

unsigned TChartSpeechPace::HoldFor(int64_t Now) const {
    // A clock that ran backwards since the telling waits the whole pause.
    const int64_t Since = std::max<int64_t>(ClockApart(Now, FAt), 0);
    return unsigned(std::clamp<int64_t>(Pause - std::min(Since, Pause), 1, Pause));
}

void TChartSpeechPace::Told(int64_t Now, int64_t Sequence) {
    FAt = Now;
    // Before the first pass there is nothing to hold back.
    FOnce = Sequence > 0;
    FSequence = Sequence;
}
