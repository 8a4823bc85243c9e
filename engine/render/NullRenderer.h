#pragma once

// The headless renderer: each frame advances the effects as the OpenGL renderer does and draws
// nothing. The draw list, built exactly as the OpenGL renderer builds it (geometry prepared, items
// sorted), is made only when someone asks for it, from the scenes as they stand then: after a frame,
// those are the frame's own unless the frame ended by opening another scene. Screenshots fail with a
// reason.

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
    const DrawList& LastDrawList() const override;
    void RequestScreenshot(std::filesystem::path file) override;
    std::optional<ScreenshotResult> TakeScreenshotResult() override;

private:
    const SceneManager* renderedScenes = nullptr;
    Vector2 screenSize;
    // Built on demand, once per frame at most.
    mutable DrawList drawList;
    mutable bool drawListCurrent = true;
    long long frames = 0;
    bool screenshotRequested = false;
    std::optional<ScreenshotResult> screenshot;
};

} // namespace Korvale::Engine
