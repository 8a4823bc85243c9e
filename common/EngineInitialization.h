#pragma once

// The engine settings the game runs with, applied by each scene that can open first (the loading
// scene, and the menu when it is started directly).

namespace Korvale::Engine
{
struct EngineContext;
}

namespace Korvale::Tavrine::Common
{

class EngineInitialization
{
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    EngineInitialization() = delete;

    // Aims at 60 frames a second and lets asynchronous loads run at low priority.
    static void Initialize(Engine::EngineContext& context);
};

} // namespace Korvale::Tavrine::Common
