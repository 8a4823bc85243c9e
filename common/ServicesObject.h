#pragma once

// The services' own scene object, in the scenes' persistent scene so it survives every scene change:
// it carries the application state, the wake lock, the main-thread dispatcher and the developer
// overlay, and brings the first two up to date once per frame, before the open scene's update, lets
// the house ads take their touches and the overlay its keys.

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Korvale::Library::Ads
{
class HouseAdFrameworkWrapper;
}

namespace Korvale::Library::Scene
{
class AppStateManager;
class WakeLockManager;
} // namespace Korvale::Library::Scene

namespace Korvale::Tavrine::Common::Debug
{
class DebugManager;
}

namespace Korvale::Tavrine::Common
{

class ServicesObject final : public Engine::Component, public Engine::IFrameUpdater
{
public:
    ServicesObject(Library::Scene::AppStateManager& appStateManager,
                   Library::Scene::WakeLockManager& wakeLockManager);

    void PerformFrameUpdate() override;
    // None: the game shows no house ads.
    void SetHouseAds(Library::Ads::HouseAdFrameworkWrapper* value) { houseAds = value; }
    void SetDebugManager(Debug::DebugManager* value) { debugManager = value; }

private:
    Library::Scene::AppStateManager& appStateManager;
    Library::Scene::WakeLockManager& wakeLockManager;
    Library::Ads::HouseAdFrameworkWrapper* houseAds = nullptr;
    Debug::DebugManager* debugManager = nullptr;
};

} // namespace Korvale::Tavrine::Common
