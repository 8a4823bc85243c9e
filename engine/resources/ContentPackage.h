#pragma once

// One folder of the content that may still be on its way, such as a level's clips and data, which a
// page fetches only when the level is chosen: arriving with the fraction that has come so far, ready
// to be loaded from, or failed with the reason. Its backend reports on the main thread; the game
// only reads it.

#include <string>

namespace Korvale::Engine
{

class ContentPackage
{
public:
    enum class Status
    {
        Arriving,
        Ready,
        Failed,
    };

    // The folder's resource path ("Levels/basic/dawnfield").
    explicit ContentPackage(std::string folder);

    const std::string& Folder() const { return folder; }
    Status CurrentStatus() const { return status; }
    // Of what there is to fetch, 0..1: 1 once ready, where it stood when it failed.
    float Progress() const { return progress; }
    // Empty unless it failed.
    const std::string& FailureReason() const { return failureReason; }

    // Clamped to 0..1 and never less than before; ignored once the package is no longer arriving.
    void ReportProgress(float fraction);
    void MarkReady();
    // Ignored once the package is no longer arriving.
    void MarkFailed(std::string reason);

private:
    std::string folder;
    Status status = Status::Arriving;
    float progress = 0.0F;
    std::string failureReason;
};

} // namespace Korvale::Engine
