#pragma once

// A picture of the user interface: a texture (or a render target, or plain white) stretched over
// the rectangle and tinted by the colour. A filled image shows only part of itself: the fill amount
// (0..1) of its width, of its height, or of a full turn clockwise from the top.

#include "engine/ui/Graphic.h"

#include <memory>

namespace Korvale::Engine
{

enum class ImageType
{
    Simple,
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

class Image final : public Graphic
{
public:
    void SetTexture(std::shared_ptr<const Texture> value);
    const std::shared_ptr<const Texture>& GetTexture() const { return texture; }
    ImageType Type() const { return type; }
    void SetType(ImageType value);
    FillMethod Method() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    // Horizontal fills from the left, vertical from the bottom; reversed fills from the other side
    // (radial: counter-clockwise).
    bool FillReversed() const { return fillReversed; }
    void SetFillReversed(bool value);
    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float value);

    const Texture* MainTexture() const override { return texture.get(); }

protected:
    void Populate(Mesh& target, const UiRect& rect, Color vertexColor) override;

private:
    std::shared_ptr<const Texture> texture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillReversed = false;
    float fillAmount = 1.0F;
};

} // namespace Korvale::Engine
