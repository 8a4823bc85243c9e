/*
 * Implements the module interface by forwarding each call to the class that does the work, and
 * exports the one instance through a C function.
 */
#include "engine/video/FfmpegVideoModule.h"

#include "engine/video/TextureVideoSurface.h"
#include "engine/video/Video.h"
#include "engine/video/VideoPlayer.h"

namespace Korvale::Engine
{

void FfmpegVideoModule::RegisterVideoAsset(ResourceManager& resources, int sampleRate)
{
    Video::Register(resources, sampleRate);
}

std::unique_ptr<IVideoPlayer> FfmpegVideoModule::CreatePlayer(AudioSystem& audio)
{
    return std::make_unique<VideoPlayer>(audio);
}

std::unique_ptr<IVideoSurface> FfmpegVideoModule::CreateTextureSurface(std::shared_ptr<Texture> texture)
{
    return std::make_unique<TextureVideoSurface>(std::move(texture));
}

} // namespace Korvale::Engine

extern "C" Korvale::Engine::IVideoModule* TavrineVideoModule()
{
    // Made on the first call and owned by the module, so callers must not delete it.
    static Korvale::Engine::FfmpegVideoModule module;
    return &module;
}
