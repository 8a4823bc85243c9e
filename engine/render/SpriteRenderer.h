#pragma once

// A flat picture in the world: a texture shown on the object's XY plane, centred on the object,
// tinted by a colour, ordered by its sorting order. Its natural size is the texture's size divided
// by its pixels per unit (1 x 1 without a texture). In tiled mode it covers the size it is given
// and repeats the picture at its natural size instead of stretching it.

#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace Korvale::Engine
{

enum class SpriteDrawMode
{
    Simple,
    Tiled,
};

class SpriteRenderer final : public Drawable
{
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0F;

    void SetSprite(std::shared_ptr<const Texture> texture, float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
    const std::shared_ptr<const Texture>& Sprite() const { return sprite; }
    // The picture's own size in world units.
    Vector2 SpriteSize() const;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }

    SpriteDrawMode DrawMode() const { return drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode = mode; }
    // The drawn size: the natural size in simple mode, the covered area in tiled mode.
    Vector2 Size() const { return drawMode == SpriteDrawMode::Tiled ? size : SpriteSize(); }
    // Sets the area tiled mode covers.
    void SetSize(Vector2 value) { size = value; }

    const Mesh* PrepareMesh(const ViewInfo& view) override;
    const Texture* MainTexture() const override { return sprite.get(); }
    DefaultLook Look() const override { return DefaultLook::Transparent; }

private:
    void Rebuild();

    std::shared_ptr<const Texture> sprite;
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Color color{1, 1, 1, 1};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};
    Mesh mesh;
    bool built = false;
    Vector2 builtSize;
    Vector2 builtTile;
    Color builtColor;
    SpriteDrawMode builtMode = SpriteDrawMode::Simple;
};

} // namespace Korvale::Engine
