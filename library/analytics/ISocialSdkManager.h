#pragma once

// The social service's standard app events: the app's activation at start-up, a finished tutorial
// and a won level.

namespace Korvale::Library::Analytics
{

class ISocialSdkManager
{
public:
    virtual ~ISocialSdkManager() = default;

    virtual void StartInitialization() = 0;
    virtual void ReportTutorialComplete() = 0;
    virtual void ReportLevelWin(int number) = 0;
};

} // namespace Korvale::Library::Analytics
