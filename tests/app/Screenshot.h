#pragma once

// A screenshot that a probe checks: the PNG at a path, read as 8-bit red, green and blue by rows
// from the top.

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <memory>

namespace Korvale::Testing
{

struct Pixel
{
    int r;
    int g;
    int b;
};

class Screenshot
{
public:
    // None, with the reason on standard error, when the file cannot be read.
    static std::unique_ptr<Screenshot> Load(const char* path)
    {
        SDL_Surface* loaded = IMG_Load(path);
        if (loaded == nullptr)
        {
            std::fprintf(stderr, "Unable to read %s: %s\n", path, IMG_GetError());
            return nullptr;
        }
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (converted == nullptr)
        {
            std::fprintf(stderr, "Unable to read the pixels of %s: %s\n", path, SDL_GetError());
            return nullptr;
        }
        return std::unique_ptr<Screenshot>(new Screenshot(converted));
    }

    ~Screenshot() { SDL_FreeSurface(surface); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    Pixel At(int x, int y) const
    {
        const auto* bytes = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {bytes[0], bytes[1], bytes[2]};
    }

private:
    explicit Screenshot(SDL_Surface* pixels)
        : surface(pixels)
    {
    }

    SDL_Surface* surface;
};

} // namespace Korvale::Testing
