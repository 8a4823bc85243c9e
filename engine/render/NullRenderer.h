#pragma once

// The headless renderer: builds the frame's draw list exactly as the OpenGL renderer does (effects
// advance, geometry is prepared, items are sorted) and draws nothing. Screenshots fail with a reason.

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace Korvale::Engine
{

class NullRenderer final : public IRenderer
{
public:
    void Render(const SceneManager& scenes) override;
    void Present() override;
    long long FramesRendered() const override { return frames; }
    const DrawList& LastDrawList() const override { return drawList; }
    void RequestScreenshot(std::filesystem::path file) override;
    std::optional<ScreenshotResult> TakeScreenshotResult() override;

private:
    DrawList drawList;
    long long frames = 0;
    bool screenshotRequested = false;
    std::optional<ScreenshotResult> screenshot;
};

} // namespace Korvale::Engine
