/*
 * Asks SDL for the data folder and the executable's folder and returns each as a path, or as an
 * empty result when SDL gives null.
 */
#include "engine/platform/DataDirectory.h"

#include <SDL.h>

namespace Korvale::Engine
{

std::optional<std::filesystem::path> PerApplicationDataDirectory()
{
    char* path = SDL_GetPrefPath("Korvale", "Tavrine");
    if (path == nullptr)
    {
        return std::nullopt;
    }
    std::filesystem::path result(path);
    // The path holds its own copy, so SDL's string is released.
    SDL_free(path);
    return result;
}

} // namespace Korvale::Engine

namespace Korvale::Engine
{

std::optional<std::filesystem::path> ExecutableDirectory()
{
    char* path = SDL_GetBasePath();
    if (path == nullptr)
    {
        return std::nullopt;
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

} // namespace Korvale::Engine
