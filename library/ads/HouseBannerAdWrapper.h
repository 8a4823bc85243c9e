#pragma once

// A house banner: a strip at the top or bottom of the screen with the game's promotion on it, drawn
// when it is loaded and taken away when it is destroyed.

#include "engine/core/Vector.h"
#include "library/ads/BannerPosition.h"
#include "library/ads/IBannerAdUnitWrapper.h"

namespace Korvale::Engine
{
class SceneObject;
}

namespace Korvale::Library::Ads
{

class HouseAdFrameworkWrapper;

class HouseBannerAdWrapper final : public IBannerAdUnitWrapper
{
public:
    // `size` in pixels.
    HouseBannerAdWrapper(HouseAdFrameworkWrapper& framework, Engine::Vector2 size, BannerPosition position);

    void Destroy() override;
    void LoadAndShow(bool personalized, const std::vector<std::string>& testDeviceIds) override;

    bool Destroyed() const { return destroyed; }
    const Engine::SceneObject* Strip() const { return strip; }

private:
    HouseAdFrameworkWrapper& framework;
    Engine::Vector2 size;
    BannerPosition position;
    Engine::SceneObject* strip = nullptr;
    bool destroyed = false;
};

} // namespace Korvale::Library::Ads
