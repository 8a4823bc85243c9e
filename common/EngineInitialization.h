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

    // Aims at 60 frames a second.
    static void Initialize(Engine::EngineContext& context);
    // Once the start-up's own loads have been asked for: asynchronous loads from then on run at low
    // priority, so they never take time from the frame or the mixer. Before, the loading screen waits
    // for them, and a busy machine must not starve them.
    static void FinishStartUp(Engine::EngineContext& context);
};

} // namespace Korvale::Tavrine::Common
