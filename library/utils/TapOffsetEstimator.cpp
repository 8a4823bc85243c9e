/*
 * Reduces taps along a steady click to one offset that a few wild taps hardly move. AddTap stores
 * signed distances in milliseconds, and Compute works on a sorted copy, so tapping can go on
 * afterwards. It drops what lies too far from the median, then takes median and spread again from
 * the rest.
 */
#include "library/utils/TapOffsetEstimator.h"

#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Library::Utils
{

namespace
{

constexpr double MILLISECONDS_PER_SECOND = 1000.0;
// Scales a median absolute deviation to a standard deviation for normally spread taps.
constexpr double MEDIAN_DEVIATION_SCALE = 1.4826;

double MedianOfSorted(const double* values, int count)
{
    const int middle = count / 2;
    return count % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Sorts the caller's array in place; Compute relies on this when it trims outliers from both ends.
double Median(double* values, int count)
{
    std::sort(values, values + count);
    return MedianOfSorted(values, count);
}

} // namespace

TapOffsetEstimator::TapOffsetEstimator(double firstClick, double period)
    : firstClickTime(firstClick)
    , clickPeriod(period)
{
    // The negated comparison also refuses NaN, and the second test catches infinity.
    if (!(period > 0.01) || !std::isfinite(period))
    {
        throw ArgumentOutOfRangeException("clickPeriod");
    }
    if (!std::isfinite(firstClick))
    {
        throw ArgumentOutOfRangeException("firstClickTime");
    }
}

bool TapOffsetEstimator::AddTap(double tapTime)
{
    if (IsFull())
    {
        return false;
    }
    const double sinceFirst = tapTime - firstClickTime;
    // With clicks from 1.0 every 0.5 s, a tap at 2.3 is 2.6 periods in, rounds to the click at 2.5
    // and is stored as -200 ms.
    const double nearestClick = firstClickTime + std::round(sinceFirst / clickPeriod) * clickPeriod;
    offsetsMilliseconds[tapsCount++] = (tapTime - nearestClick) * MILLISECONDS_PER_SECOND;
    return true;
}

TapOffsetEstimator::Estimate TapOffsetEstimator::Compute() const
{
    if (!CanEstimate())
    {
        throw InvalidOperationException(TOO_FEW_TAPS_MESSAGE);
    }
    std::array<double, MAX_TAPS> sorted = offsetsMilliseconds;
    const double median = Median(sorted.data(), tapsCount);

    std::array<double, MAX_TAPS> deviations{};
    for (int i = 0; i < tapsCount; ++i)
    {
        deviations[i] = std::abs(sorted[i] - median);
    }
    const double medianDeviation = Median(deviations.data(), tapsCount) * MEDIAN_DEVIATION_SCALE;
    // A median deviation of 10 ms scales to 14.8 and allows about 44.5 ms; one of 2 ms would allow
    // 8.9, so the floor of 25 applies.
    const double limit = std::max(OUTLIER_DEVIATIONS * medianDeviation, MIN_OUTLIER_DISTANCE_MILLISECONDS);

    // `sorted` stays sorted, so the kept taps are a contiguous run of it.
    int first = 0;
    // For finite offsets the limit always spans the middle of the run, so both scans stop and
    // `kept` is not zero.
    while (sorted[first] < median - limit)
    {
        ++first;
    }
    int end = tapsCount;
    while (sorted[end - 1] > median + limit)
    {
        --end;
    }
    const int kept = end - first;
    const double keptMedian = MedianOfSorted(sorted.data() + first, kept);
    double sumOfSquares = 0.0;
    for (int i = first; i < end; ++i)
    {
        sumOfSquares += (sorted[i] - keptMedian) * (sorted[i] - keptMedian);
    }
    return Estimate{keptMedian, std::sqrt(sumOfSquares / kept), kept, tapsCount - kept};
}

} // namespace Korvale::Library::Utils
