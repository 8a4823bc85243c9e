#pragma once

// The lengths of a level's clips as the game plays them (a back track without the overlap into the
// next part), for the checks of a level that need its audio. The game's audio manager gives them
// once a clip is loaded.

#include "game/level/AudioTrackType.h"

#include <string_view>

namespace Korvale::Tavrine::Game::Level
{

class IAudioClipLengths
{
public:
    virtual ~IAudioClipLengths() = default;

    virtual float GetAudioClipLogicalLength(std::string_view resourcePath, AudioTrackType type) const = 0;
};

} // namespace Korvale::Tavrine::Game::Level
