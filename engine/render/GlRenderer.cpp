#include "engine/render/GlRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/scene/SceneManager.h"

#include <epoxy/gl.h>

namespace Korvale::Engine
{

GlRenderer::GlRenderer(SdlGlWindow& glWindow)
    : window(glWindow)
{
}

void GlRenderer::Render(const SceneManager& scenes)
{
    const Vector2 size = window.DrawableSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    Color background{0, 0, 0, 1};
    if (const Scene* scene = scenes.ActiveScene())
    {
        if (const Camera* camera = scene->FindComponent<Camera>())
        {
            background = camera->BackgroundColor();
        }
    }
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++frames;
}

void GlRenderer::Present()
{
    window.SwapBuffers();
}

} // namespace Korvale::Engine
