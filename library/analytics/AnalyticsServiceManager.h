#pragma once

// The start-up of this platform's analytics service, the local journal: its check has nothing to wait
// for, so the start-up finishes at once, within StartInitialization, with the service available.

#include "library/analytics/IAnalyticsServiceManager.h"
#include "library/analytics/JournalAnalyticsService.h"

#include <optional>

namespace Korvale::Library::Analytics
{

class AnalyticsJournal;

class AnalyticsServiceManager final : public IAnalyticsServiceManager
{
public:
    // A missing journal is an argument-null failure naming `journal`; it must outlive the manager.
    explicit AnalyticsServiceManager(AnalyticsJournal* journal);

    bool InitializationFinished() const override { return initializationFinished; }
    bool Available() const override;
    void StartInitialization() override;
    void AbandonInitialization() override;
    IAnalyticsService* Service() override;

private:
    AnalyticsJournal* journal;
    bool initializationStarted = false;
    bool initializationFinished = false;
    bool available = false;
    std::optional<JournalAnalyticsService> service;
};

} // namespace Korvale::Library::Analytics
