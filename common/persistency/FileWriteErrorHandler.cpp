/*
 * Turns a failed text write into an analytics event sent from the main thread. HandleError packs
 * the file data, the cause and the tracker into a small handler object and posts it to the main
 * thread queue, where the object builds the event text and reports it.
 */
#include "common/persistency/FileWriteErrorHandler.h"

#include "engine/core/MainThreadQueue.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/MessageFormat.h"
#include "library/persistency/TextFileData.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Tavrine::Common::Persistency
{

using Library::Utils::ExceptionUtils;

FileWriteErrorHandler::FileWriteErrorMainThreadHandler::FileWriteErrorMainThreadHandler(
    std::shared_ptr<const Library::Persistency::TextFileData> textFileData, std::string errorCause,
    Library::Analytics::IAnalyticsTracker* analyticsTracker)
    : textFileData(std::move(textFileData))
    , errorCause(std::move(errorCause))
    , analyticsTracker(analyticsTracker)
{
}

void FileWriteErrorHandler::FileWriteErrorMainThreadHandler::HandleErrorOnMainThread() const
{
    // Only the last part of the path is reported. A path ending in a separator has an empty file
    // name, which all_of also accepts as blank, so "n/a" is sent instead.
    std::string fileName = textFileData->FilePath().filename().string();
    if (std::all_of(fileName.begin(), fileName.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
    {
        fileName = "n/a";
    }
    const std::string data =
        Library::Logging::MessageFormat::Fill(ERROR_EVENT_DATA_FORMAT, {errorCause, fileName});
    analyticsTracker->ReportCustomEvent(ANALYTICS_EVENT_NAME, std::string_view(data));
}

// Both pointers are kept without ownership.
FileWriteErrorHandler::FileWriteErrorHandler(Engine::MainThreadQueue* mainThreadQueue,
                                             Library::Analytics::IAnalyticsTracker* analyticsTracker)
    : mainThreadQueue(mainThreadQueue)
    , analyticsTracker(analyticsTracker)
{
    ExceptionUtils::AssertArgumentNotNull(mainThreadQueue, "mainThreadQueue");
    ExceptionUtils::AssertArgumentNotNull(analyticsTracker, "analyticsTracker");
}

void FileWriteErrorHandler::HandleError(
    const std::shared_ptr<const Library::Persistency::TextFileData>& textFileData,
    std::string_view errorCause)
{
    // The posted task does not capture this object, so it does not depend on this object's
    // lifetime, though the tracker must still exist when it runs. It shares ownership of the file
    // data and copies the cause, whose view may end with this call.
    mainThreadQueue->Post(
        [handler = FileWriteErrorMainThreadHandler(textFileData, std::string(errorCause), analyticsTracker)]
        { handler.HandleErrorOnMainThread(); });
}

} // namespace Korvale::Tavrine::Common::Persistency
