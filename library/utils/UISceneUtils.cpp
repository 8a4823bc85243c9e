/*
 * Adapts the general fitting and wrapping helpers to sprites and texts.
 */
#include "library/utils/UISceneUtils.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/TextWrapper.h"

namespace Korvale::Library::Utils
{

void UISceneUtils::LayoutTiledSprite(Engine::SpriteRenderer& uiSprite, float distanceFromCamera,
                                     const Engine::Camera& camera, SceneUtils::Anchor anchor,
                                     float horizontalRatio, float verticalRatio, float margin)
{
    Engine::Transform& transform = uiSprite.Owner().GetTransform();
    SceneUtils::TransformToFill(uiSprite.Owner(), distanceFromCamera, camera, anchor, horizontalRatio,
                                verticalRatio, margin);
    // The fitted scale must be read before the reset below. Left in place, it would enlarge the
    // sprite a second time on top of its size.
    const Engine::Vector3 scale = transform.LocalScale();
    uiSprite.SetSize({scale.x, scale.y});
    transform.SetLocalScale({1, 1, 1});
}

void UISceneUtils::WrapToWidth(Engine::Text& text, const std::string& label, float width)
{
    // The temporary wrapper gives up its storage after each call, so frequent updates are better
    // served by a kept TextWrapper.
    TextWrapper().Wrap(text, label, width);
}

} // namespace Korvale::Library::Utils
