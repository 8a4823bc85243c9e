/*
 * Checks an estimator that works out how early or late a player taps against a regular click. Taps
 * with a known offset, jitter and a few wild outliers are fed in through AddTap, and Compute must
 * give back the offset and the spread and count the outliers as dropped. The limits are checked as
 * well: too few taps, a full estimator, a reset and periods it refuses.
 */
#include "library/utils/TapOffsetEstimator.h"

#include "library/utils/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace
{

using Korvale::Library::Utils::ArgumentOutOfRangeException;
using Korvale::Library::Utils::InvalidOperationException;
using Korvale::Library::Utils::TapOffsetEstimator;

// Not zero, so an estimator that forgot to subtract the first click would be off by more than
// rounding.
constexpr double FIRST_CLICK = 2.25;
constexpr double PERIOD = 0.5;

struct TapsCase
{
    const char* name;
    double offsetMilliseconds;
    double jitterMilliseconds;
    int regularTaps;
    std::vector<double> wildOffsetsMilliseconds;
};

// Normally spread jitter from a fixed seed, each draw followed by its mirror so that the taps' own
// median is the offset: the test then checks the estimator, not the luck of 20 draws. The Box-Muller
// step is written out so the taps are the same with any standard library.
std::vector<double> Jitter(int count, double deviation, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<double> values;
    while (static_cast<int>(values.size()) < count)
    {
        // The generator yields 0 to 2^32 - 1, so adding 1 and dividing by 2^32 + 1 stays strictly
        // between 0 and 1. A zero would make the logarithm below infinite.
        const double u1 = (generator() + 1.0) / 4294967297.0;
        const double u2 = (generator() + 1.0) / 4294967297.0;
        const double draw =
            std::sqrt(-2.0 * std::log(u1)) * deviation * std::cos(2.0 * std::numbers::pi * u2);
        values.push_back(draw);
        values.push_back(-draw);
    }
    // Values come in pairs, so an odd count such as 29 has one too many, and the last mirror is
    // cut off.
    values.resize(count);
    return values;
}

TEST(TapOffsetEstimator, RecoversAKnownOffsetFromJitteredTapsWithWildOnes)
{
    const std::vector<TapsCase> cases = {
        {"late headset, two wild taps", 40.0, 15.0, 22, {260.0, -190.0}},
        {"both wild taps late", 40.0, 15.0, 22, {230.0, 245.0}},
        {"early, steady player", -65.0, 4.0, 16, {}},
        {"on time, loose, three wild", 0.0, 20.0, 29, {150.0, -140.0, 170.0}},
        {"far late, taps one period on", 180.0, 10.0, 20, {}},
    };
    // Each case takes the next seed, which gives it its own jitter yet the same one on every run.
    unsigned seed = 7;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TapOffsetEstimator estimator(FIRST_CLICK, PERIOD);
        const auto jitter = Jitter(c.regularTaps, c.jitterMilliseconds, seed++);
        // The taps fall on clicks 1, 2, 4, 5, 7, 8 and so on: the step is 2 whenever the click
        // leaves a remainder of 2 by three.
        int click = 0;
        for (double j : jitter)
        {
            // Some taps skip a click, as a player does.
            click += 1 + click % 3 / 2;
            ASSERT_TRUE(estimator.AddTap(FIRST_CLICK + click * PERIOD + (c.offsetMilliseconds + j) / 1000.0));
        }
        for (double wild : c.wildOffsetsMilliseconds)
        {
            estimator.AddTap(FIRST_CLICK + (++click) * PERIOD + wild / 1000.0);
        }
        const auto estimate = estimator.Compute();
        EXPECT_NEAR(estimate.offsetMilliseconds, c.offsetMilliseconds, 3.0);
        // The spread may be off by 40 percent: for a jitter of 15 anything from 9 to 21 passes.
        EXPECT_NEAR(estimate.spreadMilliseconds, c.jitterMilliseconds, 0.4 * c.jitterMilliseconds);
        EXPECT_EQ(estimate.droppedTaps, static_cast<int>(c.wildOffsetsMilliseconds.size()));
        EXPECT_EQ(estimate.keptTaps, c.regularTaps);
    }
}

TEST(TapOffsetEstimator, RefusesTooFewTapsAndIgnoresTapsPastTheLast)
{
    TapOffsetEstimator estimator(0.0, PERIOD);
    // Stops one tap short of the minimum, each tap 30 ms late.
    for (int i = 0; i < TapOffsetEstimator::MIN_TAPS - 1; ++i)
    {
        estimator.AddTap(i * PERIOD + 0.03);
    }
    EXPECT_FALSE(estimator.CanEstimate());
    try
    {
        estimator.Compute();
        FAIL() << "fifteen taps were estimated";
    }
    catch (const InvalidOperationException& e)
    {
        EXPECT_EQ(e.Message(), "At least 16 taps are needed to estimate an offset.");
    }

    // The sixteenth tap makes the estimate possible; the gap in clicks before it does not matter.
    estimator.AddTap(20 * PERIOD + 0.03);
    EXPECT_NEAR(estimator.Compute().offsetMilliseconds, 30.0, 1e-6);
    EXPECT_NEAR(estimator.Compute().spreadMilliseconds, 0.0, 1e-9) << "identical taps are all kept";
    while (!estimator.IsFull())
    {
        estimator.AddTap(40 * PERIOD + 0.03);
    }
    // A refused tap returns false and leaves the count at the maximum.
    EXPECT_FALSE(estimator.AddTap(50 * PERIOD));
    EXPECT_EQ(estimator.TapsCount(), TapOffsetEstimator::MAX_TAPS);
    estimator.Reset();
    EXPECT_FALSE(estimator.CanEstimate());

    // NaN has its own place here because every ordering comparison with it is false, so a check
    // that only asked whether the period is too small would accept it.
    for (double period : {0.01, 0.0, -0.5, std::nan("")})
    {
        EXPECT_THROW(TapOffsetEstimator(0.0, period), ArgumentOutOfRangeException) << period;
    }
}

} // namespace
