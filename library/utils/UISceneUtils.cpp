#include "library/utils/UISceneUtils.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Korvale::Library::Utils
{

void UISceneUtils::LayoutTiledSprite(Engine::SpriteRenderer& uiSprite, float distanceFromCamera,
                                     const Engine::Camera& camera, SceneUtils::Anchor anchor,
                                     float horizontalRatio, float verticalRatio, float margin)
{
    Engine::Transform& transform = uiSprite.Owner().GetTransform();
    SceneUtils::TransformToFill(uiSprite.Owner(), distanceFromCamera, camera, anchor, horizontalRatio,
                                verticalRatio, margin);
    const Engine::Vector3 scale = transform.LocalScale();
    uiSprite.SetSize({scale.x, scale.y});
    transform.SetLocalScale({1, 1, 1});
}

void UISceneUtils::WrapToWidth(Engine::Text& text, const std::string& label, float width)
{
    std::string wrapped;
    std::string line;
    std::size_t at = 0;
    while (at <= label.size())
    {
        const std::size_t end = std::min(label.find_first_of(" \n", at), label.size());
        const std::string word = label.substr(at, end - at);
        const std::string candidate = line.empty() ? word : line + ' ' + word;
        text.SetText(candidate);
        if (!line.empty() && text.PreferredSize().x > width)
        {
            wrapped += line + '\n';
            line = word;
        }
        else
        {
            line = candidate;
        }
        if (end < label.size() && label[end] == '\n')
        {
            wrapped += line + '\n';
            line.clear();
        }
        at = end + 1;
    }
    text.SetText(wrapped + line);
}

} // namespace Korvale::Library::Utils
