/*
 * Moves a package out of the arriving state at most once; every change is guarded by the status,
 * so a late report alters nothing.
 */
#include "engine/resources/ContentPackage.h"

#include <algorithm>

namespace Korvale::Engine
{

ContentPackage::ContentPackage(std::string packageFolder)
    : folder(std::move(packageFolder))
{
}

void ContentPackage::ReportProgress(float fraction)
{
    if (status == Status::Arriving)
    {
        // A report of 0.3 after 0.5 leaves 0.5.
        progress = std::max(progress, std::clamp(fraction, 0.0F, 1.0F));
    }
}

void ContentPackage::MarkReady()
{
    if (status == Status::Arriving)
    {
        status = Status::Ready;
        progress = 1.0F;
    }
}

void ContentPackage::MarkFailed(std::string reason)
{
    if (status == Status::Arriving)
    {
        status = Status::Failed;
        failureReason = std::move(reason);
    }
}

} // namespace Korvale::Engine
