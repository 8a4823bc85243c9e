/*
 * Passes two start-up choices on through the engine context: the frame rate to its settings, the
 * loading priority to its resource manager.
 */
#include "common/EngineInitialization.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineSettings.h"
#include "engine/resources/ResourceManager.h"

namespace Korvale::Tavrine::Common
{

void EngineInitialization::Initialize(Engine::EngineContext& context)
{
    context.settings.SetTargetFrameRate(TARGET_FRAME_RATE);
}

void EngineInitialization::FinishStartUp(Engine::EngineContext& context)
{
    context.resources.SetBackgroundLoadingLowPriority();
}

} // namespace Korvale::Tavrine::Common
