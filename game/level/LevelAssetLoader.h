#pragma once

// Reads level definitions, sections and verses, and level specifications, from their JSON assets
// under the content root (docs/level-format.md). Assets refer to each other by resource path; one
// load shares one instance per path, so a verse listed twice is the same verse twice. References are
// followed on the calling thread with synchronous loads. A malformed asset fails the whole load with
// a LevelValidationException that names the file and the field; no half-read level ever comes out.

#include <cstddef>
#include <memory>
#include <string_view>

namespace Korvale::Engine
{
class ResourceManager;
}

namespace Korvale::Tavrine::Game::Level
{

struct LevelDefinition;
class LevelSpecification;

class LevelAssetLoader
{
public:
    static constexpr const char* DEFINITION_EXTENSION = ".level.json";
    static constexpr const char* SECTION_EXTENSION = ".section.json";
    static constexpr const char* VERSE_EXTENSION = ".verse.json";
    static constexpr const char* SPECIFICATION_EXTENSION = ".specification.json";
    // Far deeper than any level asset nests (a handful of levels); a deeper file is refused unparsed.
    static constexpr std::size_t MAX_NESTING_DEPTH = 256;

    // Registers the four asset types once per resource manager, before the first load.
    static void RegisterAssetTypes(Engine::ResourceManager& resources);

    explicit LevelAssetLoader(Engine::ResourceManager& resources);

    // The level at the resource path, or none when there is no level asset at that path.
    std::shared_ptr<const LevelDefinition> LoadDefinition(std::string_view path) const;
    // The level's specification at the resource path, or none when there is none there.
    std::shared_ptr<const LevelSpecification> LoadSpecification(std::string_view path) const;

private:
    Engine::ResourceManager& resources;
};

} // namespace Korvale::Tavrine::Game::Level
