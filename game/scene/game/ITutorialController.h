#pragma once

// The in-game tutorial as the game controller drives it: a layer over the game, active only in the
// tutorial level, that holds the game in a tutorial break on a note or a diamond and suspends the
// player's own touches while it teaches.

#include "game/level/LevelSpecification.h"

#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class ITutorialController
{
public:
    virtual ~ITutorialController() = default;

    virtual void Initialize(const Level::LevelSpecification::AppearanceConfig& appearance,
                            std::shared_ptr<Engine::Material> uiMaterial, bool tutorialHandsActive) = 0;
    // The text chooser that goes with the tutorial.
    virtual void InitializeInitialTutorial() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // One tutorial frame; true when the game is to be, or stay, in a tutorial break.
    virtual bool PerformUpdate() = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsPausedOnNote() const = 0;
    virtual bool IsPausedOnLeftNote() const = 0;
    virtual bool IsPausedOnLongNote() const = 0;
    virtual bool IsPausedOnGem() const = 0;
    virtual bool IsLeftNoteMatchingSuspended() const = 0;
    virtual bool IsRightNoteMatchingSuspended() const = 0;
    virtual bool IsGemCollectingSuspended() const = 0;
    virtual bool CheckIfStillOnLastPausedLeftNote() const = 0;
    virtual bool CheckIfStillOnLastPausedRightNote() const = 0;
    virtual bool ShouldFinishPause() const = 0;
    virtual void Unpause() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game
