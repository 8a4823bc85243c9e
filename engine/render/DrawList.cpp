/*
 * Turns the open scenes into sorted draw items, one range per camera plus the overlay. Gathering
 * walks the scenes for cameras, groups, light, ambient colour and drawables; simulation then
 * advances the effects, and arranging builds the passes from what was gathered. One sequence
 * counter runs through the walk and the item building, so ties fall in order of discovery. The
 * passes index into one shared item array, which the next rebuild clears.
 */
#include "engine/render/DrawList.h"

#include "engine/core/FrameClock.h"
#include "engine/render/DrawGroup.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace Korvale::Engine
{
namespace
{

// World items each have their own sequence number, so no two compare equal and the unstable
// std::sort still gives the same order every time.
bool DrawsBefore(const DrawItem& a, const DrawItem& b)
{
    if (a.queue != b.queue)
    {
        return a.queue < b.queue;
    }
    if (a.sortingOrder != b.sortingOrder)
    {
        return a.sortingOrder < b.sortingOrder;
    }
    if (a.depth != b.depth)
    {
        // Of two items at depths 5 and 9, the one at 9 draws first in a transparent queue, so the
        // nearer blends over it, and last in an opaque one.
        return a.queue >= Material::QUEUE_FIRST_TRANSPARENT ? a.depth > b.depth : a.depth < b.depth;
    }
    return a.sequence < b.sequence;
}

} // namespace

DrawList::DrawList()
    : litMaterial(std::make_unique<Material>("Default-Lit", "Lit"))
    , transparentMaterial(
          std::make_unique<Material>("Default-Transparent", "Unlit", Material::QUEUE_TRANSPARENT))
    , uiMaterial(std::make_unique<Material>("Default-UI", "Unlit", Material::QUEUE_TRANSPARENT))
{
    // Without a depth test the graphics cannot be hidden by depth the world has left behind; their
    // order alone decides what is on top.
    uiMaterial->SetDepthTest(false);
    world.reserve(INITIAL_CAPACITY);
    items.reserve(INITIAL_CAPACITY);
    overlayItems.reserve(INITIAL_CAPACITY);
}

DrawList::~DrawList() = default;

const Material& DrawList::DefaultMaterial(DefaultLook look) const
{
    return look == DefaultLook::Lit ? *litMaterial : *transparentMaterial;
}

// The span looks into the shared array, so it holds only until the list is next rebuilt or
// cleared.
std::span<const DrawItem> DrawList::Items(const CameraPass& pass) const
{
    return std::span<const DrawItem>(items).subspan(pass.firstItem, pass.itemCount);
}

// Effects advance before arranging, because arranging asks the drawables for their meshes.
void DrawList::Build(const SceneManager& scenes, Vector2 screen)
{
    Gather(scenes);
    Simulate(scenes);
    Arrange(screen);
}

void DrawList::AdvanceEffects(const SceneManager& scenes)
{
    // Only the drawables with effects, in the order a full gathering finds them, and no world matrix.
    world.clear();
    WalkEffects(scenes.PersistentScene());
    if (const Scene* active = scenes.ActiveScene())
    {
        WalkEffects(*active);
    }
    Simulate(scenes);
    ClearPasses();
}

// Gathers afresh because AdvanceEffects leaves entries without world matrices, which BuildPass
// would dereference.
void DrawList::Collect(const SceneManager& scenes, Vector2 screen)
{
    Gather(scenes);
    Arrange(screen);
}

void DrawList::ClearPasses()
{
    passes.clear();
    items.clear();
    overlayItems.clear();
}

void DrawList::Gather(const SceneManager& scenes)
{
    world.clear();
    cameras.clear();
    groups.clear();
    // Light and ambient are taken from the first one found. These flags must be reset here, or the
    // previous frame's finds would block this frame's.
    hasLight = false;
    hasAmbient = false;
    ambient = RenderSettings::DEFAULT_AMBIENT;
    lightDirection = {0, 0, 1};
    lightColor = {0, 0, 0, 1};
    sequence = 0;

    // Walked first, so the persistent scene's light and settings win over the active scene's, and
    // its objects get the lower sequence numbers.
    CollectScene(scenes.PersistentScene());
    const Scene* active = scenes.ActiveScene();
    if (active != nullptr)
    {
        CollectScene(*active);
    }
}

void DrawList::Simulate(const SceneManager& scenes)
{
    // Both scenes' effects advance by the persistent scene's clock.
    const float deltaTime = scenes.PersistentScene().Context().clock.DeltaTime();
    for (const WorldEntry& entry : world)
    {
        if (entry.drawable->HasEffects())
        {
            entry.drawable->Simulate(deltaTime);
        }
    }
}

void DrawList::Arrange(Vector2 screen)
{
    screenSize = screen;
    ClearPasses();
    std::sort(cameras.begin(), cameras.end(),
              [](const CameraEntry& a, const CameraEntry& b)
              {
                  if (a.camera->Depth() != b.camera->Depth())
                  {
                      return a.camera->Depth() < b.camera->Depth();
                  }
                  // std::sort is not stable, so cameras of equal depth need the sequence to stay
                  // in scene order.
                  return a.sequence < b.sequence;
              });
    std::sort(groups.begin(), groups.end(),
              [](const GroupEntry& a, const GroupEntry& b)
              {
                  if (a.group->GroupSortingOrder() != b.group->GroupSortingOrder())
                  {
                      return a.group->GroupSortingOrder() < b.group->GroupSortingOrder();
                  }
                  return a.sequence < b.sequence;
              });
    for (const CameraEntry& entry : cameras)
    {
        BuildPass(entry);
    }

    DrawGroupContext overlay{overlayItems, *uiMaterial, sequence, showsPixels};
    for (const GroupEntry& entry : groups)
    {
        // Groups with a camera were collected in that camera's pass. If their camera was not
        // gathered, for instance because it is disabled, they are drawn nowhere.
        if (entry.group->RenderCamera() == nullptr)
        {
            entry.group->CollectDrawItems(overlay);
        }
    }
}

void DrawList::CollectScene(const Scene& scene)
{
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
    {
        Walk(scene.Root(i));
    }
}

void DrawList::WalkEffects(const Scene& scene)
{
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
    {
        WalkEffects(scene.Root(i));
    }
}

void DrawList::WalkEffects(SceneObject& object)
{
    // The effect count prunes whole branches early. The other conditions mirror Walk's, so both
    // paths simulate the same drawables in the same order; a change to one belongs in the other.
    if (object.EffectsInSubtree() == 0 || !object.IsActiveSelf() || object.IsDestroyed() ||
        object.FirstOfKind(ComponentKind::DrawGroup))
    {
        return;
    }
    if (auto* drawable = static_cast<Drawable*>(object.FirstOfKind(ComponentKind::Drawable));
        drawable != nullptr && drawable->IsEnabled() && drawable->HasEffects())
    {
        world.push_back({drawable, nullptr, nullptr});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        WalkEffects(object.Child(i));
    }
}

void DrawList::Walk(SceneObject& object)
{
    // Returning here also drops the children, so testing the object's own active flag is enough:
    // an inactive ancestor was never passed.
    if (!object.IsActiveSelf() || object.IsDestroyed())
    {
        return;
    }
    if (auto* group = static_cast<DrawGroup*>(object.FirstOfKind(ComponentKind::DrawGroup)))
    {
        groups.push_back({group, sequence++});
        // The group owns its subtree: a camera, light or drawable on this object or below it is
        // not gathered.
        return;
    }
    if (const auto* camera = static_cast<const Camera*>(object.FirstOfKind(ComponentKind::Camera));
        camera != nullptr && camera->IsEnabled())
    {
        cameras.push_back({camera, sequence++});
    }
    if (const auto* light = static_cast<const Light*>(object.FirstOfKind(ComponentKind::Light));
        light != nullptr && light->IsEnabled() && !hasLight)
    {
        hasLight = true;
        lightDirection = object.GetTransform().Forward().Normalized();
        const Color c = light->LightColor();
        const float intensity = light->Intensity();
        // The intensity is multiplied in without clamping, so components may exceed 1; alpha stays
        // 1.
        lightColor = {c.r * intensity, c.g * intensity, c.b * intensity, 1.0F};
    }
    if (const auto* settings =
            static_cast<const RenderSettings*>(object.FirstOfKind(ComponentKind::RenderSettings));
        settings != nullptr && !hasAmbient)
    {
        hasAmbient = true;
        ambient = settings->AmbientColor();
    }
    if (auto* drawable = static_cast<Drawable*>(object.FirstOfKind(ComponentKind::Drawable));
        drawable != nullptr && drawable->IsEnabled())
    {
        // The null mesh marks geometry not prepared yet; BuildPass fills it in.
        world.push_back({drawable, &object.GetTransform().LocalToWorldMatrix(), nullptr});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        Walk(object.Child(i));
    }
}

void DrawList::BuildPass(const CameraEntry& entry)
{
    const Camera& camera = *entry.camera;
    const Transform& transform = camera.Owner().GetTransform();
    CameraPass pass;
    pass.camera = &camera;
    pass.target = camera.TargetTexture();
    pass.pixelSize = pass.target != nullptr ? pass.target->Size() : screenSize;
    pass.view = camera.ViewMatrix();
    const float aspect = pass.pixelSize.y > 0.0F ? pass.pixelSize.x / pass.pixelSize.y : 1.0F;
    pass.projection =
        Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClip(), camera.FarClip());
    pass.viewInfo = {transform.Position(), transform.Right(), transform.Up(), transform.Forward()};
    pass.background = camera.BackgroundColor();
    pass.clear = camera.ClearFlags();
    // An index rather than a pointer, since the array may move as it grows.
    pass.firstItem = items.size();

    for (WorldEntry& drawn : world)
    {
        Drawable& drawable = *drawn.drawable;
        const Mesh* mesh = drawn.mesh;
        // A mesh prepared for one camera is reused by the next, except for drawables that face the
        // camera and need new geometry per view. A drawable that returned none is asked again in
        // each pass.
        if (mesh == nullptr || drawable.FacesCamera())
        {
            mesh = drawable.PrepareMesh(pass.viewInfo);
            drawn.mesh = mesh;
        }
        if (mesh == nullptr || mesh->Indices().empty() || mesh->Vertices().empty())
        {
            continue;
        }
        DrawItem item;
        item.mesh = mesh;
        item.material =
            drawable.GetMaterial() ? drawable.GetMaterial().get() : &DefaultMaterial(drawable.Look());
        item.overrides = drawable.Overrides().IsEmpty() ? nullptr : &drawable.Overrides();
        item.mainTexture = drawable.MainTexture();
        // Vertices already in world space keep the item's default model matrix; applying the
        // object's would move them twice.
        if (!drawable.HasWorldSpaceVertices())
        {
            item.model = *drawn.world;
        }
        item.queue = drawable.EffectiveRenderQueue();
        item.sortingOrder = drawable.SortingOrder();
        // Elements 12 to 14 hold the translation, so depth is measured to the object's origin, not
        // to its nearest vertex, even when the vertices are in world space.
        const Vector3 position{drawn.world->m[12], drawn.world->m[13], drawn.world->m[14]};
        item.depth = Vector3::Dot(position - pass.viewInfo.position, pass.viewInfo.forward);
        item.sequence = sequence++;
        item.drawable = &drawable;
        items.push_back(item);
    }
    // Sorts this pass's range alone, before the groups append theirs: earlier passes stay in place
    // and the canvases keep their own order after the world.
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(pass.firstItem), items.end(), DrawsBefore);

    DrawGroupContext context{items, *uiMaterial, sequence, showsPixels};
    for (const GroupEntry& group : groups)
    {
        if (group.group->RenderCamera() == &camera)
        {
            group.group->CollectDrawItems(context);
        }
    }
    // Counted after the groups have appended, so the pass's range includes their graphics.
    pass.itemCount = items.size() - pass.firstItem;
    passes.push_back(pass);
}

} // namespace Korvale::Engine
