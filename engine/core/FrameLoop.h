#pragma once

// One frame of the game, in the one order every backend shares. The launcher and the headless test
// host both run frames through here.

namespace Korvale::Engine
{

struct EngineContext;
class FrameClock;
class IRenderer;

class FrameLoop
{
public:
    FrameLoop(EngineContext& context, FrameClock& clock, IRenderer& renderer);

    void RunFrame();
    // The player closed the window or the game asked to quit.
    bool ShouldQuit() const;

private:
    EngineContext& engine;
    FrameClock& clock;
    IRenderer& renderer;
};

} // namespace Korvale::Engine
