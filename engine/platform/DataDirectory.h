#pragma once

// Where the game keeps the player's progress and logs.

#include <filesystem>
#include <optional>

namespace Korvale::Engine
{

// The per-application data directory of the platform (SDL_GetPrefPath for "Korvale", "Tavrine"),
// created if needed; empty when the platform cannot give one.
std::optional<std::filesystem::path> PerApplicationDataDirectory();

} // namespace Korvale::Engine

namespace Korvale::Engine
{

// The folder that holds the running executable; empty when the platform cannot tell.
std::optional<std::filesystem::path> ExecutableDirectory();

} // namespace Korvale::Engine
