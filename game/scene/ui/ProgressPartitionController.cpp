/*
 * Runs one segment's sprite through its uses. Initialize must come first, since it finds the
 * sprite and the clock; Activate then binds a span and starts the fade in, PerformUpdate keeps
 * placement and colour going, StartDissapearance begins the fade out, and Deactivate lets the span
 * go. The segment only points at its span, so the borders are read again at each placement.
 */
#include "game/scene/ui/ProgressPartitionController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/ui/GameProgressController.h"
#include "game/scene/ui/ProgressPartition.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

ProgressPartitionController::ProgressPartitionController(float appearance, float disappearance)
    : apperanceTime(appearance)
    , disapperanceTime(disappearance)
{
}

void ProgressPartitionController::Initialize(GameProgressController* controller)
{
    ExceptionUtils::AssertArgumentNotNull(controller, "progressController");
    rendererComponent = Owner().GetComponent<Engine::SpriteRenderer>();
    if (rendererComponent == nullptr)
    {
        throw InvalidOperationException("Unable to initialize a progress partition - its sprite is missing.");
    }
    progressController = controller;
    clock = &Owner().OwningScene().Context().clock;
    // Its quad is built now, when the level starts, so the first time it is shown allocates nothing.
    rendererComponent->PrepareMesh(Engine::ViewInfo{});
    Deactivate();
}

void ProgressPartitionController::Activate(ProgressPartition* shownPartition, Engine::Color color,
                                           int orderNumber)
{
    ExceptionUtils::AssertArgumentNotNull(shownPartition, "partition");
    rendererComponent->SetSortingOrder(orderNumber);
    partition = shownPartition;
    fullColor = color;
    Owner().SetActive(true);
    Engine::Color clear = color;
    clear.a = 0.0F;
    // The fade starts from the same tint with zero opacity, so a reused segment does not begin
    // with the colour its last use ended on.
    colorChanger.ChangeImmediate(clear);
    colorChanger.StartChange(color, apperanceTime);
    rendererComponent->SetColor(colorChanger.CurrentColor());
    // Set before PlaceInScene, which would otherwise stretch the segment over its whole span at
    // once.
    firstTimeAppearance = true;
    PlaceInScene();
}

// Only starts the fade: the object stays active and bound to its span until Deactivate.
void ProgressPartitionController::StartDissapearance()
{
    Engine::Color clear = fullColor;
    clear.a = 0.0F;
    colorChanger.StartChange(clear, disapperanceTime);
    rendererComponent->SetColor(colorChanger.CurrentColor());
}

void ProgressPartitionController::Deactivate()
{
    Owner().SetActive(false);
    partition = nullptr;
}

void ProgressPartitionController::PerformUpdate(bool isRunning)
{
    // Placement is refreshed even when not running; only the colour waits for `isRunning`.
    PlaceInScene();
    if (isRunning && colorChanger.PerformUpdate(*clock))
    {
        rendererComponent->SetColor(colorChanger.CurrentColor());
    }
}

void ProgressPartitionController::PlaceInScene()
{
    if (partition == nullptr)
    {
        return;
    }
    const float start = partition->RelativeStartTime();
    float end = partition->RelativeEndTime();
    if (firstTimeAppearance)
    {
        // For a span from 0.2 to 0.5, progress 0.3 ends the segment at 0.3 and progress 0.7 at
        // 0.5. Progress 0.1 gives 0.2, an empty segment instead of a reversed one.
        end = std::max(std::min(end, progressController->RelativeProgress()), start);
    }
    progressController->PlaceProgressObject(*rendererComponent, start, end);
}

} // namespace Korvale::Tavrine::Game::Scene::UI
