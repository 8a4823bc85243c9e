#pragma once

// The game's remote reporting: custom events with a few string parameters, error texts and
// non-fatal exception reports. Optional: the disabled tracker drops everything.

#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

namespace Korvale::Library::Analytics
{

class IAnalyticsTracker
{
public:
    virtual ~IAnalyticsTracker() = default;

    // Whether the player is in a region where personalised advertising needs consent, or unknown.
    virtual bool EuOrUnknownLocation() const = 0;
    virtual void UpdateRoughLocation(bool euOrUnknown) = 0;
    virtual void Initialize() = 0;
    // One string parameter per name and value pair. The texts are read during the call only.
    virtual void ReportCustomEvent(std::string_view eventName, std::span<const std::string_view> paramNames,
                                   std::span<const std::string_view> paramValues) = 0;
    virtual void ReportCustomEvent(std::string_view eventName) = 0;
    // The service's standard numeric parameter "value".
    virtual void ReportCustomEvent(std::string_view eventName, std::int64_t value) = 0;
    // One string parameter "data".
    virtual void ReportCustomEvent(std::string_view eventName, std::string_view data) = 0;
    virtual void ReportArbitraryError(std::string_view errorText) = 0;
    virtual void ReportException(const std::exception& exception) = 0;
};

} // namespace Korvale::Library::Analytics
