#pragma once

// Turns a player's taps along a steady click into how late they hear it: the median of each tap's
// distance to its nearest click, wild taps dropped, and the spread of the rest.

#include <array>

namespace Korvale::Library::Utils
{

class TapOffsetEstimator
{
public:
    static constexpr int MIN_TAPS = 16;
    static constexpr int MAX_TAPS = 32;
    static constexpr const char* TOO_FEW_TAPS_MESSAGE = "At least 16 taps are needed to estimate an offset.";

    struct Estimate
    {
        // Positive when the taps come after the clicks.
        double offsetMilliseconds = 0.0;
        // The standard deviation of the kept taps around their median.
        double spreadMilliseconds = 0.0;
        int keptTaps = 0;
        int droppedTaps = 0;
    };

    // Clicks sound at `firstClickTime` + k·`clickPeriod` seconds on the audio clock; the period must
    // be above 0.01 s.
    TapOffsetEstimator(double firstClickTime, double clickPeriod);

    // Taps past MAX_TAPS are ignored (false).
    bool AddTap(double tapTime);
    void Reset() { tapsCount = 0; }
    int TapsCount() const { return tapsCount; }
    bool IsFull() const { return tapsCount == MAX_TAPS; }
    bool CanEstimate() const { return tapsCount >= MIN_TAPS; }
    // Refused (invalid operation) before MIN_TAPS taps.
    Estimate Compute() const;

private:
    // Taps further than this many scaled median deviations from the median are wild; a floor keeps a
    // very steady player's taps from being dropped over a millisecond.
    static constexpr double OUTLIER_DEVIATIONS = 3.0;
    static constexpr double MIN_OUTLIER_DISTANCE_MILLISECONDS = 25.0;

    double firstClickTime;
    double clickPeriod;
    std::array<double, MAX_TAPS> offsetsMilliseconds{};
    int tapsCount = 0;
};

} // namespace Korvale::Library::Utils
