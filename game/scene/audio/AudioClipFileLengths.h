#pragma once

// The logical lengths of a level's clips as their files' headers give them, without loading a clip,
// so that the whole level can be checked before play. A clip whose file is missing or unreadable is
// logged with the reason and measures no time, which the level's checks refuse as missing.

#include "game/level/IAudioClipLengths.h"

#include <map>
#include <string>
#include <string_view>

namespace Korvale::Engine
{
class ILogSink;
class ResourceManager;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{

class AudioClipFileLengths final : public Level::IAudioClipLengths
{
public:
    AudioClipFileLengths(const Engine::ResourceManager& resources, Engine::ILogSink& log);

    float GetAudioClipLogicalLength(std::string_view resourcePath, Level::AudioTrackType type) const override;

private:
    double RawLength(std::string_view resourcePath) const;

    const Engine::ResourceManager& resources;
    Engine::ILogSink& log;
    // A clip named by several verses is read once.
    mutable std::map<std::string, double, std::less<>> rawLengths;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
