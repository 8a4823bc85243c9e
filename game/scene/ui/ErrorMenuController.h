#pragma once

// The screen shown when the game failed: restart or return to the menu, and a loading look while
// the next scene loads. It can always be set up, even when the failure came before any level was
// known: it then wears a default appearance of its own.

#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
class SceneObject;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class ErrorMenuController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        Engine::SceneObject* loadingPanel = nullptr;
        Engine::SceneObject* normalPanel = nullptr;
        Library::Scene::UI::ImageButtonController* restartButton = nullptr;
        Library::Scene::UI::ImageButtonController* returnToMenuButton = nullptr;
        Engine::Text* errorText = nullptr;
        Engine::Text* loadingText = nullptr;
        // Worn when the level's own appearance cannot be had.
        Level::LevelSpecification::AppearanceConfig defaultAppearance;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit ErrorMenuController(Wiring wiring);

    // Argument-null failures naming `appearanceConfig` or `uiMaterial`.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                    std::shared_ptr<Engine::Material> uiMaterial);
    // What the game does on a failure: the appearance of the level being played, made from the
    // reference material, or the default appearance when no level, registry or specification can be
    // had (a failure before the level was resolved). Never fails for want of a level; without a
    // reference material the panels keep the plain interface look.
    void InitializeForCurrentLevel(const Level::ILevelRegistry* levelRegistry,
                                   const Engine::Material* referenceUiMaterial);
    void SwitchToLoading();

    bool UsesDefaultAppearance() const { return usesDefaultAppearance; }

    Library::Utils::Event<>& RestartClicked() { return restartClicked; }
    Library::Utils::Event<>& ReturnToMenuClicked() { return returnToMenuClicked; }

    const Wiring& Parts() const { return wiring; }

private:
    void ApplyAppearance(const Level::LevelSpecification::AppearanceConfig& appearanceConfig,
                         const std::shared_ptr<Engine::Material>& uiMaterial);

    Wiring wiring;
    Engine::Image* normalPanelImage = nullptr;
    Engine::Image* loadingPanelImage = nullptr;
    bool usesDefaultAppearance = false;
    Library::Utils::Event<> restartClicked;
    Library::Utils::Event<> returnToMenuClicked;
};

} // namespace Korvale::Tavrine::Game::Scene::UI
