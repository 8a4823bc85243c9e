/*
 * Checks the arguments of each report, packs them into parameters on the stack and passes them to
 * the analytics service. Initialize decides once whether there is a service to use and records
 * that in `enabled`; the reports rely on this flag and use Service() without a null test of their
 * own. The location may be updated before or after Initialize, and reaches the service as a user
 * property in both cases. Parameters hold views of the caller's texts, which therefore have to
 * stay valid during the call.
 */
#include "library/analytics/ServiceAnalyticsTracker.h"

#include "library/analytics/IAnalyticsService.h"
#include "library/analytics/IAnalyticsServiceManager.h"
#include "library/utils/ExceptionUtils.h"

#include <array>

namespace Korvale::Library::Analytics
{

using Utils::ExceptionUtils;

ServiceAnalyticsTracker::ServiceAnalyticsTracker(IAnalyticsServiceManager* manager)
    : analyticsServiceManager(manager)
{
    ExceptionUtils::AssertArgumentNotNull(analyticsServiceManager, "analyticsServiceManager");
}

void ServiceAnalyticsTracker::UpdateRoughLocation(bool euOrUnknown)
{
    // Kept even while disabled, so that Initialize can send the latest value. Later changes are
    // sent at once.
    euOrUnknownLocation = euOrUnknown;
    if (enabled)
    {
        ApplyAdPersonalization();
    }
}

void ServiceAnalyticsTracker::Initialize()
{
    if (initialized)
    {
        throw Utils::InvalidOperationException(ALREADY_INITIALIZED_MESSAGE);
    }
    // Asked before `initialized` is set, so if the question itself fails with an exception,
    // Initialize can be called again.
    const bool available = analyticsServiceManager->Available();
    // Set even when the service turns out to be unavailable: that answer is final, and a second
    // call fails rather than trying again.
    initialized = true;
    if (available && analyticsServiceManager->Service() != nullptr)
    {
        enabled = true;
        // Collection first: the service keeps nothing, user properties included, while it is off.
        analyticsServiceManager->Service()->SetAnalyticsCollectionEnabled(true);
        ApplyAdPersonalization();
    }
}

void ServiceAnalyticsTracker::ReportCustomEvent(std::string_view eventName,
                                                std::span<const std::string_view> paramNames,
                                                std::span<const std::string_view> paramValues)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(eventName, "eventName");
    if (paramNames.size() != paramValues.size())
    {
        throw Utils::ArgumentOutOfRangeException("paramNames", PARAMETER_COUNTS_DIFFER_MESSAGE);
    }
    if (paramNames.empty())
    {
        throw Utils::ArgumentOutOfRangeException("paramNames", NO_PARAMETERS_MESSAGE);
    }
    // Also protects the fixed array below, which has no place for a 26th parameter.
    if (paramNames.size() > MAX_PARAMETERS)
    {
        throw Utils::ArgumentOutOfRangeException("paramNames", TOO_MANY_PARAMETERS_MESSAGE);
    }
    if (!enabled)
    {
        return;
    }
    // Always has 25 places, but only the filled ones are passed on: with 3 names the span covers
    // the first 3 elements.
    std::array<AnalyticsParameter, MAX_PARAMETERS> parameters;
    for (std::size_t i = 0; i < paramNames.size(); ++i)
    {
        parameters[i] = {paramNames[i], paramValues[i]};
    }
    analyticsServiceManager->Service()->LogEvent(eventName, std::span(parameters.data(), paramNames.size()));
}

void ServiceAnalyticsTracker::ReportCustomEvent(std::string_view eventName)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(eventName, "eventName");
    if (enabled)
    {
        analyticsServiceManager->Service()->LogEvent(eventName, {});
    }
}

void ServiceAnalyticsTracker::ReportCustomEvent(std::string_view eventName, std::int64_t value)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(eventName, "eventName");
    if (enabled)
    {
        // Stays an integer, so JournalAnalyticsService writes 7 as a JSON number and not as "7".
        const std::array parameters{AnalyticsParameter{VALUE_EVENT_PARAM_NAME, value}};
        analyticsServiceManager->Service()->LogEvent(eventName, parameters);
    }
}

void ServiceAnalyticsTracker::ReportCustomEvent(std::string_view eventName, std::string_view data)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(eventName, "eventName");
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(data, "data");
    if (enabled)
    {
        const std::array parameters{AnalyticsParameter{DATA_EVENT_PARAM_NAME, data}};
        analyticsServiceManager->Service()->LogEvent(eventName, parameters);
    }
}

void ServiceAnalyticsTracker::ReportArbitraryError(std::string_view errorText)
{
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(errorText, "errorText");
    if (enabled)
    {
        // Shares the "data" parameter with the text overload, but is built here so that a blank
        // text fails under the name `errorText`.
        const std::array parameters{AnalyticsParameter{DATA_EVENT_PARAM_NAME, errorText}};
        analyticsServiceManager->Service()->LogEvent(ERROR_EVENT_NAME, parameters);
    }
}

void ServiceAnalyticsTracker::ReportException(const std::exception& exception)
{
    if (enabled)
    {
        analyticsServiceManager->Service()->RecordException(exception);
    }
}

// Call only when `enabled` is set, since Service() is used unchecked. The flag is turned round
// here: true, its starting value, means personalisation is not allowed and sends "NO".
void ServiceAnalyticsTracker::ApplyAdPersonalization()
{
    analyticsServiceManager->Service()->SetUserProperty(AD_PERSONALIZATION_USER_PROPERTY,
                                                        euOrUnknownLocation ? DISALLOWED_PROPERTY_VALUE
                                                                            : ALLOWED_PROPERTY_VALUE);
}

} // namespace Korvale::Library::Analytics
