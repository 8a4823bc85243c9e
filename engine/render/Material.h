#pragma once

// A shared look: a shader, its property defaults and a render queue (lower queues draw first).
// Drawables share materials; copies are made explicitly when one really needs its own.

#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <string>

namespace Korvale::Engine
{

class Material
{
public:
    static constexpr int QUEUE_OPAQUE = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;

    Material(std::string name, std::string shaderName, int renderQueue = QUEUE_OPAQUE)
        : name(std::move(name))
        , shaderName(std::move(shaderName))
        , renderQueue(renderQueue)
    {
    }

    const std::string& Name() const { return name; }
    const std::string& ShaderName() const { return shaderName; }
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    MaterialPropertyBlock& Properties() { return properties; }
    const MaterialPropertyBlock& Properties() const { return properties; }

    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

private:
    std::string name;
    std::string shaderName;
    int renderQueue;
    MaterialPropertyBlock properties;
};

} // namespace Korvale::Engine
