#pragma once

// The background behind the planet: a solid colour, a colour gradient and two side gradients that
// slide in as each side's next note approaches and light up while the player holds that side, all in
// the active section's colours multiplied by the scene's ambient light; and the section's back
// decorations. Driven by the environment controller.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"
#include "library/utils/LinearColorChanger.h"

#include <optional>

namespace Korvale::Engine
{
class Camera;
class Drawable;
class Material;
class RenderSettings;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::Scene::Planet
{
class IGizmoController;
class PlanetController;
} // namespace Korvale::Tavrine::Game::Scene::Planet

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class StaffPulseProvider;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class BackDecorationsController;
class EnvironmentMaterials;

class BackgroundController final : public Engine::Component
{
public:
    static constexpr float MARGIN = -0.01F;
    static constexpr float SOLID_DISTANCE = 30.0F;
    static constexpr float GRADIENT_DISTANCE = 20.0F;
    static constexpr float SIDE_DISTANCE = 10.0F;

    struct Settings
    {
        // The share of a side gradient's width that slides out of view when no note is near.
        float dynoGradRatio = 0.5F;
        // Seconds a side gradient takes to light up or go back.
        float dynoGradActivationDuration = 0.25F;
    };

    // The scene's objects; all required, each layer a unit quad with a drawable.
    struct Wiring
    {
        Engine::Camera* sceneCamera = nullptr;
        Engine::SceneObject* solidQuad = nullptr;
        Engine::SceneObject* gradQuad = nullptr;
        Engine::SceneObject* rightDynoGradQuad = nullptr;
        Engine::SceneObject* leftDynoGradQuad = nullptr;
        const Engine::RenderSettings* renderSettings = nullptr;
        const Pulse::StaffPulseProvider* staffPulseProvider = nullptr;
        BackDecorationsController* decorationsController = nullptr;
        // What the level's background material names.
        const EnvironmentMaterials* materials = nullptr;
    };

    BackgroundController(Settings settings, Wiring wiring);
    ~BackgroundController() override;

    // Argument-null failures naming planetController and level.
    void Initialize(Planet::PlanetController* planetController, const Level::LevelDefinition* level);
    void PerformUpdate(bool isRunning);

    // Fits the four layers to the camera's view; the side gradients slide with the staff pulses.
    void ScaleToFill();
    // A colour as the layers show it: multiplied by the ambient light.
    Engine::Color MapColor(Engine::Color color) const;

    Engine::Color SolidColor() const { return solidColorChanger->CurrentColor(); }
    Engine::Color GradColor() const { return gradColorChanger->CurrentColor(); }
    Engine::Color SideColor(bool isLeft) const
    {
        return (isLeft ? leftDynoGradColorChanger : rightDynoGradColorChanger)->CurrentColor();
    }
    Engine::SceneObject& SideLayer(bool isLeft) const
    {
        return isLeft ? *wiring.leftDynoGradQuad : *wiring.rightDynoGradQuad;
    }
    bool IsSideActive(bool isLeft) const { return isLeft ? isLeftDynoGradActive : isRightDynoGradActive; }

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);
    void UpdateSideHighlight();
    void UpdateSide(bool isLeft);
    void PlaceSide(Engine::SceneObject& quad, bool isLeft);

    Settings settings;
    Wiring wiring;
    Planet::PlanetController* planetController = nullptr;
    const Level::LevelDefinition* level = nullptr;
    const Level::LevelSection* activeLevelSection = nullptr;
    Planet::IGizmoController* leftGizmo = nullptr;
    Planet::IGizmoController* rightGizmo = nullptr;
    std::optional<Library::Utils::LinearColorChanger> solidColorChanger;
    std::optional<Library::Utils::LinearColorChanger> gradColorChanger;
    std::optional<Library::Utils::LinearColorChanger> rightDynoGradColorChanger;
    std::optional<Library::Utils::LinearColorChanger> leftDynoGradColorChanger;
    bool isLeftDynoGradActive = false;
    bool isRightDynoGradActive = false;
    // The game outlives the scene's parts; its timeline goes when the game ends, taking the
    // subscription with it.
    General::LoadedGame* playedGame = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment
