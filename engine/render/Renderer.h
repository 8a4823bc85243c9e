#pragma once

// Draws the open scenes. The frame calls Render after the scene update and Present after the
// end-of-frame tasks.

namespace Korvale::Engine
{

class SceneManager;

class IRenderer
{
public:
    virtual ~IRenderer() = default;
    virtual void Render(const SceneManager& scenes) = 0;
    virtual void Present() = 0;
    virtual long long FramesRendered() const = 0;
};

} // namespace Korvale::Engine
