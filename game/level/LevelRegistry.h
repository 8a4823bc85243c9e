#pragma once

// The application's level catalogue service: the shipped levels in play order and, once Initialize
// has run, each level's specification, loaded and checked one level per frame at start-up. A level
// whose specification is missing or broken is left out, so that one bad asset costs the player that
// level only.

#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class ResourceManager;
}

namespace Korvale::Tavrine::Game::Level
{

class LevelRegistry final : public ILevelRegistry
{
public:
    // The shipped catalogue.
    explicit LevelRegistry(Engine::ResourceManager& resources);
    // Another catalogue, in play order.
    LevelRegistry(Engine::ResourceManager& resources, std::vector<LevelInfo> levels);

    bool Initialized() const override { return initialized; }
    // The listed levels: none before initialisation.
    int LevelsCount() const override { return static_cast<int>(levels.size()); }
    const LevelInfo& GetLevelInfo(int index) const override;
    const LevelSpecification& GetLevelSpecification(int index) const override;
    const LevelInfo* GetLevelInfoByResource(std::string_view resourceName, std::string_view levelPack,
                                            General::GameDifficulty difficulty) const override;
    const LevelInfo* GetLevelInfoById(std::string_view id) const override;
    const LevelSpecification* GetLevelSpecificationById(std::string_view id) const override;
    int GetLevelIndex(const LevelInfo* levelInfo) const override;
    int GetLevelIndex(std::string_view levelId) const override;
    int GetLevelIndex(int levelNumber, bool isLegacy) const override;
    // Fails, and leaves the registry uninitialised with no specification, on duplicate ids or
    // resource names, or requirements that fall from one listed level to the next. A level whose
    // specification is missing, unreadable or fails its checks, or a tutorial that requires
    // anything, is left out.
    Engine::Task Initialize() override;
    std::span<const LeftOutLevel> LeftOutLevels() const override { return leftOutLevels; }

private:
    void RequireInitialized() const;
    // -1 when no level has the id; an argument failure naming paramName for an empty one.
    int FindIndex(std::string_view id, const char* paramName) const;
    void ValidateLevels() const;
    static void ValidateSpecification(const LevelInfo& level, const LevelSpecification& specification);
    static void
    ValidateRequirementsOrder(const std::vector<std::shared_ptr<const LevelSpecification>>& specifications);

    Engine::ResourceManager& resources;
    // Never changes after construction: callers keep pointers to its entries.
    const std::vector<LevelInfo> catalogue;
    // The listed levels of the catalogue and their specifications, set once by Initialize.
    std::vector<const LevelInfo*> levels;
    std::vector<std::shared_ptr<const LevelSpecification>> levelSpecifications;
    std::vector<LeftOutLevel> leftOutLevels;
    bool initialized = false;
};

} // namespace Korvale::Tavrine::Game::Level
