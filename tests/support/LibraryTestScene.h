#pragma once

// A scene for library tests: the engine with headless backends and one open scene to create objects
// in. Nothing is drawn, and the frame runs only when a test asks for it.

#include "engine/core/LogSink.h"
#include "engine/host/EngineHost.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>

namespace Korvale::Testing
{

class LibraryTestScene
{
public:
    LibraryTestScene();
    ~LibraryTestScene();
    LibraryTestScene(const LibraryTestScene&) = delete;
    LibraryTestScene& operator=(const LibraryTestScene&) = delete;

    Engine::Scene& GetScene() { return *scene; }
    Engine::EngineHost& Host() { return *host; }
    Engine::SceneObject& CreateObject(std::string name) { return scene->CreateObject(std::move(name)); }
    // Runs one frame of `seconds`: tasks resume and objects destroyed so far are removed.
    void RunFrame(double seconds = 1.0 / 60.0);

private:
    Engine::StderrLogSink log;
    Engine::ManualTimeSource* time = nullptr;
    std::unique_ptr<Engine::EngineHost> host;
    Engine::Scene* scene = nullptr;
};

} // namespace Korvale::Testing
