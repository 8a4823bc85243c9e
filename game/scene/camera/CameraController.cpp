/*
 * Keeps a camera aimed at the planet and decides its distance from moment to moment. Initialize
 * finds the camera and creates the pulse provider, SetupInitialTransition may start the opening
 * flight, and PerformUpdate then refits to the screen, runs the pulse and advances the flight, in
 * that order. The pulse provider works back through the callback methods at the end. Flight, pulse
 * and refit all place the camera through UpdateCameraPosition and measure from cameraDefaultPos,
 * while targetCameraZDif tells the flight where a pulse wants it to land.
 */
#include "game/scene/camera/CameraController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/SceneUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Camera
{
namespace
{

using Library::Utils::MathUtils;

constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0F;
constexpr float RADIANS_TO_DEGREES = 180.0F / std::numbers::pi_v<float>;

// Does not limit t, so a t outside 0 to 1 gives a result beyond a or b.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The turn that makes an object look along `direction` (its +Z) with its +Y kept upwards.
Engine::Quaternion LookRotation(Engine::Vector3 direction)
{
    const Engine::Vector3 d = direction.Normalized();
    // Straight ahead, (0, 0, 1), gives 0 degrees and (1, 0, 0) gives 90.
    const float yaw = std::atan2(d.x, d.z) * RADIANS_TO_DEGREES;
    // Rounding can push d.y slightly past 1, where asin gives NaN, hence the clamp. The sign is
    // turned because a positive turn about +X tips +Z downwards.
    const float pitch = -std::asin(std::clamp(d.y, -1.0F, 1.0F)) * RADIANS_TO_DEGREES;
    return Engine::Quaternion::AngleAxis(yaw, {0, 1, 0}) * Engine::Quaternion::AngleAxis(pitch, {1, 0, 0});
}

} // namespace

CameraController::CameraController(Settings tuning)
    : settings(std::move(tuning))
{
}

void CameraController::Initialize(Planet::PlanetController* planet)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    planetController = planet;
    sceneCamera = Owner().GetComponent<Engine::Camera>();
    if (sceneCamera == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize camera - no camera on its object.");
    }
    // The provider receives this controller as its callback and the played game as its source.
    pulseProvider = std::make_unique<Pulse::PulseProvider>(this, planet->PlayedGame());
    RecalculateDefaultCameraPos();
}

Engine::Vector3 CameraController::PlanetPosition() const
{
    return planetController->Owner().GetTransform().Position();
}

// Returns a distance, not a height: how far away the camera must stand for half its view to span
// 1.4 radii. For radius 1 and a 90 degree field of view that is 1.4; for 60 degrees it is about
// 2.42.
float CameraController::GetVisibleMinVertical(float radius) const
{
    return radius * VERTICAL_PLANET_VIS_COEF /
           std::tan(sceneCamera->FieldOfView() * 0.5F * DEGREES_TO_RADIANS);
}

float CameraController::GetVisibleMinHorizontal(float radius) const
{
    const float horizontalFieldOfView = Library::Utils::SceneUtils::GetHorizontalFieldOfView(*sceneCamera);
    return radius * HORIZONTAL_PLANET_VIS_COEF / std::tan(horizontalFieldOfView * 0.5F * DEGREES_TO_RADIANS);
}

bool CameraController::ShouldRecalculateDefaultCameraPos() const
{
    // Compared in whole pixels, so a change too small to alter the rounded size causes no refit.
    const Engine::Vector2 size = sceneCamera->PixelSize();
    return std::lround(size.x) != std::lround(lastScreenSize.x) ||
           std::lround(size.y) != std::lround(lastScreenSize.y);
}

void CameraController::RecalculateDefaultCameraPos()
{
    const float radius = planetController->Radius();
    // The larger distance satisfies both directions; on a narrow screen it is usually the
    // horizontal one.
    const float distance = std::max(GetVisibleMinVertical(radius), GetVisibleMinHorizontal(radius));
    cameraDefaultPos = PlanetPosition() + Engine::Vector3{0, 0, -distance};
    // Puts the camera at the default place at once, even during a flight or pulse; those set their
    // own position again when they next update.
    UpdateCameraPosition(cameraDefaultPos);
    lastScreenSize = sceneCamera->PixelSize();
}

void CameraController::UpdateCameraPosition(Engine::Vector3 newPosition)
{
    Engine::Transform& transform = Owner().GetTransform();
    transform.SetLocalPosition(newPosition);
    const Engine::Vector3 toPlanet = PlanetPosition() - transform.Position();
    // At the planet's own position there is no direction to look in, so the rotation is left as it
    // was.
    if (toPlanet.Length() > MathUtils::ZERO_THRESHOLD)
    {
        transform.SetLocalRotation(LookRotation(toPlanet));
    }
}

void CameraController::SetupInitialTransition()
{
    // The planet knows its size only once it has been initialised, after the camera.
    RecalculateDefaultCameraPos();
    const float firstAppearanceTime = planetController->FirstAppearanceTime();
    if (firstAppearanceTime > MathUtils::ZERO_THRESHOLD)
    {
        // A first appearance at 2 seconds gives a flight of 3.4 seconds.
        initialTransitionTime = firstAppearanceTime + INIT_TRANSITION_BONUS_TIME;
        StartInitialTransition();
    }
}

void CameraController::StartInitialTransition()
{
    initialTransitionStarted = true;
    initialTransitionProgressTime = 0.0F;
    // Cleared so that a flight with no pulse transition during it lands exactly on the default
    // position.
    targetCameraZDif = 0.0F;
    UpdateCameraPosition(GetInitTransitionPosition(0.0F));
}

Engine::Vector3 CameraController::GetInitTransitionPosition(float relativeProgress) const
{
    // Only the linear case is clamped; a curve's value is used as it comes and may carry the
    // camera beyond either end of the path.
    const float a = settings.initialTransitionCurve
                        ? settings.initialTransitionCurve->Evaluate(relativeProgress)
                        : std::clamp(relativeProgress, 0.0F, 1.0F);
    const Engine::Vector3 planet = PlanetPosition();
    const float distance = Engine::Vector3::Distance(cameraDefaultPos, planet);
    // With a default distance of 10 and the default settings, linear progress of 0.5 gives a
    // radius of 15 at 30 degrees. The height stays that of the default position throughout.
    const float radius = Lerp(distance * settings.initialTransitionDistanceCoef, distance, a);
    const float angle = Lerp(settings.initialTransitionAngle, 0.0F, a);
    const Engine::Vector2 onCircle = MathUtils::GetCoordsOnCircle(angle, radius);
    return {planet.x - onCircle.x, cameraDefaultPos.y, planet.z - onCircle.y};
}

void CameraController::UpdateInitialTransition()
{
    initialTransitionProgressTime += Owner().OwningScene().Context().clock.DeltaTime();
    // Ends the flight before the share can reach 1. The division below never meets a zero time,
    // because a flight starts only with a positive one.
    if (initialTransitionProgressTime >= initialTransitionTime)
    {
        StopInitialTransition();
        return;
    }
    UpdateCameraPosition(GetInitTransitionPosition(initialTransitionProgressTime / initialTransitionTime));
}

void CameraController::StopInitialTransition()
{
    initialTransitionStarted = false;
    // Lands on the depth last asked for by StartPulseTransition, or on the default position if
    // none was.
    UpdateCameraPosition(cameraDefaultPos + Engine::Vector3{0, 0, targetCameraZDif});
}

void CameraController::PerformUpdate(bool isRunning)
{
    // Checked even when the level is not running, so a resized screen is refitted during a stop.
    if (ShouldRecalculateDefaultCameraPos())
    {
        RecalculateDefaultCameraPos();
    }
    if (!isRunning)
    {
        return;
    }
    if (settings.isCameraPulsing)
    {
        pulseProvider->PerformUpdate();
    }
    // Comes after the pulse so that, while the flight lasts, its position replaces one the pulse
    // set in the same frame.
    if (initialTransitionStarted)
    {
        UpdateInitialTransition();
    }
}

bool CameraController::IsPulsing(const Level::LevelSection& section) const
{
    return section.pulseConfig.IsCameraPulsing();
}

float CameraController::GetPulsePeriod(const Level::LevelSection& section) const
{
    return section.pulseConfig.cameraPulsePeriod;
}

float CameraController::CalculateCameraZ(float relativePulse, const Level::LevelSection& section) const
{
    // Rises from 0 to 1 at half the pulse and falls back to 0 at its end. With a default z of -10
    // and a cameraZPulse of 2, a pulse of 0.25 gives 0.5 and so a depth of -9.
    const float triangle = relativePulse <= 0.5F ? 2.0F * relativePulse : 2.0F - 2.0F * relativePulse;
    // The camera stands on the planet's -Z side, so nearer is towards +Z.
    return cameraDefaultPos.z + triangle * section.pulseConfig.cameraZPulse;
}

void CameraController::UpdateControlledProperty(float relativePulse, const Level::LevelSection& section)
{
    UpdateCameraPosition({cameraDefaultPos.x, cameraDefaultPos.y, CalculateCameraZ(relativePulse, section)});
}

void CameraController::StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                                            const Level::ActivePartDescription& currentPart)
{
    cameraZAtMoveStart = Owner().GetTransform().LocalPosition().z;
    // Stored relative to the default depth, so the target follows when a refit changes
    // cameraDefaultPos.
    targetCameraZDif = CalculateCameraZ(relativePulse, section) - cameraDefaultPos.z;
    // During the flight only the target is noted, and the flight brings the camera there;
    // otherwise two movements would compete for the position.
    if (!initialTransitionStarted)
    {
        isPulseTransitionInProgress = true;
    }
    UpdatePulseTransition(currentPart);
}

void CameraController::UpdatePulseTransition(const Level::ActivePartDescription& currentPart)
{
    if (!isPulseTransitionInProgress)
    {
        return;
    }
    // A part with practically no duration counts as finished, which avoids dividing by zero and
    // moves the camera straight to its target.
    const float share = currentPart.duration > MathUtils::ZERO_THRESHOLD
                            ? std::clamp(currentPart.timeProgress / currentPart.duration, 0.0F, 1.0F)
                            : 1.0F;
    // From -10 towards -8, a quarter of the way through the part gives -9.5.
    const float z = cameraZAtMoveStart + share * (cameraDefaultPos.z + targetCameraZDif - cameraZAtMoveStart);
    UpdateCameraPosition({cameraDefaultPos.x, cameraDefaultPos.y, z});
}

void CameraController::EndPulseTransition()
{
    // A flight still under way is cut short here and the camera jumps to its target, leaving the
    // position to the pulse that follows.
    if (initialTransitionStarted)
    {
        StopInitialTransition();
    }
    isPulseTransitionInProgress = false;
}

} // namespace Korvale::Tavrine::Game::Scene::Camera
