#pragma once

// Turns a failed background write into an analytics event "error_file_write" with the cause and the
// file's name. Called on the writer's thread, it only hands the work to the main thread.

#include "library/persistency/ITextWriteErrorHandler.h"

#include <string>

namespace Korvale::Engine
{
class MainThreadQueue;
}

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Tavrine::Common::Persistency
{

class FileWriteErrorHandler final : public Library::Persistency::ITextWriteErrorHandler
{
public:
    static constexpr const char* ANALYTICS_EVENT_NAME = "error_file_write";
    // The cause, then the file's name.
    static constexpr const char* ERROR_EVENT_DATA_FORMAT = "{0} - {1}";

    // The report of one failed write, made on the main thread.
    class FileWriteErrorMainThreadHandler
    {
    public:
        FileWriteErrorMainThreadHandler(
            std::shared_ptr<const Library::Persistency::TextFileData> textFileData, std::string errorCause,
            Library::Analytics::IAnalyticsTracker* analyticsTracker);

        // The file's name is "n/a" when the path has none.
        void HandleErrorOnMainThread() const;

    private:
        std::shared_ptr<const Library::Persistency::TextFileData> textFileData;
        std::string errorCause;
        Library::Analytics::IAnalyticsTracker* analyticsTracker;
    };

    FileWriteErrorHandler(Engine::MainThreadQueue* mainThreadQueue,
                          Library::Analytics::IAnalyticsTracker* analyticsTracker);

    void HandleError(const std::shared_ptr<const Library::Persistency::TextFileData>& textFileData,
                     std::string_view errorCause) override;

private:
    Engine::MainThreadQueue* mainThreadQueue;
    Library::Analytics::IAnalyticsTracker* analyticsTracker;
};

} // namespace Korvale::Tavrine::Common::Persistency
