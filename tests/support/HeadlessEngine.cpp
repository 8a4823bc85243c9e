/*
 * The constructor builds the backends, keeps plain pointers to those that tests steer, and hands
 * ownership to the engine host. From then on a test moves the clock and runs frames through this
 * class, and opens scenes by registering, loading and switching in one call.
 */
#include "support/HeadlessEngine.h"

#include "engine/audio/OfflineAudioDevice.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/ResourceManager.h"

namespace Korvale::Testing
{

HeadlessEngine::HeadlessEngine(std::filesystem::path contentRoot, double step,
                               Engine::OfflineAudioDevice::Output audio,
                               std::unique_ptr<Engine::IContentPackages> packages)
    : frameTime(step)
{
    Engine::EngineBackends backends;
    auto manualTime = std::make_unique<Engine::ManualTimeSource>();
    // Taken before the move empties the unique_ptr; the scripted input and the audio device below
    // need the same clock.
    time = manualTime.get();
    backends.time = std::move(manualTime);
    auto headlessSettings = std::make_unique<Engine::HeadlessEngineSettings>(dataDirectory.Path());
    settings = headlessSettings.get();
    backends.settings = std::move(headlessSettings);
    auto scripted = std::make_unique<Engine::ScriptedInput>(time);
    input = scripted.get();
    backends.input = std::move(scripted);
    backends.renderer = std::make_unique<Engine::NullRenderer>();
    backends.audio = std::make_unique<Engine::OfflineAudioDevice>(
        Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE, time, audio);
    backends.packages = std::move(packages);
    host = std::make_unique<Engine::EngineHost>(std::move(backends), std::move(contentRoot), log);
}

Engine::OfflineAudioDevice& HeadlessEngine::OfflineAudio()
{
    // The cast to a reference throws std::bad_cast if the device is of another type.
    return dynamic_cast<Engine::OfflineAudioDevice&>(host->Audio().Device());
}

void HeadlessEngine::RunFrame()
{
    RunFrame(frameTime);
}

void HeadlessEngine::RunFrame(double step)
{
    // Loads finish before the clock moves, so the frame below runs with both the loaded resources
    // and the new time.
    host->Context().resources.WaitForAsyncLoads();
    time->Step(step);
    host->RunFrame();
}

void HeadlessEngine::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame();
    }
}

Engine::Scene& HeadlessEngine::OpenScene(const std::string& name, Engine::SceneManager::SceneBuilder builder)
{
    host->Scenes().RegisterScene(name, std::move(builder));
    host->Scenes().LoadSceneAsync(name);
    // The switch is applied here rather than left to a frame, so the active scene can be returned
    // straight away.
    host->Scenes().ApplyPendingChanges();
    return *host->Scenes().ActiveScene();
}

} // namespace Korvale::Testing
