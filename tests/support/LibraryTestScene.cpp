/*
 * Sets up an engine host with a manual clock, registers a scene whose builder adds nothing, and
 * switches to it before the constructor returns. Tests can therefore create objects at once,
 * without running a frame first.
 */
#include "support/LibraryTestScene.h"

#include "engine/core/HeadlessEngineSettings.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/NullRenderer.h"

#include <filesystem>

namespace Korvale::Testing
{

LibraryTestScene::LibraryTestScene()
{
    Engine::EngineBackends backends;
    auto manualTime = std::make_unique<Engine::ManualTimeSource>();
    // Kept because the host takes over the backends, while RunFrame still has to step this clock.
    time = manualTime.get();
    backends.time = std::move(manualTime);
    // Library tests write no files; the folder is only named.
    backends.settings =
        std::make_unique<Engine::HeadlessEngineSettings>(std::filesystem::temp_directory_path());
    backends.input = std::make_unique<Engine::ScriptedInput>();
    backends.renderer = std::make_unique<Engine::NullRenderer>();
    host = std::make_unique<Engine::EngineHost>(std::move(backends), TAVRINE_TEST_FIXTURES_DIR, log);
    host->Scenes().RegisterScene("LibraryTestScene", [](Engine::Scene&) {});
    host->Scenes().LoadSceneAsync("LibraryTestScene");
    host->Scenes().ApplyPendingChanges();
    scene = host->Scenes().ActiveScene();
}

// Members go in reverse order of declaration, so the host is destroyed before the log it was
// given.
LibraryTestScene::~LibraryTestScene() = default;

void LibraryTestScene::RunFrame(double seconds)
{
    time->Step(seconds);
    host->RunFrame();
}

} // namespace Korvale::Testing
