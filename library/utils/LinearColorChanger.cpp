/*
 * Moves a colour from its present value to a target over a given time and, when it drives a
 * renderer, writes each step to it. StartChange records the two ends, the duration and the curve;
 * the owner then calls PerformUpdate with the time passed until it returns false. ChangeImmediate
 * skips the transition. The colour written may go through a mapper, while the stored one stays
 * unmapped.
 */
#include "library/utils/LinearColorChanger.h"

#include "engine/render/Drawable.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "library/utils/RendererUtils.h"

namespace Korvale::Library::Utils
{
namespace
{

float LerpChannel(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

LinearColorChanger::LinearColorChanger() = default;

LinearColorChanger::LinearColorChanger(Engine::Drawable* drawable)
    : LinearColorChanger(drawable, true, ColorMapper{})
{
}

// Delegates with an empty mapper so that the drawable is checked first; the mapper is then
// required here, though the constructor below accepts an empty one.
LinearColorChanger::LinearColorChanger(Engine::Drawable* drawable, ColorMapper mapper)
    : LinearColorChanger(drawable, true, ColorMapper{})
{
    ExceptionUtils::AssertArgumentNotNull(mapper, "colorMapperFunc");
    colorMapperFunc = std::move(mapper);
}

LinearColorChanger::LinearColorChanger(Engine::Drawable* drawable, bool drivesRenderer, ColorMapper mapper)
    : updatesRenderer(drivesRenderer)
    , colorMapperFunc(std::move(mapper))
{
    // When no renderer is driven, the drawable is ignored, even a null one, and
    // materialPropertyBlock stays empty.
    if (updatesRenderer)
    {
        ExceptionUtils::AssertArgumentNotNull(drawable, "renderer");
        renderer = drawable;
        materialPropertyBlock.emplace();
    }
}

void LinearColorChanger::ChangeImmediate(Engine::Color newColor)
{
    StopChange();
    currentColor = newColor;
    targetColor = newColor;
    SetRendererColor();
}

void LinearColorChanger::StartChange(Engine::Color newColor, float duration,
                                     const Engine::AnimationCurve* curve)
{
    // Besides skipping a pointless transition, this keeps zero out of the division in
    // PerformUpdate.
    if (duration <= MathUtils::ZERO_THRESHOLD)
    {
        ChangeImmediate(newColor);
        return;
    }
    StopChange();
    // Taken from currentColor and not from the old targetColor, since an interrupted change need
    // not have reached its target.
    startColor = currentColor;
    targetColor = newColor;
    changeProgress = 0.0F;
    changeDuration = duration;
    // Only the pointer is kept and it is read on each update, so the curve must outlive the
    // change.
    changeCurve = curve;
    isChanging = true;
}

bool LinearColorChanger::PerformUpdate(bool updateColorIfNotChanging, float deltaTime)
{
    if (!isChanging)
    {
        if (updateColorIfNotChanging)
        {
            SetRendererColor();
        }
        return false;
    }
    changeProgress += deltaTime;
    const float fraction = changeProgress / changeDuration;
    // The last fraction may pass 1: 0.52 s of a 0.5 s change gives 1.04. Without a curve Lerp then
    // returns the target exactly. With one, the change ends where the curve puts it, which is the
    // target when the value is 1 or more.
    const float parameter = changeCurve != nullptr ? changeCurve->Evaluate(fraction) : fraction;
    currentColor = Lerp(startColor, targetColor, parameter);
    SetRendererColor();
    if (changeDuration <= changeProgress)
    {
        isChanging = false;
    }
    // The update that finishes the change still returns true; false comes from the next call.
    return true;
}

bool LinearColorChanger::PerformUpdate(bool updateColorIfNotChanging, const Engine::IFrameClock& clock)
{
    return PerformUpdate(updateColorIfNotChanging, clock.DeltaTime());
}

void LinearColorChanger::SetRendererColor()
{
    // Must come before the write below, which dereferences the property block and the renderer.
    if (!updatesRenderer)
    {
        return;
    }
    // The mapped colour is not stored back; otherwise the mapping would build up from one change
    // to the next.
    const Engine::Color written = colorMapperFunc ? colorMapperFunc(currentColor) : currentColor;
    RendererUtils::SetColor(written, *materialPropertyBlock, *renderer);
}

// Values outside 0 to 1 give the nearer end, so a curve that overshoots is cut off there.
Engine::Color LinearColorChanger::Lerp(Engine::Color a, Engine::Color b, float t)
{
    // The ends are returned as they are: a + (b - a) need not round to b.
    if (t <= 0.0F)
    {
        return a;
    }
    if (t >= 1.0F)
    {
        return b;
    }
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t),
            LerpChannel(a.a, b.a, t)};
}

} // namespace Korvale::Library::Utils
