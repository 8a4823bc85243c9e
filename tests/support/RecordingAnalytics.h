#pragma once

// An analytics tracker for tests that keeps the error texts and exception messages it is given and
// drops the events.

#include "library/analytics/IAnalyticsTracker.h"

#include <span>
#include <string>
#include <vector>

namespace Korvale::Testing
{

class RecordingAnalytics final : public Library::Analytics::IAnalyticsTracker
{
public:
    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    void ReportCustomEvent(std::string_view, std::span<const std::string_view>,
                           std::span<const std::string_view>) override
    {
    }
    void ReportCustomEvent(std::string_view) override {}
    void ReportCustomEvent(std::string_view, std::int64_t) override {}
    void ReportCustomEvent(std::string_view, std::string_view) override {}
    void ReportArbitraryError(std::string_view errorText) override { errors.emplace_back(errorText); }
    void ReportException(const std::exception& exception) override
    {
        exceptions.emplace_back(exception.what());
    }

    std::vector<std::string> errors;
    std::vector<std::string> exceptions;
};

} // namespace Korvale::Testing
