/*
 * Render only advances the effects and remembers the scenes and the screen size. LastDrawList
 * collects from them on the first request after a frame, and later requests reuse that list until
 * the next Render.
 */
#include "engine/render/NullRenderer.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Engine
{

void NullRenderer::Render(const SceneManager& scenes)
{
    drawList.AdvanceEffects(scenes);
    renderedScenes = &scenes;
    screenSize = scenes.PersistentScene().Context().input.ScreenSize();
    drawListCurrent = false;
    ++frames;
}

const DrawList& NullRenderer::LastDrawList() const
{
    // The flag starts out true, so before the first Render the untouched list is returned and the
    // null scenes pointer is not followed.
    if (!drawListCurrent)
    {
        drawList.Collect(*renderedScenes, screenSize);
        drawListCurrent = true;
    }
    return drawList;
}

void NullRenderer::Present()
{
    if (screenshotRequested)
    {
        screenshotRequested = false;
        screenshot = ScreenshotResult{false, "The headless renderer draws no picture to save."};
    }
}

void NullRenderer::RequestScreenshot(std::filesystem::path)
{
    screenshotRequested = true;
}

std::optional<ScreenshotResult> NullRenderer::TakeScreenshotResult()
{
    return std::exchange(screenshot, std::nullopt);
}

} // namespace Korvale::Engine
