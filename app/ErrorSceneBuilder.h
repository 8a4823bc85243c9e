#pragma once

// "ErrorScene": what the windowed game shows in place of a scene that could not be built, the
// failure's message on a plain background. It needs nothing from the content but its font, and
// without the font it still opens, blank, so that it never fails itself.

#include <string>

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::App
{

class ErrorSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "ErrorScene";
    static constexpr const char* FONT_PATH = "fonts/DejaVuSans";

    static void Build(Engine::Scene& scene, const std::string& message);
};

} // namespace Korvale::Tavrine::App
