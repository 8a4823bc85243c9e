#pragma once

// The tracker used while no analytics service is wired in: it reports nothing and treats the player
// as being in a region that needs consent.

#include "library/analytics/IAnalyticsTracker.h"

namespace Korvale::Library::Analytics
{

class DisabledAnalyticsTracker final : public IAnalyticsTracker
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
    void ReportArbitraryError(std::string_view) override {}
    void ReportException(const std::exception&) override {}
};

} // namespace Korvale::Library::Analytics
