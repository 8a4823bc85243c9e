#pragma once

// An image the renderer samples: RGBA pixels with 8 bits a channel, rows from the bottom up. Pixels
// can be edited in place (a video frame, a generated pattern); MarkModified tells the renderer to
// upload them again. Loaded from PNG files through SDL2_image, or painted in code, which may wait
// until the pixels are first needed.

#include "engine/core/Vector.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{

enum class TextureFilter
{
    Nearest,
    Linear,
};

enum class TextureWrap
{
    Clamp,
    Repeat,
};

class Texture
{
public:
    Texture(int width, int height, Color fill = {1, 1, 1, 1});
    // A picture that `paint` paints, over `fill`, the first time anything needs its pixels (the
    // renderer uploading it, a read, an edit, a save), so a run that never draws it never paints it.
    // Painted on the thread that first needs it; `paint` may share the rows out to helper threads
    // that call SetPixel.
    Texture(int width, int height, Color fill, std::function<void(Texture&)> paint);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG (or any format SDL2_image reads); throws std::runtime_error with the reason on
    // a malformed file. Safe on the loading worker.
    static std::shared_ptr<Texture> Decode(const std::string& bytes);

    // Writes the pixels as a PNG file; false with the reason when that fails.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

    int Width() const { return width; }
    int Height() const { return height; }
    Vector2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }

    // Row-major from the bottom row up, four bytes a pixel.
    std::vector<std::uint8_t>& Pixels()
    {
        PaintIfDue();
        return pixels;
    }
    const std::vector<std::uint8_t>& Pixels() const
    {
        PaintIfDue();
        return pixels;
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Changes the size, keeping nothing of the old picture; the new one is transparent.
    void Resize(int newWidth, int newHeight);

    TextureFilter Filter() const { return filter; }
    void SetFilter(TextureFilter value);
    TextureWrap Wrap() const { return wrap; }
    void SetWrap(TextureWrap value);

    // A camera draws into it; it has no pixels of its own on this side.
    virtual bool IsRenderTarget() const { return false; }

    void MarkModified() { ++version; }
    std::uint64_t Version() const { return version; }
    // Unique for the life of the process; the renderer keys its textures by it.
    std::uint64_t Id() const { return id; }

protected:
    struct RenderTargetTag
    {
    };
    Texture(int width, int height, RenderTargetTag);

private:
    void Fill(Color fill) const;
    void PaintIfDue() const
    {
        if (painter)
        {
            Paint();
        }
    }
    void Paint() const;

    int width;
    int height;
    // Filled in by the painter when it is first needed.
    mutable std::vector<std::uint8_t> pixels;
    mutable std::function<void(Texture&)> painter;
    Color unpaintedFill;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    std::uint64_t version = 0;
    std::uint64_t id;
};

} // namespace Korvale::Engine
