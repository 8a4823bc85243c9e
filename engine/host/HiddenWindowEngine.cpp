/*
 * Opens a hidden window and builds an engine host over it from a manual clock, scripted input, an
 * offline audio device and the OpenGL renderer. The host owns these backends, while this class
 * keeps plain pointers to the ones its program drives.
 */
#include "engine/host/HiddenWindowEngine.h"

#include "engine/core/HeadlessEngineSettings.h"
#include "engine/render/GlRenderer.h"

namespace Korvale::Engine
{

std::unique_ptr<HiddenWindowEngine> HiddenWindowEngine::Open(const Options& options, std::string& reason)
{
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.hidden = true;
    windowOptions.verticalSync = false;
    auto window = SdlGlWindow::Open(windowOptions, reason);
    if (!window)
    {
        return nullptr;
    }
    std::unique_ptr<HiddenWindowEngine> engine(new HiddenWindowEngine());
    engine->window = std::move(window);
    EngineBackends backends;
    auto time = std::make_unique<ManualTimeSource>();
    // The pointer is taken before ownership moves into the backends, and stays valid for as long
    // as the host keeps the object.
    engine->time = time.get();
    auto input = std::make_unique<ScriptedInput>();
    input->SetScreen({static_cast<float>(options.width), static_cast<float>(options.height)},
                     options.screenDensity);
    engine->input = input.get();
    auto audio = std::make_unique<OfflineAudioDevice>(OfflineAudioDevice::DEFAULT_SAMPLE_RATE, time.get());
    engine->audio = audio.get();
    backends.time = std::move(time);
    backends.settings = std::make_unique<HeadlessEngineSettings>(options.dataDirectory);
    backends.input = std::move(input);
    backends.renderer = std::make_unique<GlRenderer>(*engine->window);
    backends.audio = std::move(audio);
    engine->host = std::make_unique<EngineHost>(std::move(backends), options.contentRoot, engine->log);
    return engine;
}

HiddenWindowEngine::~HiddenWindowEngine() = default;

void HiddenWindowEngine::RunFrame(double seconds)
{
    // Time is stepped first, so that the frame run next already sees the new time.
    time->Step(seconds);
    host->RunFrame();
}

} // namespace Korvale::Engine
