/*
 * Measures how large the planet appears from the camera by casting two rays that graze its sides
 * and seeing where they cross the plane through its centre. The midpoint and half the distance of
 * those crossings become the visualizer's position and scale. Initialize has to come first, as the
 * fit reads the camera and the planet without checking them, and the fit is repeated only when the
 * camera's position differs from the one remembered.
 */
#include "game/scene/audio/visual/AudioVisualizer.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

using Library::Utils::ExceptionUtils;

void AudioVisualizer::Initialize(Library::Scene::Audio::AudioSpectrumProvider* provider,
                                 Planet::PlanetController* planet, Engine::Camera* camera)
{
    ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(provider, "audioSpectrumProvider");
    ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    sceneCamera = camera;
    audioSpectrumProvider = provider;
    planetController = planet;
}

bool AudioVisualizer::FitIfCameraMoved()
{
    const Engine::Vector3 cameraPosition = sceneCamera->Owner().GetTransform().LocalPosition();
    // Only the camera's position is compared: turning the camera, or moving the planet, does not
    // by itself cause a new fit.
    if (cameraPosition == lastCameraPosition)
    {
        return false;
    }
    ScaleToFitPlanetOnScreen();
    // Remembered only after the fit succeeded, so that a fit that throws is tried again at the
    // next call.
    lastCameraPosition = cameraPosition;
    return true;
}

void AudioVisualizer::ScaleToFitPlanetOnScreen()
{
    const Engine::Transform& cameraTransform = sceneCamera->Owner().GetTransform();
    const Engine::Vector3 cameraPosition = cameraTransform.LocalPosition();
    const Engine::Vector3 planetPosition = planetController->Owner().GetTransform().LocalPosition();
    const float radius = planetController->Radius();
    const Engine::Vector3 toPlanet = planetPosition - cameraPosition;
    // Written as negated comparisons so that a NaN distance or radius is refused as well.
    const float distance = toPlanet.Length();
    // A camera on or inside the planet sees no outline.
    if (!(distance > radius) || !(radius > 0.0F))
    {
        throw Library::Utils::InvalidOperationException(INVALID_CONSTELLATION_MESSAGE);
    }
    // A grazing ray meets the radius at a right angle, so the sine of the half angle is radius /
    // distance. With radius 3 and distance 5 it is about 36.9 degrees; a camera looking straight
    // at the planet then has hits 3.75 either side of the centre, and the scale is 7.5 / 2 / 3 =
    // 1.25.
    const float halfAngle = std::asin(radius / distance) * 180.0F / std::numbers::pi_v<float>;
    const Engine::Vector3 up{0, 1, 0};
    const Engine::Plane plane = Engine::Plane::FromNormalAndPoint(cameraTransform.Forward(), planetPosition);
    const Engine::Ray first{cameraPosition,
                            (Engine::Quaternion::AngleAxis(halfAngle, up) * toPlanet).Normalized()};
    const Engine::Ray second{cameraPosition,
                             (Engine::Quaternion::AngleAxis(-halfAngle, up) * toPlanet).Normalized()};
    const std::optional<float> firstHit = plane.Raycast(first);
    const std::optional<float> secondHit = plane.Raycast(second);
    if (!firstHit.has_value() || !secondHit.has_value())
    {
        throw Library::Utils::InvalidOperationException(INVALID_CONSTELLATION_MESSAGE);
    }
    const Engine::Vector3 a = first.GetPoint(*firstHit);
    const Engine::Vector3 b = second.GetPoint(*secondHit);
    const float scale = Engine::Vector3::Distance(a, b) / 2.0F / radius;
    Engine::Transform& transform = Owner().GetTransform();
    // Local positions are used throughout without conversion, so the camera, the planet and this
    // object must have parents that share one space.
    transform.SetLocalPosition((a + b) * 0.5F);
    // Depth stays unscaled, so lengths along the view axis keep their size.
    transform.SetLocalScale({scale, scale, 1});
    transform.SetLocalRotation(cameraTransform.LocalRotation());
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual
