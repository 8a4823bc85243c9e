#pragma once

// The tracker over the analytics service. Its argument checks come first, so a faulty call fails even
// while nothing would be sent; then, until the service is known to be available (Initialize), every
// report is dropped silently. An unavailable service keeps it silent for the whole run.

#include "library/analytics/IAnalyticsTracker.h"

#include <cstddef>

namespace Korvale::Library::Analytics
{

class IAnalyticsServiceManager;

class ServiceAnalyticsTracker final : public IAnalyticsTracker
{
public:
    static constexpr const char* ERROR_EVENT_NAME = "err";
    static constexpr const char* DATA_EVENT_PARAM_NAME = "data";
    static constexpr const char* VALUE_EVENT_PARAM_NAME = "value";
    // The user property that allows the use of ad personalisation signals, "YES" or "NO".
    static constexpr const char* AD_PERSONALIZATION_USER_PROPERTY = "allow_personalized_ads";
    static constexpr const char* ALLOWED_PROPERTY_VALUE = "YES";
    static constexpr const char* DISALLOWED_PROPERTY_VALUE = "NO";
    static constexpr const char* ALREADY_INITIALIZED_MESSAGE = "Already initialized.";
    static constexpr const char* PARAMETER_COUNTS_DIFFER_MESSAGE =
        "Same number of parameter names and parameter values has to be provided.";
    static constexpr const char* NO_PARAMETERS_MESSAGE = "Some parameters have to be provided.";
    // The most an event may carry (the analytics services' own limit).
    static constexpr std::size_t MAX_PARAMETERS = 25;
    static constexpr const char* TOO_MANY_PARAMETERS_MESSAGE = "At most 25 parameters can be provided.";

    // A missing manager is an argument-null failure naming `analyticsServiceManager`.
    explicit ServiceAnalyticsTracker(IAnalyticsServiceManager* analyticsServiceManager);

    bool EuOrUnknownLocation() const override { return euOrUnknownLocation; }
    void UpdateRoughLocation(bool euOrUnknown) override;
    // After the service's start-up has finished; a second call is an invalid-operation failure
    // "Already initialized.".
    void Initialize() override;
    bool Enabled() const { return enabled; }

    // A blank `eventName` is an argument failure naming it; names and values of different counts, or
    // none, an argument-out-of-range failure naming `paramNames`.
    // More than MAX_PARAMETERS are an argument-out-of-range failure naming `paramNames` too.
    void ReportCustomEvent(std::string_view eventName, std::span<const std::string_view> paramNames,
                           std::span<const std::string_view> paramValues) override;
    void ReportCustomEvent(std::string_view eventName) override;
    void ReportCustomEvent(std::string_view eventName, std::int64_t value) override;
    // A blank `data` is an argument failure naming it.
    void ReportCustomEvent(std::string_view eventName, std::string_view data) override;
    // A blank `errorText` is an argument failure naming it.
    void ReportArbitraryError(std::string_view errorText) override;
    void ReportException(const std::exception& exception) override;

private:
    void ApplyAdPersonalization();

    IAnalyticsServiceManager* analyticsServiceManager;
    bool initialized = false;
    bool enabled = false;
    bool euOrUnknownLocation = true;
};

} // namespace Korvale::Library::Analytics
