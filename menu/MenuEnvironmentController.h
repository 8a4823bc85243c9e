#pragma once

// The scene behind the menu's screens: a solid background, a colour gradient in front of it and a
// stream of note bars thrown in from the four edges of the view, which tumble through the physics
// world, pulse in size with the menu music and fade with depth. The colours are the selected
// level's and blend from one level to the next while the player browses; the notes fade in when the
// menu opens and out when a level starts (the menu waits for that fade before it loads the game).
// The menu controller steps it once per frame; the bars come from the pool on the same object.

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"
#include "library/utils/LinearFloatChanger.h"
#include "library/utils/SceneUtils.h"

#include <array>
#include <random>
#include <span>
#include <vector>

namespace Korvale::Engine
{
class Camera;
class Drawable;
class IFrameClock;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelSpecification;
}

namespace Korvale::Tavrine::Menu::Audio
{
class IMenuAudioManager;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;
class MenuNoteBarController;
class MenuNoteBarsReservoir;

class MenuEnvironmentController final : public Engine::Component
{
public:
    // Seconds an edge's time since its last bar stops growing at, while the pool has nothing to give.
    static constexpr float MAX_TIME_SINCE_RELEASE = 5000.0F;
    static constexpr float NOTE_BAR_BASE_POS_SCALE_COEF = 1.5F;
    static constexpr float MARGIN = -0.01F;
    static constexpr float BACK_CAM_DISTANCE = 250.0F;
    static constexpr float GRAD_CAM_DISTANCE = 200.0F;

    enum class Side
    {
        Left = 0,
        Top = 1,
        Right = 2,
        Bottom = 3,
    };
    static constexpr std::size_t SIDES_COUNT = 4;

    struct Settings
    {
        Library::Utils::SceneUtils::Anchor gradientAnchor = Library::Utils::SceneUtils::Anchor::Bottom;
        // The share of the view's width and height the gradient covers.
        float horizontalGradientRatio = 1.0F;
        float verticalGradientRatio = 0.6F;
        // Seconds a bar flies before it goes back to the pool.
        float noteBarLifetime = 8.0F;
        // Seconds between two bars from each edge; 0.001 or less switches the edge off.
        float leftBarReleasePeriod = 1.0F;
        float rightBarReleasePeriod = 1.0F;
        float topBarReleasePeriod = 1.0F;
        float bottomBarReleasePeriod = 1.0F;
        // Distance in front of the camera of the plane the bars start from.
        float noteBaseCamDistance = 60.0F;
        // The impulse a bar is thrown with, along its own up direction.
        float noteThrowForce = 20.0F;
        // Degrees a bar's throw may turn away from straight into the view, within the view's plane,
        // and away from or towards the camera.
        float maxNoteSideDevAngle = 30.0F;
        float maxNoteBackDevAngle = 30.0F;
        float maxNoteFrontDevAngle = 10.0F;
        Engine::AnimationCurve notesAppearanceCurve = Engine::AnimationCurve::Linear();
        Engine::AnimationCurve notesDisappearanceCurve = Engine::AnimationCurve::Linear();
        // Seconds the notes take to fade in when the menu opens, and out when a level starts; the
        // second above 0.001.
        float notesAppearanceDuration = 1.0F;
        float notesDisappearanceDuration = 0.5F;
        // Where the throws' random numbers start, so that every run of the menu looks the same.
        unsigned int randomSeed = 1;
    };

    struct Wiring
    {
        Engine::Camera* sceneCamera = nullptr;
        // Unit quads with a drawable: the flat background and the gradient in front of it.
        Engine::SceneObject* solidQuad = nullptr;
        Engine::SceneObject* gradQuad = nullptr;
    };

    // The segment along which one edge's bars start, and how a bar from it is turned.
    struct NoteBarReleaseSideInfo
    {
        float timeSinceLastRelease = 0.0F;
        Engine::Vector3 positionStart;
        Engine::Vector3 positionEnd;
        Engine::Vector3 sideRotAxis;
        Engine::Vector3 depthRotAxis;
        float baseSideRotDeg = 0.0F;
    };

    // Argument-null failures naming the first missing part of the wiring; argument-out-of-range
    // failures naming a negative lifetime or force, or a disappearance of 0.001 s or less.
    MenuEnvironmentController(Settings settings, Wiring wiring, const Engine::IFrameClock& clock);

    // Fills the bar pool on this object (an invalid-operation failure when there is none), fits the
    // planes, lays out the edges and starts the notes' fade-in. A missing manager is an argument-null
    // failure naming `menuAudioManager`.
    void Initialize(const Audio::IMenuAudioManager* menuAudioManager);
    // Once per frame, from the menu controller, after Initialize.
    void PerformUpdate();

    // Takes the current level's colours at once, as where the next transition starts.
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    // The next transition starts from the colours shown now, even halfway through another one.
    void StartTransition();
    // Blends from where the transition started to the target level's colours; the progress is
    // clamped to 0..1. A missing target is an argument-null failure naming `target`.
    void UpdateTransition(float relativeProgress, const Game::Level::LevelSpecification* target);
    void StartNotesFadeOut();

    float FadeOutDuration() const { return settings.notesDisappearanceDuration; }
    Engine::Color SolidColor() const { return solidColor; }
    Engine::Color GradientColor() const { return gradColor; }
    Engine::Color NoteColor() const { return noteColor; }
    Engine::Color NoteOutlineColor() const { return noteOutlineColor; }
    float NotesVisibility() const { return notesVisibilityChanger.CurrentValue(); }
    std::span<MenuNoteBarController* const> NoteBars() const { return noteBars; }
    const NoteBarReleaseSideInfo& ReleaseSide(Side side) const
    {
        return noteBarReleaseSideInfo[static_cast<std::size_t>(side)];
    }
    float NoteBarBasePosSafeMargin() const { return noteBarBasePosSafeMargin; }

private:
    void ComputeStartSegments();
    void FitPlanes();
    void UpdateNoteBars(float scaleCoef);
    void ReleaseNoteBars(Side side, float period, float scaleCoef);
    void ThrowNoteBar(const NoteBarReleaseSideInfo& side, float scaleCoef);
    void WriteColors();
    float RandomRange(float min, float max);

    Settings settings;
    Wiring wiring;
    const Engine::IFrameClock& clock;
    const Audio::IMenuAudioManager* menuAudioManager = nullptr;
    MenuNoteBarsReservoir* notesReservoir = nullptr;
    Library::Utils::LinearFloatChanger notesVisibilityChanger;
    float noteBarBasePosSafeMargin = 0.0F;
    Engine::Vector2 lastScreenSize;
    Engine::Drawable* solidDrawable = nullptr;
    Engine::Drawable* gradDrawable = nullptr;
    Engine::MaterialPropertyBlock solidProperties;
    Engine::MaterialPropertyBlock gradProperties;
    Engine::Color solidBaseColor;
    Engine::Color solidColor;
    Engine::Color gradBaseColor;
    Engine::Color gradColor;
    Engine::Color noteBaseColor;
    Engine::Color noteColor;
    Engine::Color noteOutlineBaseColor;
    Engine::Color noteOutlineColor;
    std::array<NoteBarReleaseSideInfo, SIDES_COUNT> noteBarReleaseSideInfo;
    std::vector<MenuNoteBarController*> noteBars;
    std::minstd_rand random;
};

} // namespace Korvale::Tavrine::Menu
