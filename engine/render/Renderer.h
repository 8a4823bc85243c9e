#pragma once

// Draws the open scenes. The frame calls Render after the scene update and Present after the
// end-of-frame tasks. Every renderer builds the same draw list, so the headless one keeps all the
// state the real one draws from.

#include <filesystem>
#include <optional>
#include <string>

namespace Korvale::Engine
{

class DrawList;
class SceneManager;

struct ScreenshotResult
{
    bool succeeded = false;
    // Where the picture went, or why there is none.
    std::string message;
};

class IRenderer
{
public:
    virtual ~IRenderer() = default;
    virtual void Render(const SceneManager& scenes) = 0;
    virtual void Present() = 0;
    virtual long long FramesRendered() const = 0;
    // The draw list of the last rendered frame.
    virtual const DrawList& LastDrawList() const = 0;

    // The next presented frame is written to `file` as a PNG; its result is then taken once from
    // TakeScreenshotResult.
    virtual void RequestScreenshot(std::filesystem::path file) = 0;
    virtual std::optional<ScreenshotResult> TakeScreenshotResult() = 0;
};

} // namespace Korvale::Engine
