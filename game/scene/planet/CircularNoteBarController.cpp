/*
 * Runs one note bar around a planet through a state machine, from binding to a note until it is
 * matched or exploded and then released. Bind stores the note, staff and colours and enters
 * Running; StartAction or PerformUpdate may lead to Matched, ResolveElapsed to Exploded, and
 * Unbind back to Idle. Each switch goes through SetState, which runs a hook before it stores the
 * state and refreshes the look. In Running and Matched each update resolves the appearance and
 * then places the bar, because the placement uses the scale just written. An exploded bar is left
 * to the physics body.
 */
#include "game/scene/planet/CircularNoteBarController.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/scene/planet/CircularNoteController.h"
#include "game/scene/planet/CircularNoteJumpController.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/NoteBarGlowController.h"
#include "game/scene/planet/NoteBarTrailController.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/RendererUtils.h"
#include "library/utils/StateTransitions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Engine::Color;
using Engine::Vector3;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;
using Library::Utils::RendererUtils;

constexpr Vector3 VIEW_AXIS{0, 0, 1};

float Clamp01(float value)
{
    return std::clamp(value, 0.0F, 1.0F);
}

Color Mix(Color from, Color to, float t)
{
    // The clamp matters because callers pass shares multiplied by a fade coefficient, which can
    // exceed 1.
    const float k = Clamp01(t);
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

Vector3 Mix(Vector3 from, Vector3 to, float t)
{
    const float k = Clamp01(t);
    return from + (to - from) * k;
}

Color WithAlpha(Color color, float alpha)
{
    return {color.r, color.g, color.b, alpha};
}

float Uniform(std::minstd_rand& random, float low, float high)
{
    // An empty or reversed range gives its low end and takes no number from the generator. The
    // standard distribution requires low not to exceed high.
    if (high <= low)
    {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(random);
}

Vector3 Uniform(std::minstd_rand& random, Vector3 low, Vector3 high)
{
    // Braces evaluate their elements from left to right, so x, y and z are drawn in a fixed order
    // and one seed repeats the same sequence.
    return {Uniform(random, low.x, high.x), Uniform(random, low.y, high.y), Uniform(random, low.z, high.z)};
}

} // namespace

Color CircularNoteBarController::StateAppearanceDataHolder::GetFinalNoteColor(
    const Level::LevelSection::SideAppearanceConfig& appearanceConfig, bool hasPower) const
{
    // Power changes only the alpha. An alpha of 0.8 with a coefficient of 0.5 becomes 0.4.
    return hasPower ? WithAlpha(noteColor, noteColor.a * appearanceConfig.powerNoteColorCoef) : noteColor;
}

const char* CircularNoteBarController::ToString(State state)
{
    switch (state)
    {
    case State::NotInitialized:
        return "NotInitialized";
    case State::Idle:
        return "Idle";
    case State::Running:
        return "Running";
    case State::Matched:
        return "Matched";
    case State::Exploded:
        return "Exploded";
    }
    return "Unknown";
}

CircularNoteBarController::CircularNoteBarController(Settings barSettings)
    : settings(barSettings)
    , random(barSettings.randomSeed)
{
}

void CircularNoteBarController::Initialize()
{
    // Taken before the bar is first scaled, because later sizes are mixed from it and the distance
    // to the centre and the explosion point are derived from it.
    originalScale = Owner().GetTransform().LocalScale();
    drawable = Owner().GetComponent<Engine::MeshRenderer>();
    body = Owner().GetComponent<Engine::RigidBody>();
    jumpController = Owner().GetComponent<CircularNoteJumpController>();
    trailController = Owner().GetComponentInChildren<NoteBarTrailController>(true);
    glowController = Owner().GetComponentInChildren<NoteBarGlowController>(true);
    if (drawable == nullptr || body == nullptr || jumpController == nullptr || trailController == nullptr ||
        glowController == nullptr)
    {
        throw InvalidOperationException("Unable to initialize note bar - its drawable, rigid body, jump "
                                        "controller, trail or glow is missing.");
    }
    // Every property the bar writes gets its slot now, so that writing it during play allocates nothing.
    Engine::MaterialPropertyBlock& overrides = drawable->MutableOverrides();
    RendererUtils::SetMaterialPropertyColor({}, overrides);
    RendererUtils::SetMaterialPropertyOutlineColor({}, overrides);
    RendererUtils::SetMaterialPropertyObjectScale(originalScale, overrides);
    RendererUtils::SetMaterialPropertyOutlineWidth(0.0F, overrides);
    trailController->Initialize(this);
    glowController->Initialize(this);
    jumpController->Initialize(this);
    SetState(State::Idle);
}

void CircularNoteBarController::Bind(CircularNoteController* note, double beat)
{
    ExceptionUtils::AssertArgumentNotNull(note, "noteController");
    // A bar serves one note at a time, so it has to be unbound before it can take another.
    if (noteController != nullptr)
    {
        throw InvalidOperationException("Unable to bind to the note controller - already bound.");
    }
    if (beat < 0.0)
    {
        throw ArgumentOutOfRangeException("beatPosition");
    }
    beatPosition = beat;
    noteController = note;
    staff = note->Staff();
    apperanceConfig = staff->ApperanceConfig();
    // Comes last, because the hook and the appearance read the beat, note, staff and colours
    // stored above.
    SetState(State::Running);
}

void CircularNoteBarController::Unbind()
{
    if (noteController == nullptr)
    {
        throw InvalidOperationException("Unable to unbind to the note controller - not bound.");
    }
    // The hook clears the note, so the appearance refresh that follows in CommitNewState returns
    // without doing anything.
    SetState(State::Idle);
}

void CircularNoteBarController::StartAction(bool isPowerAction)
{
    if (state != State::Running && state != State::Matched && state != State::Exploded)
    {
        throw InvalidOperationException(std::string("State ") + ToString(state) +
                                        " is not valid for jump start.");
    }
    // A touch on a bar that is already matched or exploded is ignored, while one on an idle or
    // uninitialised bar is a caller's error and throws above.
    if (state != State::Running)
    {
        return;
    }
    if (isPowerAction)
    {
        // Cancelled before judging, because JudgeTouch answers None unless the jump controller is
        // idle.
        jumpController->Cancel();
    }
    // An ordinary touch is judged with the energy check and a power action without it. The bar
    // becomes Matched only if the jump controller accepts the judged type.
    if (jumpController->StartAction(JudgeTouch(!isPowerAction)))
    {
        SetState(State::Matched);
    }
}

JumpType CircularNoteBarController::JudgeTouch(bool checkEnergy) const
{
    if (jumpController->GetState() != CircularNoteJumpController::State::Idle)
    {
        return JumpType::None;
    }
    return staff->Judge(*noteController, beatPosition, checkEnergy);
}

void CircularNoteBarController::ResolveElapsed()
{
    if (state != State::Running || !staff->IsElapsed(beatPosition))
    {
        return;
    }
    // The new look is applied while the state is still Running, which restores the full scale.
    // UpdateTransform then places the bar with that scale, so the hook takes its impulse axes and
    // point from an up-to-date transform.
    ResolveAppearance(State::Exploded);
    UpdateTransform();
    SetState(State::Exploded);
}

void CircularNoteBarController::PerformUpdate(float deltaTime)
{
    switch (state)
    {
    case State::Matched:
        jumpController->PerformUpdate(deltaTime);
        break;
    case State::Running:
        // When the jump controller reports true, the bar is judged again, with the energy check,
        // and can become Matched without a new call to StartAction.
        if (jumpController->PerformUpdate(deltaTime) && jumpController->StartAction(JudgeTouch(true)))
        {
            SetState(State::Matched);
        }
        break;
    default:
        // An exploded bar is moved by the physics engine, not placed.
        ResolveAppearance(state);
        return;
    }
    // Also computes the zShift that UpdateTransform uses for the position, so the two calls must
    // stay in this order.
    ResolveAppearance(state);
    UpdateTransform();
}

void CircularNoteBarController::PerformPostCameraUpdate(const Engine::Camera& sceneCamera)
{
    trailController->UpdatePosition(sceneCamera);
    if (glowController->Active())
    {
        // The angle is passed with the jump's extra rotation added, since AngleDeg covers only the
        // place on the circle.
        glowController->UpdateTransform(sceneCamera, state, AngleDeg() + jumpZRotDeg);
    }
}

void CircularNoteBarController::SeparateTrail(Engine::SceneObject& trailParent)
{
    trailController->Owner().SetParent(trailParent);
}

float CircularNoteBarController::AngleDeg() const
{
    const bool inverted = noteController->BoundNote()->invertedDirection;
    // The staff's angle is shared by its bars and changes with time, while baseAngleDeg is this
    // bar's fixed offset from CalculateBaseAngle.
    return (inverted ? staff->InverseAngleDeg() : staff->AngleDeg()) + baseAngleDeg;
}

float CircularNoteBarController::JumpDuration() const
{
    return jumpController->JumpDuration();
}

void CircularNoteBarController::SetJumpTrailSuspended(bool suspended)
{
    trailController->SetSuspended(suspended);
}

bool CircularNoteBarController::HasPower() const
{
    return noteController != nullptr && noteController->HasPower();
}

// Every switch a bar allows and the hook that runs on the way; the kinds override the hooks.
struct CircularNoteBarController::Transitions
{
    using S = State;
    using Row = Library::Utils::StateTransition<State, void (CircularNoteBarController::*)()>;

    // Matched and Exploded lead only to Idle, so a bar that has been decided must be unbound and
    // bound again before it can run once more.
    static constexpr Row ROWS[] = {
        {S::NotInitialized, S::Idle, &CircularNoteBarController::SwitchFromNotInitializedToIdleState},
        {S::Idle, S::Running, &CircularNoteBarController::SwitchFromIdleToRunningState},
        {S::Running, S::Matched, &CircularNoteBarController::SwitchFromRunningToMatchedState},
        {S::Running, S::Exploded, &CircularNoteBarController::SwitchFromRunningToExplodedState},
        {S::Running, S::Idle, &CircularNoteBarController::SwitchFromRunningToIdleState},
        {S::Matched, S::Idle, &CircularNoteBarController::SwitchFromMatchedToIdleState},
        {S::Exploded, S::Idle, &CircularNoteBarController::SwitchFromExplodedToIdleState},
    };
};

void CircularNoteBarController::SetState(State newState)
{
    const auto hook = Library::Utils::StateTransitions::Find(Transitions::ROWS, state, newState, &ToString);
    if (hook != nullptr)
    {
        (this->*hook)();
    }
    CommitNewState(newState);
}

void CircularNoteBarController::CommitNewState(State newState)
{
    state = newState;
    ResolveAppearance(newState);
}

void CircularNoteBarController::SwitchFromNotInitializedToIdleState()
{
    Owner().SetActive(false);
}

void CircularNoteBarController::ResetToIdle()
{
    // Clearing the note also makes HasPower false and turns ResolveAppearance into a no-op until
    // the next Bind.
    zShift = 0.0F;
    noteController = nullptr;
    staff = nullptr;
    apperanceConfig = nullptr;
    Owner().SetActive(false);
    jumpController->Cancel();
    jumpController->Deactivate();
    trailController->ClearAndDisable();
}

void CircularNoteBarController::SwitchFromRunningToIdleState()
{
    ResetToIdle();
}

void CircularNoteBarController::SwitchFromMatchedToIdleState()
{
    ResetToIdle();
}

void CircularNoteBarController::SwitchFromExplodedToIdleState()
{
    ResetToIdle();
    // Only the explosion hands the body to physics, so only this way back to Idle has to take it
    // back.
    StabilizeBody();
}

void CircularNoteBarController::SwitchFromIdleToRunningState()
{
    // The calls below need what Bind stored: the glow takes the colours and power, the distance
    // takes the staff's radius and the base angle takes the beat.
    Owner().SetActive(true);
    jumpController->Activate();
    glowController->ResolveActivation(apperanceConfig, HasPower());
    RecalculateCenterCentralDistance();
    CalculateBaseAngle();
}

void CircularNoteBarController::SwitchFromRunningToMatchedState()
{
    // The note is told while the bar's state is still Running, because SetState stores Matched
    // only after this hook.
    noteController->HandleBarMatched(*this);
    trailController->EnableAndStartEmission(HasPower() ? NoteBarTrailController::TrailType::MatchedJump
                                                       : NoteBarTrailController::TrailType::Jump);
}

void CircularNoteBarController::SwitchFromRunningToExplodedState()
{
    ExplodeBody();
    jumpController->Cancel();
    noteController->HandleBarFailed(*this);
    trailController->SetSuspended(false);
    trailController->EnableAndStartEmission(NoteBarTrailController::TrailType::Explode);
}

float CircularNoteBarController::GetRelativeFrontPosition() const
{
    const double front = staff->FrontBeats();
    // Rises from 0 to 1 as the beat approaches, then stays at 1. With 4 front beats and a bar at
    // beat 10, it is 0 at beat 6, 0.75 at beat 9 and 1 at beat 10. The front length must not be 0.
    return Clamp01(static_cast<float>((staff->BeatsElapsed() + front - beatPosition) / front));
}

float CircularNoteBarController::GetRelativeBackPosition() const
{
    const double back = staff->BackBeats();
    // Falls from 1 at the bar's beat to 0 once the back beats have passed. With 2 back beats and a
    // bar at beat 10, it is 1 at beat 10, 0.5 at beat 11 and 0 at beat 12. Earlier times clamp to
    // 1.
    return Clamp01(static_cast<float>((beatPosition - (staff->BeatsElapsed() - back)) / back));
}

void CircularNoteBarController::ApplyScaledScale(Vector3 newLocalScale)
{
    Owner().GetTransform().SetLocalScale(newLocalScale * scaleMultiplier);
}

Vector3 CircularNoteBarController::GetScaleInRunningState(float relativeFrontPos) const
{
    // The power makes growth slow at first: a quarter of the way in time gives 0.125 of the way in
    // size.
    return Mix(settings.minimalScale, originalScale, std::pow(relativeFrontPos, 1.5F));
}

Vector3 CircularNoteBarController::GetScaleInMatchedState(float relativeBackPos) const
{
    // A coefficient above 1 holds the full size for a while, since Mix clamps the share. With 2, a
    // position of 0.8 gives 1.28 and so full size, while 0.5 gives half of the way.
    return Mix(settings.minimalScale, originalScale,
               relativeBackPos * relativeBackPos * settings.matchedFadeCoef);
}

void CircularNoteBarController::UpdateScaleMultiplier(float)
{
    // The shift passed by UpdateTransform has no effect here, and the multiplier stays at 1.
    scaleMultiplier = 1.0F;
}

void CircularNoteBarController::UpdateTransform()
{
    Engine::Transform& transform = Owner().GetTransform();
    const float angle = AngleDeg();
    transform.SetLocalRotation(Engine::Quaternion::AngleAxis(angle, VIEW_AXIS));
    // Half the bar's current height is added to the distance, so its inner edge stays on the
    // circle while the bar grows or shrinks.
    const Engine::Vector2 onCircle =
        MathUtils::GetCoordsOnCircle(angle, centerCentralDistance + transform.LocalScale().y * 0.5F);
    transform.SetLocalPosition({onCircle.x, onCircle.y, zShift});
    float extraRotationDeg = jumpZRotDeg;
    // Applied after the plain placement, which would otherwise overwrite it. The rotation goes in
    // with its last value and the result is kept for the glow.
    const float shift = jumpController->ApplyTransform(extraRotationDeg);
    jumpZRotDeg = extraRotationDeg;
    // Takes effect at the next ApplyScaledScale, because this update's scale has already been
    // written.
    UpdateScaleMultiplier(shift);
}

// Works from newState rather than the stored state, because ResolveElapsed asks for the exploded
// look before it switches.
void CircularNoteBarController::ResolveAppearance(State newState)
{
    if (noteController == nullptr)
    {
        return;
    }
    const auto& config = *apperanceConfig;
    const bool hasPower = HasPower();
    const bool collapsing = noteController->IsCollapsing();
    const float collapseState = collapsing ? noteController->RelativeCollapseState() : 0.0F;
    const Color outlineColor = hasPower ? config.powerNoteOutlineColor : config.noteOutlineColor;
    const Color outlineFadeColor = hasPower ? config.powerNoteOutlineFadeColor : config.noteOutlineFadeColor;
    // These full colours and the original scale remain in force for states without a case of their
    // own, such as Exploded.
    appearanceData.noteColor = config.noteColor;
    appearanceData.outlineColor = outlineColor;
    Vector3 scale = originalScale;
    switch (newState)
    {
    case State::Matched:
    {
        const float r = GetRelativeBackPosition();
        ResolveJumpTrail(r);
        appearanceData.outlineColor = Mix(outlineFadeColor, outlineColor, settings.matchedFadeCoef * r);
        appearanceData.noteColor =
            Mix(config.noteFadeColor, config.noteColor, settings.matchedFadeCoef * r * r);
        scale = GetScaleInMatchedState(r);
        // Moves the bar in depth from 0 at its beat to maxZShift when the back beats are over.
        zShift = settings.maxZShift * (1.0F - r);
        glowController->UpdateAppearance(newState, r * r * settings.matchedFadeCoef, collapsing,
                                         collapseState);
        break;
    }
    case State::Running:
    {
        const float q = GetRelativeFrontPosition();
        const auto& visibility =
            staff->GetPlanetController()->PlayedGame().RuleSet()->VisibilityRulesResolver();
        // The outline fades in with the cube and the fill with the fourth power, so the outline
        // shows first: at q = 0.5 they are 0.125 and 0.0625 of the way. The rule set's visibility
        // rules then receive the mixed colour together with q.
        appearanceData.outlineColor =
            visibility.GetNoteOutlineColor(Mix(outlineFadeColor, outlineColor, q * q * q), q);
        appearanceData.noteColor =
            visibility.GetNoteColor(Mix(config.noteFadeColor, config.noteColor, q * q * q * q), q);
        scale = GetScaleInRunningState(q);
        glowController->UpdateAppearance(newState, q, collapsing, collapseState);
        break;
    }
    default:
        glowController->UpdateAppearance(newState, 0.0F, collapsing, collapseState);
        break;
    }
    // Applied on top of the state's colours, so a collapse fades a bar from whatever look it has.
    // At a collapse state of 1 both colours are fully transparent.
    if (collapsing)
    {
        appearanceData.noteColor =
            Mix(appearanceData.noteColor, WithAlpha(config.noteColor, 0.0F), collapseState);
        appearanceData.outlineColor =
            Mix(appearanceData.outlineColor, WithAlpha(outlineColor, 0.0F), collapseState);
    }
    // The scale goes first, because ApplyAppearnce reads it back from the transform for the
    // material.
    ApplyScaledScale(scale);
    ApplyAppearnce(appearanceData);
}

void CircularNoteBarController::ApplyAppearnce(const StateAppearanceDataHolder& stateAppearanceData)
{
    const auto& config = *apperanceConfig;
    const bool hasPower = HasPower();
    Engine::MaterialPropertyBlock& overrides = drawable->MutableOverrides();
    const Vector3 scale = Owner().GetTransform().LocalScale();
    RendererUtils::SetMaterialPropertyColor(stateAppearanceData.GetFinalNoteColor(config, hasPower),
                                            overrides);
    RendererUtils::SetMaterialPropertyOutlineColor(stateAppearanceData.outlineColor, overrides);
    // Only the material sees the adjusted height; the transform keeps its own scale.
    RendererUtils::SetMaterialPropertyObjectScale({scale.x, scale.y * OUTLINE_SCALE_COMP_COEF, scale.z},
                                                  overrides);
    RendererUtils::SetMaterialPropertyOutlineWidth(
        hasPower ? config.powerNoteOutlineWidth : config.noteOutlineWidth, overrides);
}

void CircularNoteBarController::ResolveJumpTrail(float relativeBackPos)
{
    // The trail stops once the position has dropped to the staff's limit, and the Emitting test
    // avoids stopping it again on later updates.
    if (relativeBackPos <= staff->RelativeBackJumpTrailEnd() && trailController->Emitting())
    {
        trailController->StopEmision();
    }
}

void CircularNoteBarController::ExplodeBody()
{
    body->SetKinematic(false);
    Vector3 force = Uniform(random, settings.collisionForceMin, settings.collisionForceMax);
    Vector3 center =
        Uniform(random, settings.collisionRelativeCenterMin, settings.collisionRelativeCenterMax);
    // The force and its point are both mirrored in x, so bars moving the other way get the mirror
    // image of the same push.
    if (noteController->RealDirection() == CircularOrientation::CounterClockwise)
    {
        force.x = -force.x;
        center.x = -center.x;
    }
    const Engine::Transform& transform = Owner().GetTransform();
    const Vector3 right = transform.Right();
    const Vector3 up = transform.Up();
    const Vector3 forward = transform.Forward();
    // The push grows with the staff's speed. At EXPLODE_NORM_DENOM degrees per second the drawn
    // force is used as it is, and at twice that speed it is doubled.
    const Vector3 impulse = (right * force.x + up * force.y + forward * force.z) *
                            (staff->AngleDegPerSecond() / EXPLODE_NORM_DENOM);
    // The drawn centre is measured in half sizes from the middle, so 1 is the edge. A value of 0.5
    // in x on a bar 2 wide lies 0.5 to the right. The original scale is used, not the current one.
    const Vector3 point = transform.Position() + right * (center.x * originalScale.x * 0.5F) +
                          up * (center.y * originalScale.y * 0.5F) +
                          forward * (center.z * originalScale.z * 0.5F);
    body->AddImpulseAtPosition(impulse, point);
}

void CircularNoteBarController::StabilizeBody()
{
    // Both velocities are cleared before the body turns kinematic again, so the next use does not
    // inherit this explosion's motion.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->SetKinematic(true);
}

void CircularNoteBarController::RecalculateCenterCentralDistance()
{
    const float planetRadius = staff->Radius();
    const float width = originalScale.x;
    // Distance from the planet's centre to the middle of a chord as long as the bar is wide, which
    // puts the inner corners on the circle. For radius 5 and width 6 it is 4, and the corners at
    // (3, 4) are 5 away. The width must not exceed the diameter, or the root is not a number.
    centerCentralDistance = std::sqrt(planetRadius * planetRadius - width * width / 4.0F);
}

void CircularNoteBarController::CalculateBaseAngle()
{
    const double increment = staff->AngleIncrementPerBeatDeg();
    if (noteController->BoundNote()->invertedDirection)
    {
        baseAngleDeg = static_cast<float>(staff->InverseNoteBaseAngleDeg() + beatPosition * increment);
    }
    else
    {
        // Later beats start further back. With a base of 90 degrees, 30 degrees per beat and beat
        // 2, the offset is 30, so the bar stands at 90 when the staff's angle is 60. The inverted
        // case adds instead, giving 150, which reaches 90 at an inverse angle of -60.
        baseAngleDeg = static_cast<float>(staff->NoteBaseAngleDeg() - beatPosition * increment);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
