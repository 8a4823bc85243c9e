#pragma once

// The headless renderer: walks nothing, draws nothing, counts frames.

#include "engine/render/Renderer.h"

namespace Korvale::Engine
{

class NullRenderer final : public IRenderer
{
public:
    void Render(const SceneManager&) override { ++frames; }
    void Present() override {}
    long long FramesRendered() const override { return frames; }

private:
    long long frames = 0;
};

} // namespace Korvale::Engine
