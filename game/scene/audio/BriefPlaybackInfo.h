#pragma once

// The state of one hand's brief replay: which part its clip came from and how long it still sounds.

#include "game/level/PartCharacteristic.h"

namespace Korvale::Tavrine::Game::Scene::Audio
{

struct BriefPlaybackInfo
{
    Level::PartCharacteristic clipOriginPart = Level::PartCharacteristic::Undefined();
    // Seconds of replay left.
    float timeToStop = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
