/*
 * Turns a shown text height into one of a bounded set of pixel sizes and serves the glyph atlas
 * for that size. The base atlas is built at decoding and held apart; the others are built on
 * demand from the shared font bytes and kept in a small cache that AtlasAt trims.
 */
#include "engine/render/Font.h"

#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Engine
{
namespace
{

constexpr float STEPS_PER_OCTAVE = 8.0F;

} // namespace

Font::Font(std::shared_ptr<const std::string> fontBytes)
    : bytes(std::move(fontBytes))
{
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Decode(const std::string& fileBytes)
{
    std::shared_ptr<Font> result(new Font(std::make_shared<const std::string>(fileBytes)));
    result->base = std::make_shared<const GlyphAtlas>(result->bytes, PIXEL_SIZE);
    return result;
}

int Font::PixelSizeFor(float shownPixels)
{
    // Written as a negation so that NaN also ends up at the minimum size.
    if (!(shownPixels > static_cast<float>(MIN_PIXEL_SIZE)))
    {
        return MIN_PIXEL_SIZE;
    }
    if (shownPixels >= static_cast<float>(MAX_PIXEL_SIZE))
    {
        return MAX_PIXEL_SIZE;
    }
    // Steps are counted from the base size, so text shown at it shares the font's own atlas. The
    // slack keeps a size that is a step, give or take rounding, on that step.
    const float step = std::ceil(STEPS_PER_OCTAVE * std::log2(shownPixels / PIXEL_SIZE) - 0.01F);
    // For 50 pixels, 8 * log2(50 / 48) is about 0.47, which rounds up to step 1 and gives 48 *
    // 2^(1/8), or 52.
    const auto size = static_cast<int>(std::lround(PIXEL_SIZE * std::exp2(step / STEPS_PER_OCTAVE)));
    // Rounding and the slack can leave the step just under the shown size; the max limits that to
    // half a pixel.
    return std::clamp(std::max(size, static_cast<int>(std::ceil(shownPixels - 0.5F))), MIN_PIXEL_SIZE,
                      MAX_PIXEL_SIZE);
}

std::shared_ptr<const GlyphAtlas> Font::AtlasAt(int pixelSize) const
{
    if (pixelSize == PIXEL_SIZE)
    {
        return base;
    }
    ++uses;
    const auto found =
        std::find_if(sized.begin(), sized.end(),
                     [pixelSize](const SizedAtlas& entry) { return entry.atlas->PixelSize() == pixelSize; });
    if (found != sized.end())
    {
        found->lastUse = uses;
        return found->atlas;
    }
    const auto unused = [](const SizedAtlas& entry)
    {
        return entry.atlas.use_count() == 1;
    };
    // A use count of one means only this cache holds the atlas. The count check guarantees that an
    // oldest one is found, so erase never gets end().
    while (static_cast<std::size_t>(std::count_if(sized.begin(), sized.end(), unused)) >= UNUSED_ATLASES_KEPT)
    {
        auto oldest = sized.end();
        for (auto it = sized.begin(); it != sized.end(); ++it)
        {
            if (unused(*it) && (oldest == sized.end() || it->lastUse < oldest->lastUse))
            {
                oldest = it;
            }
        }
        sized.erase(oldest);
    }
    sized.push_back({std::make_shared<const GlyphAtlas>(bytes, pixelSize), uses});
    return sized.back().atlas;
}

} // namespace Korvale::Engine
