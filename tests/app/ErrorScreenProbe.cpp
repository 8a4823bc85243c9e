// Checks a screenshot of the error screen: text drawn light across the middle of the screen, the
// rest a plain dark background. Prints what it found and exits with 0 when the screen shows a message.

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>

namespace
{

int Brightness(const SDL_Surface& image, int x, int y)
{
    const auto* bytes = static_cast<const Uint8*>(image.pixels) + y * image.pitch + x * 4;
    return std::max({bytes[0], bytes[1], bytes[2]});
}

// Pixels of the rows from `top` to `bottom` lighter than the background could be.
int LightPixels(const SDL_Surface& image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
    {
        for (int x = 0; x < image.w; ++x)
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
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr)
    {
        std::fprintf(stderr, "Unable to read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    const int third = image->h / 3;
    const int middle = LightPixels(*image, third, 2 * third);
    const int edges = LightPixels(*image, 0, third / 2) + LightPixels(*image, image->h - third / 2, image->h);
    SDL_FreeSurface(image);
    std::printf("light pixels: %d across the middle, %d along the top and bottom\n", middle, edges);
    return middle > 500 && edges == 0 ? 0 : 1;
}
