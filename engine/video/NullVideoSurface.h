#pragma once

// The headless surface: it keeps which picture was shown last and how many were, and draws nothing.

#include "engine/video/IVideoSurface.h"

namespace Korvale::Engine
{

class NullVideoSurface final : public IVideoSurface
{
public:
    int PixelWidth() const override { return 0; }
    int PixelHeight() const override { return 0; }
    void Show(std::vector<std::uint8_t>& pixels, std::int64_t frame) override;

    // −1 before the first picture.
    std::int64_t LastFrame() const { return lastFrame; }
    std::int64_t PicturesShown() const { return picturesShown; }

private:
    std::int64_t lastFrame = -1;
    std::int64_t picturesShown = 0;
};

} // namespace Korvale::Engine
