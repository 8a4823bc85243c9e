#pragma once

// The frame clock: how much game time and real time one frame covers. The game reads it; the
// launcher advances it once per frame from a time source (real or manual).

namespace Korvale::Engine
{

// Where the clock reads real time from: the system's clock, or a manual one for tests.
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    // Seconds since some fixed moment; never goes backwards.
    virtual double Now() = 0;
};

// Read side of the frame clock, handed to everything that needs the frame's time.
class IFrameClock
{
public:
    virtual ~IFrameClock() = default;
    // Scaled frame delta in seconds: 0 while the time scale is 0.
    virtual float DeltaTime() const = 0;
    virtual float UnscaledDeltaTime() const = 0;
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float timeScale) = 0;
    // Scaled seconds since the open scene was loaded.
    virtual float TimeSinceSceneLoad() const = 0;
    // Scaled seconds since start-up: stands still while the time scale is 0.
    virtual double GameTime() const = 0;
    // Unscaled seconds since start-up.
    virtual double RealTime() const = 0;
    // Frames begun since start-up; the first frame is 1.
    virtual long long FrameCount() const = 0;
};

class FrameClock final : public IFrameClock
{
public:
    // A frame never covers more than this much time, so a stall (a debugger, a slow load) does not
    // make everything jump at once.
    static constexpr float MAX_DELTA_TIME = 0.25F;

    explicit FrameClock(ITimeSource& timeSource);

    // Begins a frame: reads the time source and derives this frame's deltas.
    void Advance();
    void MarkSceneLoaded() { timeSinceSceneLoad = 0.0F; }

    float DeltaTime() const override { return deltaTime; }
    float UnscaledDeltaTime() const override { return unscaledDeltaTime; }
    float TimeScale() const override { return timeScale; }
    void SetTimeScale(float newTimeScale) override;
    float TimeSinceSceneLoad() const override { return timeSinceSceneLoad; }
    double GameTime() const override { return gameTime; }
    double RealTime() const override { return realTime; }
    long long FrameCount() const override { return frameCount; }

private:
    ITimeSource& timeSource;
    double startTime;
    double realTime = 0.0;
    double gameTime = 0.0;
    float deltaTime = 0.0F;
    float unscaledDeltaTime = 0.0F;
    float timeScale = 1.0F;
    float timeSinceSceneLoad = 0.0F;
    long long frameCount = 0;
};

// A time source that moves only when told to: the headless loop steps it by a fixed frame time.
class ManualTimeSource final : public ITimeSource
{
public:
    double Now() override { return now; }
    void Step(double seconds) { now += seconds; }

private:
    double now = 0.0;
};

} // namespace Korvale::Engine
