#pragma once

// A gizmo's torch: a long beam from the planet's centre out through its gizmo, exactly as wide as the
// zone in which that side's notes can be matched, in the side's torch colour, flashing towards its
// match colour with each match. Hidden until its gizmo shows it as the gizmo rises.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/LinearFloatChanger.h"

#include <memory>

namespace Korvale::Engine
{
class Mesh;
class MeshRenderer;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class MatchPulseProvider;
}

namespace Korvale::Tavrine::Game::Scene::Gizmo
{

class GizmoController;

class TorchController final : public Engine::Component
{
public:
    // The beam's length in planet radii: far beyond any screen's edge.
    static constexpr float LENGTH_IN_RADII = 100.0F;

    struct Settings
    {
        // Seconds the beam takes to open to a new width.
        float angleChangeDuration = 0.5F;
        // How far behind the planet's plane the beam lies, so that the planet covers its root.
        float depth = 0.5F;
        // Planet radii from the centre at which the beam has faded out, so that it lights the notes'
        // way to the gizmo and leaves the screen's corners to the HUD.
        float reachInRadii = 2.2F;
    };

    explicit TorchController(Settings settings);
    ~TorchController() override;

    // A wedge with its tip at the origin whose sides, scaled by the beam's width at its far end and
    // its length, span the same angle at every distance: (-y / 2, y) to (y / 2, y). It is opaque at the
    // tip and fades out at `reach` (a share of the length), beyond which nothing is drawn.
    static std::shared_ptr<Engine::Mesh> CreateBeamMesh(float reach);

    // Argument-null failure naming gizmoController. Hidden at first; the object's drawable is required.
    void Initialize(GizmoController* gizmoController);
    // The beam's half-angle in degrees moves to `devAngleDeg` over the angle change duration.
    void UpdateDevAngle(float devAngleDeg);
    // Each frame from the gizmo; nothing while hidden.
    void PerformUpdate();
    void PlaceInScene();
    void Show();

    float AngleChangeDuration() const { return settings.angleChangeDuration; }
    bool IsShown() const;
    float HalfAngleDeg() const { return angleChanger.CurrentValue(); }
    float TorchLength() const { return torcheLength; }
    Engine::Color CurrentColor() const;

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);
    float RelativeMatchPulse() const;
    void WriteColor();

    Settings settings;
    GizmoController* parentGizmo = nullptr;
    Planet::PlanetController* planetController = nullptr;
    const Pulse::MatchPulseProvider* matchPulseProvider = nullptr;
    const General::LoadedGame* playedGame = nullptr;
    Level::LevelProgressDescription* timeline = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
    Engine::MeshRenderer* rendererComponent = nullptr;
    const Level::LevelSection* activeLevelSection = nullptr;
    Library::Utils::LinearFloatChanger angleChanger;
    Library::Utils::LinearColorChanger colorChanger;
    float torcheLength = 0.0F;
    Engine::Color defaultColor;
    Engine::Color matchColor;
};

} // namespace Korvale::Tavrine::Game::Scene::Gizmo
