#pragma once

// A timed linear change of a value: StartChange sets where it goes and how long it takes, and the
// owner steps it once per frame. Concrete changers say how two values are interpolated.
//
// The forms that step by "the frame's time" take the frame clock and use its scaled delta time, so
// a paused game (time scale 0) holds every change where it is.

#include "engine/core/FrameClock.h"
#include "engine/render/AnimationCurve.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Library::Utils
{

template <class T> class LinearValueChanger
{
public:
    virtual ~LinearValueChanger() = default;

    // Interpolates from `a` to `b`; `t` is clamped to [0, 1], and 1 gives exactly `b`.
    virtual T Lerp(const T& a, const T& b, float t) const = 0;

    const T& CurrentValue() const { return currentValue; }
    const T& TargetValue() const { return targetValue; }
    bool IsChanging() const { return isChanging; }

    void ChangeImmediate(const T& newValue)
    {
        StopChange();
        currentValue = newValue;
        // Callers compare the target with where they want to go next; it must not name a change
        // that has been abandoned.
        targetValue = newValue;
    }

    // Changes from wherever the value is now, so an interrupted change carries on smoothly. The
    // curve, when given, maps the elapsed fraction to the interpolation parameter and must outlive
    // the change. The value first moves at the next PerformUpdate.
    void StartChange(const T& newValue, float duration, const Engine::AnimationCurve* curve = nullptr)
    {
        if (duration <= MathUtils::ZERO_THRESHOLD)
        {
            ChangeImmediate(newValue);
            return;
        }
        StopChange();
        startValue = currentValue;
        targetValue = newValue;
        changeProgress = 0.0F;
        changeDuration = duration;
        changeCurve = curve;
        isChanging = true;
    }

    // Leaves the value where it has got to.
    void StopChange() { isChanging = false; }

    // True on every step of a change, including the one that completes it; false once idle.
    bool PerformUpdate(float deltaTime)
    {
        if (!isChanging)
        {
            return false;
        }
        changeProgress += deltaTime;
        const float fraction = changeProgress / changeDuration;
        const float parameter = changeCurve != nullptr ? changeCurve->Evaluate(fraction) : fraction;
        currentValue = Lerp(startValue, targetValue, parameter);
        if (changeDuration <= changeProgress)
        {
            isChanging = false;
        }
        return true;
    }

    bool PerformUpdate(const Engine::IFrameClock& clock) { return PerformUpdate(clock.DeltaTime()); }

protected:
    LinearValueChanger() = default;
    LinearValueChanger(const LinearValueChanger&) = default;
    LinearValueChanger& operator=(const LinearValueChanger&) = default;

private:
    T currentValue{};
    T startValue{};
    T targetValue{};
    bool isChanging = false;
    float changeDuration = 0.0F;
    float changeProgress = 0.0F;
    const Engine::AnimationCurve* changeCurve = nullptr;
};

} // namespace Korvale::Library::Utils
