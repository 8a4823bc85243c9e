#pragma once

// The game's scenes by name, registered with the engine's scene manager at start-up.

namespace Korvale::Engine
{
class SceneManager;
}

namespace Korvale::Tavrine::Common
{

// The scene a plain start opens.
inline constexpr const char* FIRST_SCENE_NAME = "BlankScene";

void RegisterGameScenes(Engine::SceneManager& scenes);

} // namespace Korvale::Tavrine::Common
