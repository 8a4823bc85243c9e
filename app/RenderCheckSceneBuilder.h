#pragma once

// "RenderCheckScene": every feature of the renderer and the user interface at once, each in a colour
// of its own at a known place, so one screenshot shows whether each is drawn: meshes sharing a lit
// material (one with its colour overridden), a sprite, a trail, a particle stream and a single
// emitted particle, a filled image, an image showing a render target, a button with a label and a
// title text. Clicking the button empties or fills the image. Its controller steps the scene.

#include "engine/core/Vector.h"

#include <array>

namespace Korvale::Engine
{
class Scene;
}

namespace Korvale::Tavrine::App
{

class RenderCheckSceneBuilder
{
public:
    static constexpr const char* SCENE_NAME = "RenderCheckScene";
    static constexpr const char* FONT_PATH = "fonts/DejaVuSans";
    // The size the layout is made for; the screenshot check runs at it.
    static constexpr float SCREEN_WIDTH = 1280.0F;
    static constexpr float SCREEN_HEIGHT = 720.0F;

    // A place in the screenshot (pixels from the bottom left at the layout's size) where a feature's
    // colour must show, or a rectangle in which some pixels must show it (text).
    struct Probe
    {
        const char* feature;
        float x;
        float y;
        Engine::Color expected;
        // Zero for a point; otherwise the rectangle's size around (x, y).
        float width = 0.0F;
        float height = 0.0F;
    };

    static constexpr Engine::Color BACKGROUND{0.05F, 0.06F, 0.12F, 1.0F};
    static constexpr Engine::Color SHARED_MESH{0.0F, 0.6F, 0.2F, 1.0F};
    static constexpr Engine::Color OVERRIDDEN_MESH{1.0F, 0.1F, 0.1F, 1.0F};
    static constexpr Engine::Color SPRITE{0.6F, 0.2F, 0.9F, 1.0F};
    static constexpr Engine::Color TRAIL{1.0F, 0.9F, 0.0F, 1.0F};
    static constexpr Engine::Color PARTICLES{0.0F, 0.9F, 0.9F, 1.0F};
    static constexpr Engine::Color SINGLE_PARTICLE{1.0F, 0.0F, 0.8F, 1.0F};
    static constexpr Engine::Color FILLED_IMAGE{1.0F, 0.5F, 0.0F, 1.0F};
    static constexpr Engine::Color RENDER_TARGET{0.5F, 0.0F, 0.5F, 1.0F};
    static constexpr Engine::Color BUTTON{0.2F, 0.4F, 1.0F, 1.0F};
    static constexpr Engine::Color TEXT{1.0F, 1.0F, 1.0F, 1.0F};

    // World places on the plane 10 units in front of the camera, and where they land on screen.
    static constexpr float PLANE_DISTANCE = 10.0F;
    static constexpr float FIELD_OF_VIEW = 60.0F;
    // PLANE_DISTANCE x tan(FIELD_OF_VIEW / 2).
    static constexpr float HALF_VIEW_HEIGHT = 5.7735027F;
    static constexpr float ScreenX(float worldX)
    {
        return SCREEN_WIDTH * (0.5F + worldX / (2.0F * HALF_VIEW_HEIGHT * SCREEN_WIDTH / SCREEN_HEIGHT));
    }
    static constexpr float ScreenY(float worldY)
    {
        return SCREEN_HEIGHT * (0.5F + worldY / (2.0F * HALF_VIEW_HEIGHT));
    }

    static constexpr Engine::Vector2 SHARED_MESH_AT{-7.0F, 2.5F};
    static constexpr Engine::Vector2 OVERRIDDEN_MESH_AT{-4.0F, 2.5F};
    static constexpr Engine::Vector2 SPRITE_AT{-7.0F, -1.5F};
    static constexpr Engine::Vector2 TRAIL_AT{0.0F, 2.5F};
    static constexpr float TRAIL_SWING = 1.5F;
    static constexpr Engine::Vector2 PARTICLES_AT{4.0F, 2.5F};
    static constexpr Engine::Vector2 SINGLE_PARTICLE_AT{7.0F, 2.5F};

    // A large glyph with straight sides ("I") centred here, in pixels from the bottom left: its
    // sides must go from background to ink within a pixel or two, as text drawn at the size it is
    // shown does.
    static constexpr Engine::Vector2 LARGE_GLYPH_AT{1050.0F, 320.0F};
    static constexpr float LARGE_GLYPH_SIZE = 240.0F;

    static const std::array<Probe, 12>& Probes();

    static void Build(Engine::Scene& scene);
};

} // namespace Korvale::Tavrine::App
