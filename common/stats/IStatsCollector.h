#pragma once

// Three rates measured over half-second intervals: frames per second, how often the raw audio clock
// reading changes, and how often the processed audio time changes. The game's statistics sample the
// first two; the developer overlay shows all three. Each rate is 0 until its first interval ends.

namespace Korvale::Tavrine::Common::Stats
{

class IStatsCollector
{
public:
    virtual ~IStatsCollector() = default;

    virtual float FPS() const = 0;
    // Once per frame with the unscaled frame time.
    virtual void ReportFrame(float timeElapsed) = 0;
    virtual float RawAudioChangesPS() const = 0;
    // The audio clock before and after a frame, with the frame's game time.
    virtual void ReportRawAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed) = 0;
    virtual float AudioChangesPS() const = 0;
    // The processed playback time before and after a frame, with the frame's game time.
    virtual void ReportAudioChange(double oldAudioTime, double newAudioTime, float timeElapsed) = 0;
};

} // namespace Korvale::Tavrine::Common::Stats
