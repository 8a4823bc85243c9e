/*
 * Moves a bar off the circle for a moment, either in a jump over the gizmo on a match or in a
 * shorter-lived hop that costs energy. StartAction or StartRaw begins a motion from rest,
 * PerformUpdate advances its clock, and ApplyTransform turns the relative progress into an offset
 * along a half sine wave. Initialize must come first and Activate second, since the other
 * operations on the motion throw while it is inactive. The return to rest, by time or by Cancel,
 * clears the progress of both motions.
 */
#include "game/scene/planet/CircularNoteJumpController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/scene/planet/CircularNoteBarController.h"
#include "game/scene/planet/CircularNoteController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/StateTransitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

float Clamp01(float value)
{
    return std::clamp(value, 0.0F, 1.0F);
}

} // namespace

const char* CircularNoteJumpController::ToString(State state)
{
    switch (state)
    {
    case State::Idle:
        return "Idle";
    case State::Hop:
        return "Hop";
    case State::Jump:
        return "Jump";
    }
    return "Unknown";
}

CircularNoteJumpController::CircularNoteJumpController(Settings jumpSettings)
    : settings(jumpSettings)
{
}

void CircularNoteJumpController::Initialize(CircularNoteBarController* bar)
{
    ExceptionUtils::AssertArgumentNotNull(bar, "noteBar");
    noteBar = bar;
}

void CircularNoteJumpController::Activate()
{
    if (active)
    {
        throw InvalidOperationException("Unable to activate - already active.");
    }
    // The bar must already be bound to its staff, whose speed must not be zero because it is
    // divided by below.
    const float angularSpeed = noteBar->Staff()->AngleDegPerSecond();
    // Caps the angle a hop may sweep, not its time alone. If the cap were 10 degrees, a hop of 0.3
    // s at 60 degrees per second would sweep 18, so it is cut to 10 / 60, about 0.17 s.
    realHopDuration = std::min(MAX_HOP_ANGLE_DEG, settings.hopDuration * angularSpeed) / angularSpeed;
    active = true;
}

void CircularNoteJumpController::RequireActive() const
{
    if (!active)
    {
        throw InvalidOperationException("Unable to perform the operation - not active.");
    }
}

void CircularNoteJumpController::Deactivate()
{
    RequireActive();
    // The motion itself is left as it is; Cancel ends it, and has to be called before this because
    // it needs the controller active.
    active = false;
}

void CircularNoteJumpController::Cancel()
{
    RequireActive();
    SetState(State::Idle);
}

// Returns true only when this touch starts a match jump. The verdict counts only at rest: during a
// jump the touch is ignored, and during a hop it can at most be remembered for later.
bool CircularNoteJumpController::StartAction(JumpType verdict)
{
    RequireActive();
    switch (state)
    {
    case State::Idle:
        switch (verdict)
        {
        case JumpType::Match:
            SetState(State::Jump);
            return true;
        case JumpType::Hop:
            SetState(State::Hop);
            return false;
        case JumpType::None:
            return false;
        }
        return false;
    case State::Hop:
        // A touch late enough in the hop is kept until landing. With a tolerance of 0.6 and a hop
        // of 0.2 s, one at 0.13 s (progress 0.65) is kept and one at 0.1 s (0.5) is lost.
        if (hopRelativeProgress >= settings.nextJumpTolerance)
        {
            markedForNext = true;
        }
        return false;
    case State::Jump:
        return false;
    }
    return false;
}

void CircularNoteJumpController::StartRaw(float initJumpProgress, float duration)
{
    RequireActive();
    if (duration <= 0.0F)
    {
        throw ArgumentOutOfRangeException("jumpDuration");
    }
    if (state != State::Idle)
    {
        throw InvalidOperationException("Unable to start jump when state is not idle.");
    }
    SetState(State::Jump);
    // Must follow SetState, whose hook works out a duration from the angles and would overwrite
    // this one. The initial progress may lie past the end: the relative value is clamped to 1 and
    // the next forward update ends the jump.
    jumpDuration = duration;
    jumpProgress = initJumpProgress;
    jumpRelativeProgress = Clamp01(jumpProgress / jumpDuration);
}

// Returns true only on the update that ends a hop during which a late touch was kept. No new
// motion is started here; that is left to the caller.
bool CircularNoteJumpController::PerformUpdate(float deltaTime)
{
    RequireActive();
    switch (state)
    {
    case State::Jump:
        jumpProgress += deltaTime;
        if (jumpProgress < jumpDuration)
        {
            jumpRelativeProgress = Clamp01(jumpProgress / jumpDuration);
        }
        else
        {
            SetState(State::Idle);
        }
        return false;
    case State::Hop:
    {
        hopProgress += deltaTime;
        if (hopProgress < realHopDuration)
        {
            hopRelativeProgress = Clamp01(hopProgress / realHopDuration);
            return false;
        }
        // Read before the switch, because the hook back to rest clears the mark.
        const bool retry = markedForNext;
        SetState(State::Idle);
        return retry;
    }
    case State::Idle:
        return false;
    }
    return false;
}

// Adds to the transform's current position and rotation, so the caller has to set the base pose
// anew each frame or the offsets pile up. The extra rotation is written only when a jump rotates
// the bar; otherwise the caller's value stays.
float CircularNoteJumpController::ApplyTransform(float& extraRotationDeg)
{
    RequireActive();
    Engine::Transform& transform = noteBar->Owner().GetTransform();
    float shift = 0.0F;
    if (state == State::Jump)
    {
        // Zero at both ends and the full amplitude halfway; at a quarter of the way it is about
        // 0.71 of it.
        shift = std::sin(jumpRelativeProgress * std::numbers::pi_v<float>) * settings.matchJumpAmplitude;
        if (settings.jumpRotateZ || settings.jumpRotateY)
        {
            float extra = jumpRelativeProgress * 180.0F;
            if (noteBar->NoteController()->RealDirection() == CircularOrientation::Clockwise)
            {
                extra = -extra;
            }
            // The Z axis wins when both flags are set.
            const Engine::Vector3 axis =
                settings.jumpRotateZ ? Engine::Vector3{0, 0, 1} : Engine::Vector3{0, 1, 0};
            transform.SetLocalRotation(transform.LocalRotation() *
                                       Engine::Quaternion::AngleAxis(extra, axis));
            extraRotationDeg = extra;
        }
    }
    else if (state == State::Hop)
    {
        shift = std::sin(hopRelativeProgress * std::numbers::pi_v<float>) * settings.hopAmplitude;
    }
    if (shift != 0.0F)
    {
        const Engine::Vector3 up = transform.LocalRotation() * Engine::Vector3{0, 1, 0};
        transform.SetLocalPosition(transform.LocalPosition() + up * shift);
    }
    return shift;
}

// Twice the time needed to cover the angle to the gizmo, which puts the top of the jump over it. A
// bar at 100 degrees with the gizmo at 90 and a speed of 40 per second gets 10 * 2 / 40 = 0.5 s.
// If the angles are equal the duration is zero, and the next update ends the jump without dividing
// by it.
void CircularNoteJumpController::RecalculateJumpDuration()
{
    const float barAngle = MathUtils::NormalizeAngle(noteBar->AngleDeg());
    const float gizmoAngle = MathUtils::NormalizeAngle(noteBar->Staff()->GizmoAngleDeg());
    jumpDuration = std::abs(barAngle - gizmoAngle) * 2.0F / noteBar->Staff()->AngleDegPerSecond();
}

// Every switch of the motion and its hook. A motion starts only from rest; a cancel at rest is allowed
// and does nothing.
struct CircularNoteJumpController::Transitions
{
    using S = State;
    using Row = Library::Utils::StateTransition<State, void (CircularNoteJumpController::*)()>;

    static constexpr Row ROWS[] = {
        {S::Idle, S::Idle, nullptr},
        {S::Idle, S::Jump, &CircularNoteJumpController::RecalculateJumpDuration},
        {S::Idle, S::Hop, &CircularNoteJumpController::SpendHopEnergy},
        {S::Jump, S::Idle, &CircularNoteJumpController::ResetProgress},
        {S::Hop, S::Idle, &CircularNoteJumpController::ResetProgress},
    };
};

void CircularNoteJumpController::SetState(State newState)
{
    const auto hook = Library::Utils::StateTransitions::Find(Transitions::ROWS, state, newState, &ToString);
    if (hook != nullptr)
    {
        (this->*hook)();
    }
    state = newState;
}

// Charged once per hop, on leaving rest, so touches during a hop cost nothing here.
void CircularNoteJumpController::SpendHopEnergy()
{
    noteBar->Staff()->GetPlanetController()->PlayedGame().PlayerStats().DecrementEnergy();
}

// The jump's duration is not cleared, since each start of a jump sets it again.
void CircularNoteJumpController::ResetProgress()
{
    hopProgress = 0.0F;
    hopRelativeProgress = 0.0F;
    jumpProgress = 0.0F;
    jumpRelativeProgress = 0.0F;
    markedForNext = false;
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
