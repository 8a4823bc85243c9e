#pragma once

// The level catalogue as the game asks it: the levels in catalogue order with their specifications,
// found by index, id, resource name or number. Every lookup fails with an invalid-operation failure
// until Initialize has finished; an index outside the catalogue is an index-out-of-range failure.
// A level whose specification cannot be used is left out: it is not listed, and the indices count
// the listed levels only.

#include "engine/core/Task.h"
#include "game/general/GameDifficulty.h"

#include <span>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Game::Level
{

class LevelInfo;
class LevelSpecification;

class ILevelRegistry
{
public:
    // A level of the catalogue left out at initialisation, with the message of what went wrong.
    struct LeftOutLevel
    {
        const LevelInfo* level;
        std::string reason;
    };

    virtual ~ILevelRegistry() = default;

    virtual bool Initialized() const = 0;
    virtual int LevelsCount() const = 0;
    virtual const LevelInfo& GetLevelInfo(int index) const = 0;
    virtual const LevelSpecification& GetLevelSpecification(int index) const = 0;
    // The first level of that pack and resource name, or none; the difficulty does not narrow it.
    virtual const LevelInfo* GetLevelInfoByResource(std::string_view resourceName, std::string_view levelPack,
                                                    General::GameDifficulty difficulty) const = 0;
    virtual const LevelInfo* GetLevelInfoById(std::string_view id) const = 0;
    virtual const LevelSpecification* GetLevelSpecificationById(std::string_view id) const = 0;
    // By the level's id; an argument-null failure without a level.
    virtual int GetLevelIndex(const LevelInfo* levelInfo) const = 0;
    // -1 when no level has the id.
    virtual int GetLevelIndex(std::string_view levelId) const = 0;
    // The first level with that number that is a legacy level exactly when isLegacy; -1 if none.
    virtual int GetLevelIndex(int levelNumber, bool isLegacy) const = 0;
    // Checks the catalogue and loads and checks every level's specification, one level per frame.
    virtual Engine::Task Initialize() = 0;
    // In catalogue order; empty before initialisation and for a registry that leaves nothing out.
    virtual std::span<const LeftOutLevel> LeftOutLevels() const { return {}; }
};

} // namespace Korvale::Tavrine::Game::Level
