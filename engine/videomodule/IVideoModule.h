#pragma once

// The video module as the game sees it: the FFmpeg decoder lives in a shared module of its own,
// opened the first time a scene needs a video, so a start of the game that shows none never loads
// FFmpeg's libraries. Everything it makes is reached through interfaces.

#include <memory>

namespace Korvale::Engine
{

class AudioSystem;
class IVideoPlayer;
class IVideoSurface;
class ResourceManager;
class Texture;

class IVideoModule
{
public:
    virtual ~IVideoModule() = default;

    // Videos then load by resource path (`Video` assets) with their sound at the mixer's rate.
    virtual void RegisterVideoAsset(ResourceManager& resources, int sampleRate) = 0;
    // A player of its own owner's, which must let it go before `audio`.
    virtual std::unique_ptr<IVideoPlayer> CreatePlayer(AudioSystem& audio) = 0;
    // Pictures into `texture`'s own pixels, at its size; throws std::invalid_argument for a render
    // target.
    virtual std::unique_ptr<IVideoSurface> CreateTextureSurface(std::shared_ptr<Texture> texture) = 0;
};

} // namespace Korvale::Engine
