/*
 * Assembles the engine from the chosen backends, wiring each system to those built before it, and
 * registers the audio and render asset support with the resources. Members are built in their
 * declared order, which the initialisers rely on.
 */
#include "engine/host/EngineHost.h"

#include "engine/audio/AudioClipDecoder.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/LocalContentPackages.h"

namespace Korvale::Engine
{

namespace
{

EngineBackends WithPackages(EngineBackends backends)
{
    if (!backends.packages)
    {
        backends.packages = std::make_unique<LocalContentPackages>();
    }
    return backends;
}

} // namespace

// The context is handed to the scene manager before it is filled in; it only stores the reference.
EngineHost::EngineHost(EngineBackends chosen, std::filesystem::path contentRoot, ILogSink& log)
    : backends(WithPackages(std::move(chosen)))
    , clock(*backends.time)
    , tasks(clock, log)
    , audio(std::move(backends.audio), *backends.time, log)
    , resources(std::move(contentRoot), mainThread, log)
    , scenes(context, clock)
    , context{clock,  tasks,   *backends.input, *backends.settings, resources, mainThread, log,
              scenes, physics, audio,           *backends.packages}
    , loop(context, clock, *backends.renderer)
{
    AudioClipDecoder::Register(resources, audio.SampleRate(), audio.Device().IsHeard());
    RenderAssets::Register(resources);
}

EngineHost::~EngineHost()
{
    // The context and the loop are declared after the scenes and so are destroyed before them;
    // closing here lets the scene end while every system still exists.
    scenes.CloseActiveScene();
}

} // namespace Korvale::Engine
