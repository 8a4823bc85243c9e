#pragma once

// One open, empty scene on the headless engine, for tests that only need somewhere to create objects.

#include "engine/scene/Scene.h"
#include "support/HeadlessEngine.h"

#include <string>

namespace Korvale::Testing
{

class TestScene
{
public:
    TestScene()
        : scene(engine.OpenScene("TestScene", [](Engine::Scene&) {}))
    {
    }

    Engine::SceneObject& CreateObject(std::string name) { return scene.CreateObject(std::move(name)); }

private:
    HeadlessEngine engine;
    Engine::Scene& scene;
};

} // namespace Korvale::Testing
