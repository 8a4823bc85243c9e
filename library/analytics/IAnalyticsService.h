#pragma once

// The analytics and crash-reporting service behind the tracker: custom events, user properties, the
// collection switch and non-fatal exception reports. Main thread only.

#include "library/analytics/AnalyticsParameter.h"

#include <exception>
#include <span>
#include <string_view>

namespace Korvale::Library::Analytics
{

class IAnalyticsService
{
public:
    virtual ~IAnalyticsService() = default;

    // While collection is off, events and user properties are not kept.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void RecordException(const std::exception& exception) = 0;
};

} // namespace Korvale::Library::Analytics
