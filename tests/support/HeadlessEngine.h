#pragma once

// The engine with headless backends for tests: a manual clock stepped by a fixed frame time, scripted
// input, the null renderer, headless settings with a temporary data directory, and a content root of
// the test's choosing. RunFrames steps the clock and runs whole frames. Like a headless run of the
// game, each frame first waits for the asynchronous loads asked for, so what a test sees does not
// depend on how busy the machine is.

#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "support/CapturingLogSink.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <memory>

namespace Korvale::Testing
{

class HeadlessEngine
{
public:
    static constexpr double FRAME_TIME = 1.0 / 60.0;

    // `audio` Unheard runs as a headless game that records nothing does: clips measured, not decoded,
    // and nothing mixed. Without `packages` every folder of the content is on hand, as on a desktop.
    explicit HeadlessEngine(
        std::filesystem::path contentRoot = TAVRINE_TEST_FIXTURES_DIR, double frameTime = FRAME_TIME,
        Engine::OfflineAudioDevice::Output audio = Engine::OfflineAudioDevice::Output::Mixed,
        std::unique_ptr<Engine::IContentPackages> packages = nullptr);

    Engine::EngineHost& Host() { return *host; }
    Engine::EngineContext& Context() { return host->Context(); }
    Engine::SceneManager& Scenes() { return host->Scenes(); }
    Engine::ScriptedInput& Input() { return *input; }
    Engine::ManualTimeSource& Time() { return *time; }
    Engine::HeadlessEngineSettings& Settings() { return *settings; }
    CapturingLogSink& Log() { return log; }
    // The device the audio clock runs on, paced by the manual clock; it can record what was mixed.
    Engine::OfflineAudioDevice& OfflineAudio();
    const std::filesystem::path& DataDirectory() const { return dataDirectory.Path(); }

    // Steps the clock by the frame time (or `frameTime` once) and runs one frame.
    void RunFrame();
    void RunFrame(double frameTime);
    void RunFrames(int count);
    // Opens a scene built by `builder` under `name` and runs the switch, as the launcher does at start.
    Engine::Scene& OpenScene(const std::string& name, Engine::SceneManager::SceneBuilder builder);

private:
    TemporaryDirectory dataDirectory;
    CapturingLogSink log;
    double frameTime;
    Engine::ManualTimeSource* time = nullptr;
    Engine::ScriptedInput* input = nullptr;
    Engine::HeadlessEngineSettings* settings = nullptr;
    std::unique_ptr<Engine::EngineHost> host;
};

} // namespace Korvale::Testing
