/*
 * Resolves the queue a drawable sorts in: its own override wins, then its material's, then its
 * default look's.
 */
#include "engine/render/Drawable.h"

namespace Korvale::Engine
{

int Drawable::EffectiveRenderQueue() const
{
    if (renderQueue != USE_MATERIAL_QUEUE)
    {
        return renderQueue;
    }
    if (material)
    {
        return material->RenderQueue();
    }
    return Look() == DefaultLook::Lit ? Material::QUEUE_OPAQUE : Material::QUEUE_TRANSPARENT;
}

} // namespace Korvale::Engine
