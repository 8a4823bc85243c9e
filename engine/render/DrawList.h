#pragma once

// The frame's draw list, shared by every renderer: it walks the open scenes once per frame, advances
// the effects, asks each shown drawable for its geometry, and sorts the result per camera into
// drawing order (render queue, then sorting order, then near to far for opaque and far to near for
// transparent items, then order of discovery). Canvases add their graphics after their camera's
// world, or over the screen after every camera. Its arrays keep their storage from frame to frame,
// so rebuilding allocates nothing once the scene is warm; the walk tells components apart by their
// kind and takes each object's world matrix from its transform, which keeps it until it moves.

#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Drawable.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvale::Engine
{

class DrawGroup;
class Material;
class Scene;
class SceneManager;
class SceneObject;

struct CameraPass
{
    const Camera* camera = nullptr;
    RenderTexture* target = nullptr;
    Vector2 pixelSize;
    Matrix4x4 view;
    Matrix4x4 projection;
    ViewInfo viewInfo;
    Color background;
    CameraClear clear = CameraClear::SolidColor;
    // The pass's items in drawing order: the world first, then its canvases.
    std::size_t firstItem = 0;
    std::size_t itemCount = 0;
};

class DrawList
{
public:
    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Rebuilds the list from the persistent scene and the open scene, advancing their effects by the
    // frame time first; the screen is `screenSize` pixels.
    void Build(const SceneManager& scenes, Vector2 screenSize);
    // Only advances the effects, as Build does, and leaves the list empty: for a frame whose list
    // nobody reads.
    void AdvanceEffects(const SceneManager& scenes);
    // Rebuilds the list as Build does without advancing the effects again: for a reader that comes
    // after AdvanceEffects.
    void Collect(const SceneManager& scenes, Vector2 screenSize);

    // A renderer that puts the frame on a screen says so, and texts then draw their glyphs at the
    // size they are shown at; the headless renderer leaves it off and rasterises nothing new.
    void SetShowsPixels(bool value) { showsPixels = value; }

    std::span<const CameraPass> Passes() const { return passes; }
    std::span<const DrawItem> Items(const CameraPass& pass) const;
    // Graphics over the screen, in pixels, drawn after every pass.
    std::span<const DrawItem> OverlayItems() const { return overlayItems; }
    Vector2 ScreenSize() const { return screenSize; }

    Color AmbientColor() const { return ambient; }
    bool HasLight() const { return hasLight; }
    // The way the light travels, in world space.
    Vector3 LightDirection() const { return lightDirection; }
    // Colour times intensity.
    Color LightColor() const { return lightColor; }

private:
    // Drawables a frame holds before the arrays first grow: more than the game's scenes show at once
    // (the spectrum ring alone can show 320 parts), so even their first frames of play allocate
    // nothing.
    static constexpr std::size_t INITIAL_CAPACITY = 2048;

    struct WorldEntry
    {
        Drawable* drawable;
        // The transform's own matrix, read when the items are made: drawables move no objects.
        const Matrix4x4* world;
        const Mesh* mesh;
    };
    struct GroupEntry
    {
        DrawGroup* group;
        unsigned sequence;
    };
    struct CameraEntry
    {
        const Camera* camera;
        unsigned sequence;
    };

    void Gather(const SceneManager& scenes);
    void Simulate(const SceneManager& scenes);
    void Arrange(Vector2 screen);
    void ClearPasses();
    void Walk(SceneObject& object);
    void CollectScene(const Scene& scene);
    // What Walk finds that has effects, into `world` without world matrices.
    void WalkEffects(SceneObject& object);
    void WalkEffects(const Scene& scene);
    void BuildPass(const CameraEntry& entry);
    const Material& DefaultMaterial(DefaultLook look) const;

    std::vector<WorldEntry> world;
    std::vector<CameraEntry> cameras;
    std::vector<GroupEntry> groups;
    std::vector<CameraPass> passes;
    std::vector<DrawItem> items;
    std::vector<DrawItem> overlayItems;
    std::unique_ptr<Material> litMaterial;
    std::unique_ptr<Material> transparentMaterial;
    std::unique_ptr<Material> uiMaterial;
    Vector2 screenSize;
    Color ambient;
    bool hasLight = false;
    bool hasAmbient = false;
    Vector3 lightDirection{0, 0, 1};
    Color lightColor{0, 0, 0, 1};
    unsigned sequence = 0;
    bool showsPixels = false;
};

} // namespace Korvale::Engine
