/*
 * Switches the trail of a note bar on and off and keeps it in place beside the bar.
 * EnableAndStartEmission picks length and colours by the kind of jump, StopEmision ends the
 * emission, and ClearAndDisable removes the trail. While suspended, these three do nothing, which
 * lets a bar go through its usual jumps without drawing one. UpdatePosition follows the bar for as
 * long as the object is active.
 */
#include "game/scene/planet/NoteBarTrailController.h"

#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Planet
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

NoteBarTrailController::NoteBarTrailController(Settings trailSettings)
    : settings(trailSettings)
{
}

void NoteBarTrailController::Initialize(CircularNoteBarController* bar)
{
    ExceptionUtils::AssertArgumentNotNull(bar, "noteBarController");
    noteBarController = bar;
    trailRenderer = Owner().GetComponent<Engine::TrailRenderer>();
    if (trailRenderer == nullptr)
    {
        throw InvalidOperationException(
            "Unable to initialize note bar trail - its trail renderer is missing.");
    }
    trailRenderer->SetEmitting(false);
    trailRenderer->SetEnabled(false);
    Owner().SetActive(false);
}

void NoteBarTrailController::EnableAndStartEmission(TrailType trailType)
{
    if (suspended)
    {
        return;
    }
    // The staff is read through the bar, so the bar must already have one when a trail starts.
    const CircularStaffController& staff = *noteBarController->Staff();
    const auto& config = staff.EffectsConfig()->noteTrailConfig;
    float duration = 0.0F;
    const Engine::Gradient* gradient = nullptr;
    switch (trailType)
    {
    case TrailType::Jump:
        duration = config.jumpTrailDuration;
        gradient = &config.jumpTrailGradient;
        // Jumps reset the shift, since an earlier explosion may have left its own in place.
        barYShift = 0.0F;
        break;
    case TrailType::MatchedJump:
        duration = config.matchedJumpTrailDuration;
        gradient = &config.matchedJumpTrailGradient;
        barYShift = 0.0F;
        break;
    case TrailType::Explode:
        duration = config.explodeTrailDuration;
        gradient = &config.explodeTrailGradient;
        barYShift = settings.explodeYShift;
        break;
    default:
        // Thrown before anything is switched on, so an unknown type leaves the renderer as it was.
        throw ArgumentOutOfRangeException("trailType");
    }
    Owner().SetActive(true);
    // The staff sets the upper limit: a configured 0.6 with a staff maximum of 0.4 gives 0.4.
    trailRenderer->SetTime(std::min(staff.JumpTrailMaxDuration(), duration));
    trailRenderer->SetColorGradient(*gradient);
    trailRenderer->SetEmitting(true);
    trailRenderer->SetEnabled(true);
}

void NoteBarTrailController::StopEmision()
{
    if (!suspended)
    {
        // The object and renderer stay on, so UpdatePosition keeps working until ClearAndDisable.
        trailRenderer->SetEmitting(false);
    }
}

void NoteBarTrailController::ClearAndDisable()
{
    if (suspended)
    {
        return;
    }
    // Drops what was drawn, so that no old trail is left when the object is next switched on.
    trailRenderer->Clear();
    trailRenderer->SetEmitting(false);
    trailRenderer->SetEnabled(false);
    Owner().SetActive(false);
}

void NoteBarTrailController::SetSuspended(bool value)
{
    if (value == suspended)
    {
        return;
    }
    if (value)
    {
        // Has to run before the flag is set, because ClearAndDisable does nothing once suspended
        // is true.
        ClearAndDisable();
    }
    suspended = value;
}

bool NoteBarTrailController::Emitting() const
{
    return trailRenderer->IsEmitting();
}

void NoteBarTrailController::UpdatePosition(const Engine::Camera& sceneCamera)
{
    if (!Owner().IsActiveSelf())
    {
        return;
    }
    const Engine::Transform& bar = noteBarController->Owner().GetTransform();
    const Engine::Vector3 barPosition = bar.Position();
    const Engine::Vector3 fromCamera =
        (barPosition - sceneCamera.Owner().GetTransform().Position()).Normalized();
    // The shift runs along the bar's own up axis. fromCamera points away from the viewer, so a
    // positive distanceFromBar puts the trail behind the bar.
    Owner().GetTransform().SetPosition(barPosition + bar.Up() * barYShift +
                                       fromCamera * settings.distanceFromBar);
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
