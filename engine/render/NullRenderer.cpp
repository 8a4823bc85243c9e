#include "engine/render/NullRenderer.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Engine
{

void NullRenderer::Render(const SceneManager& scenes)
{
    drawList.Build(scenes, scenes.PersistentScene().Context().input.ScreenSize());
    ++frames;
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
