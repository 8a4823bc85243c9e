/*
 * Adapts the common note bar to a row whose bars touch, through its own scaling rules and a jump
 * that can begin part of the way in.
 */
#include "game/scene/planet/LongNoteBarController.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/planet/CircularNoteJumpController.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Planet
{

LongNoteBarController::LongNoteBarController(Settings barSettings)
    : CircularNoteBarController(barSettings)
{
}

void LongNoteBarController::StartJumpRaw(float initJumpProgress, float jumpDuration)
{
    jumpController->StartRaw(initJumpProgress, jumpDuration);
    SetState(State::Matched);
}

void LongNoteBarController::UpdateScaleMultiplier(float jumpShift)
{
    // A lifted bar widens, so that the bars of the row stay edge to edge.
    scaleMultiplier = (centerCentralDistance + jumpShift) / centerCentralDistance;
}

void LongNoteBarController::ApplyScaledScale(Engine::Vector3 newLocalScale)
{
    // Height takes only a quarter of the widening: at m = 1.2 the x and z sizes grow by 20 percent
    // and y by 5 percent.
    const float m = scaleMultiplier;
    Owner().GetTransform().SetLocalScale({newLocalScale.x * m,
                                          newLocalScale.y * ((m - 1.0F) * SCALE_MULT_Y_DIM_FACTOR + 1.0F),
                                          newLocalScale.z * m});
}

Engine::Vector3 LongNoteBarController::GetScaleInRunningState(float relativeFrontPos) const
{
    // The exponent keeps growth close to linear: halfway in, k is about 0.47. The clamp holds the
    // bar at its original scale beyond 1.
    const float k = std::clamp(std::pow(relativeFrontPos, 1.1F), 0.0F, 1.0F);
    return settings.minimalScale + (originalScale - settings.minimalScale) * k;
}

} // namespace Korvale::Tavrine::Game::Scene::Planet
