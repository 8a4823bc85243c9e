// Checks a screenshot of the error screen: text drawn light across the middle of the screen, the
// rest a plain dark background. Prints what it found and exits with 0 when the screen shows a message.

#include "tests/app/Screenshot.h"

#include <algorithm>
#include <cstdio>

namespace
{

using Korvale::Testing::Pixel;
using Korvale::Testing::Screenshot;

int Brightness(const Screenshot& image, int x, int y)
{
    const Pixel pixel = image.At(x, y);
    return std::max({pixel.r, pixel.g, pixel.b});
}

// Pixels of the rows from `top` to `bottom` lighter than the background could be.
int LightPixels(const Screenshot& image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < image.Width(); ++x)
        {
            count += Brightness(image, x, y) > 160 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: error_screen_probe SCREENSHOT.png\n");
        return 2;
    }
    const auto image = Korvale::Testing::Screenshot::Load(argv[1]);
    if (image == nullptr)
    {
        return 1;
    }
    const int third = image->Height() / 3;
    const int middle = LightPixels(*image, third, 2 * third);
    const int edges =
        LightPixels(*image, 0, third / 2) + LightPixels(*image, image->Height() - third / 2, image->Height());
    std::printf("light pixels: %d across the middle, %d along the top and bottom\n", middle, edges);
    return middle > 500 && edges == 0 ? 0 : 1;
}
