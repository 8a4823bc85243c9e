#pragma once

// The video module's implementation, in the shared module that links FFmpeg: its players, texture
// surfaces and the video asset type. The module exports one function that returns its only instance.

#include "engine/videomodule/IVideoModule.h"

namespace Korvale::Engine
{

class FfmpegVideoModule final : public IVideoModule
{
public:
    void RegisterVideoAsset(ResourceManager& resources, int sampleRate) override;
    std::unique_ptr<IVideoPlayer> CreatePlayer(AudioSystem& audio) override;
    std::unique_ptr<IVideoSurface> CreateTextureSurface(std::shared_ptr<Texture> texture) override;
};

} // namespace Korvale::Engine

extern "C" Korvale::Engine::IVideoModule* TavrineVideoModule();
