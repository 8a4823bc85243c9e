#pragma once

// Builds the in-game tutorial's layer of the game scene: its own canvas above the HUD with the three
// hands (left half, right half, the diamond in the middle), the ring at each fingertip and the line
// of text, and the tutorial and its text chooser on it.

#include "engine/core/Vector.h"
#include "game/scene/tutorial/TutorialController.h"
#include "game/scene/tutorial/TutorialHandController.h"
#include "game/scene/tutorial/TutorialHandTouchCircleController.h"

#include <memory>

namespace Korvale::Engine
{
class Font;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class TutorialLayerBuilder
{
public:
    static constexpr int TUTORIAL_SORTING_ORDER = 15;
    static constexpr const char* LEFT_HAND_NAME = "LeftHand";
    static constexpr const char* RIGHT_HAND_NAME = "RightHand";
    static constexpr const char* DIAMOND_HAND_NAME = "DiamondHand";
    static constexpr const char* TEXT_NAME = "TutorialText";

    // Tuning values of the scene.
    struct Settings
    {
        TutorialController::Settings tutorial;
        TutorialHandController::Settings hand;
        TutorialHandTouchCircleController::Settings circle;
        Engine::Vector2 referenceResolution{720, 720};
        float matchWidthOrHeight = 0.5F;
        // The hand's picture is square, this many units wide.
        float handSize = 150.0F;
        float circleSize = 90.0F;
        // Where the fingertips rest, as fractions of the screen from its bottom left.
        Engine::Vector2 leftFingertip{0.25F, 0.3F};
        Engine::Vector2 rightFingertip{0.75F, 0.3F};
        Engine::Vector2 diamondFingertip{0.5F, 0.5F};
        Engine::Color handColor{1, 1, 1, 1};
        Engine::Color circleColor{1, 1, 1, 0.8F};
        Engine::Color textColor{1, 1, 1, 1};
        float textFontSize = 26.0F;
        // The line's box hangs from this point of the screen, moved by the offset in canvas units.
        Engine::Vector2 textAnchor{0.5F, 1.0F};
        Engine::Vector2 textOffset{0, -200};
        Engine::Vector2 textSize{480, 130};
        // A dim panel behind the line keeps it readable over the planet and the notes.
        Engine::Color textBackgroundColor{0, 0, 0, 0.55F};
    };

    struct Parts
    {
        Planet::PlanetController* planetController = nullptr;
        Diamonds::TutorialDiamondsEmitter* tutorialDiamondsEmitter = nullptr;
        const Library::Localization::ILocalizationManager* localization = nullptr;
        // None: the line is kept but not drawn.
        std::shared_ptr<const Engine::Font> font;
        std::shared_ptr<Engine::Material> uiMaterial;
    };

    TutorialLayerBuilder() = delete;

    static TutorialController& Build(Engine::SceneObject& root, const Settings& settings, const Parts& parts);
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial
