#pragma once

// A request to replay a short excerpt of a hand's track when its staff is unmuted by a note that was
// matched late, so the player still hears the note they hit. The default value asks for nothing.

#include "game/level/PartCharacteristic.h"

namespace Korvale::Tavrine::Game::Scene::Audio
{

struct BriefInfo
{
    bool playBrief = false;
    // Seconds into the staff's clip at which the replay starts.
    float briefTime = 0.0F;
    // The sub whose clip is replayed.
    int briefAudioSubIndex = 0;
    // The timeline part the clip belongs to.
    Level::PartCharacteristic clipOriginPart;

    BriefInfo() = default;
    BriefInfo(float time, int audioSubIndex, Level::PartCharacteristic originPart)
        : playBrief(true)
        , briefTime(time)
        , briefAudioSubIndex(audioSubIndex)
        , clipOriginPart(originPart)
    {
    }
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
