#pragma once

// The OpenGL 3.3 core renderer, through libepoxy: clears to the open scene's camera colour.

#include "engine/render/Renderer.h"

namespace Korvale::Engine
{

class SdlGlWindow;

class GlRenderer final : public IRenderer
{
public:
    explicit GlRenderer(SdlGlWindow& window);

    void Render(const SceneManager& scenes) override;
    void Present() override;
    long long FramesRendered() const override { return frames; }

private:
    SdlGlWindow& window;
    long long frames = 0;
};

} // namespace Korvale::Engine
