#pragma once

// The start-up used when analytics is switched off: it finishes at once with no service available.

#include "library/analytics/IAnalyticsServiceManager.h"

namespace Korvale::Library::Analytics
{

class DisabledAnalyticsServiceManager final : public IAnalyticsServiceManager
{
public:
    bool InitializationFinished() const override { return initializationFinished; }
    bool Available() const override;
    // A second call is an invalid-operation failure "Initialization already finished.".
    void StartInitialization() override;
    void AbandonInitialization() override { initializationFinished = true; }
    IAnalyticsService* Service() override { return nullptr; }

private:
    bool initializationFinished = false;
};

} // namespace Korvale::Library::Analytics
