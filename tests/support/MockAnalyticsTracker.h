/*
 * Google Mock implements the tracker's methods, so a test states which calls it expects and with
 * what arguments.
 */
#pragma once

// A tracker for tests that expect particular reports. Also used by the game's tests.

#include "library/analytics/IAnalyticsTracker.h"

#include <gmock/gmock.h>

namespace Korvale::Testing
{

class MockAnalyticsTracker : public Library::Analytics::IAnalyticsTracker
{
public:
    // Without an action set by the test, Google Mock returns false here.
    MOCK_METHOD(bool, EuOrUnknownLocation, (), (const, override));
    MOCK_METHOD(void, UpdateRoughLocation, (bool), (override));
    MOCK_METHOD(void, Initialize, (), (override));
    MOCK_METHOD(void, ReportCustomEvent,
                (std::string_view, std::span<const std::string_view>, std::span<const std::string_view>),
                (override));
    MOCK_METHOD(void, ReportCustomEvent, (std::string_view), (override));
    // This overload and the next both take two arguments, so an expectation with wildcards for
    // both needs a typed one, such as testing::An<std::int64_t>(), to choose between them.
    MOCK_METHOD(void, ReportCustomEvent, (std::string_view, std::int64_t), (override));
    MOCK_METHOD(void, ReportCustomEvent, (std::string_view, std::string_view), (override));
    MOCK_METHOD(void, ReportArbitraryError, (std::string_view), (override));
    MOCK_METHOD(void, ReportException, (const std::exception&), (override));
};

} // namespace Korvale::Testing
