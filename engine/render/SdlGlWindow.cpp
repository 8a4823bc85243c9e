/*
 * Opens an SDL window with an OpenGL context and owns both. Open acquires the video system, the
 * window and the context in that order; a failure at any of them gives back what was acquired
 * before it, fills in the reason and returns null. The destructor releases the three in reverse.
 */
#include "engine/render/SdlGlWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <string_view>

namespace Korvale::Engine
{

std::unique_ptr<SdlGlWindow> SdlGlWindow::Open(const WindowOptions& options, std::string& reason)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        reason = std::string("Unable to start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Without any display SDL silently falls back to rendering off screen: a window nobody sees.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // Rendering off screen is accepted when it was asked for, either by the hidden option or by
    // this variable being exactly "offscreen".
    const bool offscreenRequested = requested != nullptr && std::string_view(requested) == "offscreen";
    if (driver != nullptr && std::string_view(driver) == "offscreen" && !options.hidden &&
        !offscreenRequested)
    {
        reason =
            "There is no display to open a window on (set DISPLAY or WAYLAND_DISPLAY, or use --headless).";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas: WebGL2, which is OpenGL ES 3.0.
    constexpr int MINOR_VERSION = 0;
    constexpr int PROFILE = SDL_GL_CONTEXT_PROFILE_ES;
    constexpr const char* CONTEXT_NAME = "a WebGL2 (OpenGL ES 3.0) context";
#else
    constexpr int MINOR_VERSION = 3;
    constexpr int PROFILE = SDL_GL_CONTEXT_PROFILE_CORE;
    constexpr const char* CONTEXT_NAME = "an OpenGL 3.3 core context";
#endif
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, MINOR_VERSION);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, PROFILE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullScreen)
    {
        // This mode takes the desktop's resolution instead of switching the display, so the
        // requested width and height do not decide the size drawn at.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr)
    {
        reason = std::string("Unable to open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        // The error text is read before the cleanup, whose own SDL calls could replace it.
        reason = std::string("Unable to create ") + CONTEXT_NAME + ": " + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // This needs a current context, which SDL_GL_CreateContext has just provided. The result is
    // ignored, so a driver that refuses the interval does not keep the window from opening.
    SDL_GL_SetSwapInterval(options.verticalSync ? 1 : 0);
    return std::unique_ptr<SdlGlWindow>(new SdlGlWindow(window, context));
}

SdlGlWindow::SdlGlWindow(SDL_Window* sdlWindow, void* glContext)
    : window(sdlWindow)
    , context(glContext)
{
}

SdlGlWindow::~SdlGlWindow()
{
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size is in pixels, which on a high-DPI display can exceed the window's size: 1280 x 720 at a
// scale of 2 gives 2560 x 1440.
Vector2 SdlGlWindow::DrawableSize() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlGlWindow::SwapBuffers()
{
    SDL_GL_SwapWindow(window);
}

} // namespace Korvale::Engine
