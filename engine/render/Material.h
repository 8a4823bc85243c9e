#pragma once

// A shared look: a shader, its property defaults, a render queue (lower queues draw first), and how
// it blends and uses depth. Drawables share materials; copies are made explicitly when one really
// needs its own.

#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <string>

namespace Korvale::Engine
{

enum class BlendMode
{
    // Replaces what is behind; writes depth.
    Opaque,
    // Mixes by the colour's alpha.
    Alpha,
    // Adds the colour, weighted by its alpha (glows, sparks).
    Additive,
};

enum class CullMode
{
    Off,
    Back,
    Front,
};

class Material
{
public:
    static constexpr int QUEUE_BACKGROUND = 1000;
    static constexpr int QUEUE_OPAQUE = 2000;
    // From this queue on, drawables are drawn back to front.
    static constexpr int QUEUE_FIRST_TRANSPARENT = 2501;
    static constexpr int QUEUE_TRANSPARENT = 3000;
    static constexpr int QUEUE_OVERLAY = 4000;

    // The built-in shaders: "Unlit" (colour x vertex colour x texture), "Lit" (the same lit by the
    // scene's light and ambient colour) and "Outlined" (a flat block with an outline of "_Outline"
    // object units in "_OutlineColor"; "_ObjectScale" tells it the block's size). Materials in a
    // transparent queue blend by alpha and keep depth unwritten unless told otherwise.
    Material(std::string name, std::string shaderName, int renderQueue = QUEUE_OPAQUE)
        : name(std::move(name))
        , shaderName(std::move(shaderName))
        , renderQueue(renderQueue)
        , blend(renderQueue >= QUEUE_FIRST_TRANSPARENT ? BlendMode::Alpha : BlendMode::Opaque)
        , depthWrite(renderQueue < QUEUE_FIRST_TRANSPARENT)
    {
    }

    const std::string& Name() const { return name; }
    const std::string& ShaderName() const { return shaderName; }
    int RenderQueue() const { return renderQueue; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    MaterialPropertyBlock& Properties() { return properties; }
    const MaterialPropertyBlock& Properties() const { return properties; }

    BlendMode Blend() const { return blend; }
    void SetBlend(BlendMode mode) { blend = mode; }
    bool DepthTest() const { return depthTest; }
    void SetDepthTest(bool enabled) { depthTest = enabled; }
    bool DepthWrite() const { return depthWrite; }
    void SetDepthWrite(bool enabled) { depthWrite = enabled; }
    CullMode Cull() const { return cull; }
    void SetCull(CullMode mode) { cull = mode; }

    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

private:
    std::string name;
    std::string shaderName;
    int renderQueue;
    BlendMode blend;
    bool depthTest = true;
    bool depthWrite;
    CullMode cull = CullMode::Off;
    MaterialPropertyBlock properties;
};

} // namespace Korvale::Engine
