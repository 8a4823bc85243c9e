/*
 * Runs a single reusable diamond through growing, staying and shrinking on one clock that counts
 * seconds from 0 to the sum of the three phases. Initialize has to come first, since it checks the
 * parts and fetches the frame clock. Activate then sets the clock to a point in the growing phase,
 * PerformUpdate moves it on and turns its value into the gem's rotation and scale, and Deactivate
 * resets and hides everything at the end. Collect cuts in between: it hides the gem but lets the
 * clock run on, so that the particles have time to play.
 */
#include "game/scene/diamonds/DiamondController.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <array>

namespace Korvale::Tavrine::Game::Scene::Diamonds
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::MathUtils;

// Slack for float comparisons: a start time this little outside the growing phase is accepted and
// clamped, and a growing phase no longer than this counts as finished.
constexpr float ZERO = MathUtils::ZERO_THRESHOLD;
// Away from the camera: the diamond turns as seen.
constexpr Engine::Vector3 ROTATION_AXIS{0, 0, -1};

float Clamp01(float value)
{
    return std::clamp(value, 0.0F, 1.0F);
}

} // namespace

DiamondController::DiamondController(Settings tuning, Wiring parts)
    : settings(std::move(tuning))
    , wiring(parts)
{
}

void DiamondController::Initialize(const Planet::PlanetController* planetController)
{
    ExceptionUtils::AssertArgumentNotNull(planetController, "planetController");
    ExceptionUtils::AssertArgumentNotNull(wiring.gem, "gem");
    ExceptionUtils::AssertArgumentNotNull(wiring.gemRenderer, "gemRenderer");
    ExceptionUtils::AssertArgumentNotNull(wiring.ringParticleSystem, "ringParticleSystem");
    ExceptionUtils::AssertArgumentNotNull(wiring.glowParticleSystem, "glowParticleSystem");
    // The owner must already belong to a scene here, as the clock comes from that scene's context.
    clock = &Owner().OwningScene().Context().clock;
    wiring.ringParticleSystem->SetPlayOnStart(false);
    wiring.glowParticleSystem->SetPlayOnStart(false);
    timeChanger.ChangeImmediate(0.0F);
    // The gem's colour override exists from the start, so showing a diamond only changes its value.
    wiring.gemRenderer->MutableOverrides().SetColor("_Color", {1, 1, 1, 1});
    SetActive(false);
    // Negative z is towards the viewer: a radius of 3 and a zShift of 0.5 give z = -3.5.
    Owner().GetTransform().SetLocalPosition({0, 0, -planetController->Radius() - settings.zShift});
}

float DiamondController::TotalDuration() const
{
    return settings.appearanceDuration + settings.activeDuration + settings.disappearanceDuration;
}

// Also true while a collected diamond plays out its particles with the gem at scale 0.
bool DiamondController::IsActive() const
{
    return Owner().IsActiveSelf();
}

// Switches the object alone; the clock, the glow delay and the particles keep their state, so
// Activate and Deactivate set those themselves.
void DiamondController::SetActive(bool active)
{
    Owner().SetActive(active);
}

void DiamondController::Activate(float currentTime, float emissionTime,
                                 const Level::LevelSection::AppearanceConfig* config)
{
    ExceptionUtils::AssertArgumentNotNull(config, "appearanceConfig");
    if (IsActive())
    {
        throw Library::Utils::InvalidOperationException("Unable to activate diamond - already active.");
    }
    // Works back from the beat to the clock value to start at. With phases of 0.5, 1 and 0.5
    // seconds and a beat 0.8 seconds away, start is 0.5 - (0.8 - 0.5) = 0.2: the gem is fully
    // grown after 0.3 seconds and reaches the middle of the active phase, clock value 1.0, after
    // 0.8.
    const float start =
        settings.appearanceDuration - (emissionTime - currentTime - settings.activeDuration / 2.0F);
    if (start < -ZERO || start > settings.appearanceDuration + ZERO)
    {
        throw Library::Utils::ArgumentOutOfRangeException("time",
                                                          "Time has to be from within apperance duration.");
    }
    const float clamped = std::clamp(start, 0.0F, settings.appearanceDuration);
    const float total = TotalDuration();
    timeChanger.ChangeImmediate(clamped);
    // The change lasts as long as the distance left, so the clock gains one unit per second: from
    // 0.2 to 2.0 in 1.8 seconds.
    timeChanger.StartChange(total, total - clamped);
    // The pointer is kept and read again by later glows, so the config has to outlive the display.
    appearanceConfig = config;
    InitVisualAppearance();
    SetActive(true);
    // Both flags must be reset before UpdateTransformByTime below, which returns at once while
    // collected is set and skips the first glow once it is marked as done.
    initialGlowTriggered = false;
    collected = false;
    secondGlowDelay = -1.0F;
    wiring.gem->GetTransform().SetLocalScale({1, 1, 1});
    UpdateTransformByTime();
}

void DiamondController::InitVisualAppearance()
{
    const Level::LevelSection::PrizesApearanceConfig& prizes = appearanceConfig->prizesApearanceConfig;
    wiring.gemRenderer->MutableOverrides().SetColor("_Color", prizes.diamondColor);
    wiring.glowParticleSystem->SetStartColor(prizes.diamondGlowColor);
    wiring.ringParticleSystem->SetStartColor(prizes.diamondRingColor);
}

bool DiamondController::PerformUpdate()
{
    if (!IsActive())
    {
        return false;
    }
    // Stepped before the clock, so a second glow that is due does not depend on whether the
    // display ends in this frame.
    EmitGlowDelayed(clock->DeltaTime());
    if (timeChanger.PerformUpdate(*clock) && timeChanger.IsChanging())
    {
        UpdateTransformByTime();
        return true;
    }
    // The clock has reached its end, so the diamond is hidden without drawing the final value.
    Deactivate();
    return false;
}

void DiamondController::Deactivate()
{
    secondGlowDelay = -1.0F;
    timeChanger.ChangeImmediate(0.0F);
    wiring.ringParticleSystem->Stop();
    wiring.ringParticleSystem->Clear();
    wiring.glowParticleSystem->Clear();
    SetActive(false);
}

void DiamondController::UpdateTransformByTime()
{
    // The gem was scaled to 0 on collection; going on here would make it visible again, above all
    // after EnsureCollectDisplay has set the clock back to the growing phase.
    if (collected)
    {
        return;
    }
    const float value = timeChanger.CurrentValue();
    const float appearance = settings.appearanceDuration;
    const float active = settings.activeDuration;
    if (value <= appearance)
    {
        // A growing phase of zero length counts as complete, which avoids dividing by zero.
        const float progress = appearance > ZERO ? Clamp01(value / appearance) : 1.0F;
        // One glow per activation, past the halfway point of growing. A diamond activated late,
        // say at 0.4 of 0.5 seconds, has progress 0.8 and glows at once.
        if (!initialGlowTriggered && progress > 0.5F)
        {
            initialGlowTriggered = true;
            EmitGlow();
        }
        UpdateTransform(progress, settings.appearanceRotation, settings.appearanceScale);
    }
    else if (value <= appearance + active)
    {
        // The clock is above appearance and at most appearance + active here, so active is greater
        // than zero and can be divided by.
        UpdateTransform(Clamp01((value - appearance) / active), settings.activeRotation,
                        settings.activeScale);
    }
    else
    {
        UpdateTransform(Clamp01((value - appearance - active) / settings.disappearanceDuration),
                        settings.disappearanceRotation, settings.disappearanceScale);
    }
}

void DiamondController::UpdateTransform(float relativeProgress, const Engine::AnimationCurve& rotationCurve,
                                        const Engine::AnimationCurve& scaleCurve)
{
    Engine::Transform& transform = wiring.gem->GetTransform();
    transform.SetLocalRotation(
        Engine::Quaternion::AngleAxis(rotationCurve.Evaluate(relativeProgress), ROTATION_AXIS));
    const float scale = scaleCurve.Evaluate(relativeProgress);
    transform.SetLocalScale({scale, scale, scale});
}

// Succeeds at most once per activation, so a caller can count a diamond for each true result.
bool DiamondController::Collect()
{
    if (!IsActive() || collected)
    {
        return false;
    }
    collected = true;
    wiring.gem->GetTransform().SetLocalScale({0, 0, 0});
    wiring.ringParticleSystem->Play();
    EmitGlow();
    secondGlowDelay = SECOND_GLOW_DELAY;
    EnsureCollectDisplay();
    return true;
}

void DiamondController::EnsureCollectDisplay()
{
    if (!timeChanger.IsChanging())
    {
        throw Library::Utils::InvalidOperationException(
            "Unexpected state - collecting when time changer not in progress.");
    }
    // At clock value 1.9 of 2.0 only 0.1 seconds are left, so the clock restarts and runs from 0
    // to 0.25 instead; at 1.5 the remaining 0.5 seconds are enough and it runs on. ClockValue can
    // therefore jump back after a collection.
    if (TotalDuration() - timeChanger.CurrentValue() < MIN_COLLECTION_DURATION)
    {
        timeChanger.ChangeImmediate(0.0F);
        timeChanger.StartChange(MIN_COLLECTION_DURATION, MIN_COLLECTION_DURATION);
    }
}

void DiamondController::EmitGlow()
{
    Engine::ParticleSystem::EmitParams glow;
    glow.color = appearanceConfig->prizesApearanceConfig.DiamondGlowStartColor();
    wiring.glowParticleSystem->Emit(glow);
}

void DiamondController::EmitGlowDelayed(float deltaTime)
{
    if (secondGlowDelay < 0.0F)
    {
        return;
    }
    secondGlowDelay -= deltaTime;
    if (secondGlowDelay <= 0.0F)
    {
        // Back to the idle value, so that the glow is emitted once. With frames of 0.016 seconds,
        // a delay of 0.1 runs out on the seventh.
        secondGlowDelay = -1.0F;
        EmitGlow();
    }
}

// Uses the same window as Activate, without its tolerance: with the default settings the beat must
// be more than 0.5 and at most 1.0 seconds away. False with isLate false means that it is still
// too early.
bool DiamondController::CanAppear(float currentTime, float emissionTime, bool& isLate) const
{
    const float distance = emissionTime - currentTime;
    const float halfActive = settings.activeDuration / 2.0F;
    isLate = distance <= halfActive;
    return halfActive < distance && distance <= settings.appearanceDuration + halfActive;
}

std::shared_ptr<Engine::Mesh> DiamondController::CreateGemMesh()
{
    // Seen from the side: a flat table on top, the widest ring (the girdle) below it and a point at
    // the bottom; each facet keeps vertices of its own so that it takes one flat shade.
    constexpr Engine::Vector3 T0{-0.28F, 0.32F, 0}, T1{0, 0.32F, 0}, T2{0.28F, 0.32F, 0};
    constexpr Engine::Vector3 G0{-0.5F, 0.12F, 0}, G1{-0.17F, 0.12F, 0}, G2{0.17F, 0.12F, 0},
        G3{0.5F, 0.12F, 0};
    constexpr Engine::Vector3 CULET{0, -0.5F, 0};
    struct Facet
    {
        Engine::Vector3 a, b, c;
        float shade;
    };
    // Five facets fill the band between table and girdle and three run down to the point. Each
    // lists its corners clockwise with x to the right and y up; a new facet should keep that
    // direction so that all face the same way.
    constexpr std::array FACETS{
        Facet{G0, T0, G1, 0.78F},    Facet{T0, T1, G1, 1.0F},    Facet{T1, G2, G1, 0.9F},
        Facet{T1, T2, G2, 1.0F},     Facet{T2, G3, G2, 0.72F},   Facet{G0, G1, CULET, 0.62F},
        Facet{G1, G2, CULET, 0.85F}, Facet{G2, G3, CULET, 0.5F},
    };
    auto mesh = std::make_shared<Engine::Mesh>();
    for (const Facet& facet : FACETS)
    {
        for (const Engine::Vector3& corner : {facet.a, facet.b, facet.c})
        {
            mesh->Vertices().push_back(corner);
            mesh->Colors().push_back({facet.shade, facet.shade, facet.shade, 1});
            mesh->Normals().push_back({0, 0, -1});
            mesh->TextureCoordinates().push_back({corner.x + 0.5F, corner.y + 0.5F});
            // The index is that of the vertex just added, so the vertex has to be pushed first;
            // the eight facets give 24 vertices with indices 0 to 23.
            mesh->Indices().push_back(static_cast<std::uint32_t>(mesh->Vertices().size() - 1));
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace Korvale::Tavrine::Game::Scene::Diamonds
