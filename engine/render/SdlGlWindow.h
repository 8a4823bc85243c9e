#pragma once

// The game's window with its OpenGL 3.3 core context (the shaders stay compatible with OpenGL ES
// 3.0). Opening fails with a reason instead of throwing through SDL.

#include "engine/core/Vector.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Korvale::Engine
{

struct WindowOptions
{
    std::string title = "Tavrine";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    // Renders without showing a window (screenshots, checks under a virtual display).
    bool hidden = false;
    bool verticalSync = true;
};

class SdlGlWindow
{
public:
    // Initialises SDL's video, opens the window and makes its context current; none and a reason
    // when that is not possible (no display, no OpenGL 3.3).
    static std::unique_ptr<SdlGlWindow> Open(const WindowOptions& options, std::string& reason);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    Vector2 DrawableSize() const;
    void SwapBuffers();

private:
    SdlGlWindow(SDL_Window* window, void* context);

    SDL_Window* window;
    void* context;
};

} // namespace Korvale::Engine
