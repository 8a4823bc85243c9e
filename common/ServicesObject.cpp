/*
 * Forwards each frame update to the application state, then the wake lock, then the house ads and
 * the debug manager; the last two are null until their setters are called, and a null one is
 * skipped.
 */
#include "common/ServicesObject.h"

#include "common/debug/DebugManager.h"
#include "library/ads/HouseAdFrameworkWrapper.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/WakeLockManager.h"

namespace Korvale::Tavrine::Common
{

ServicesObject::ServicesObject(Library::Scene::AppStateManager& appState,
                               Library::Scene::WakeLockManager& wakeLock)
    : appStateManager(appState)
    , wakeLockManager(wakeLock)
{
}

void ServicesObject::PerformFrameUpdate()
{
    appStateManager.PerformUpdate();
    wakeLockManager.PerformUpdate();
    if (houseAds != nullptr)
    {
        houseAds->PerformUpdate();
    }
    if (debugManager != nullptr)
    {
        debugManager->PerformUpdate();
    }
}

} // namespace Korvale::Tavrine::Common
