#pragma once

// What the game audio manager knows of one track of one sub: the positions read at the last two
// ticks, when its clip was scheduled, whether its part was reported finished, and its mute state.

namespace Korvale::Tavrine::Game::Scene::Audio
{

struct PlaybackInfo
{
    // Seconds into the clip as read at the last tick, and at the tick before.
    float time = 0.0F;
    float oldTime = 0.0F;
    // `time` as the source reported it, so that starts computed from it land on their sample.
    double preciseTime = 0.0;
    // Audio-clock seconds; -1 while nothing was scheduled.
    double scheduledStart = -1.0;
    bool finished = false;
    float defaultVolume = 1.0F;
    bool muted = false;
    // While above 0 the track stays at muted volume although it is unmuted: a brief replay sounds.
    float timeToWakeFromBriefMute = 0.0F;

    PlaybackInfo() = default;
    explicit PlaybackInfo(float sourceVolume)
        : defaultVolume(sourceVolume)
    {
    }

    // A new clip is scheduled: the mute state carries over.
    void ResetPlayback(double newScheduledStart)
    {
        time = 0.0F;
        oldTime = 0.0F;
        preciseTime = 0.0;
        finished = false;
        scheduledStart = newScheduledStart;
    }

    void Update(double newAudioTime)
    {
        oldTime = time;
        time = static_cast<float>(newAudioTime);
        preciseTime = newAudioTime;
    }
};

} // namespace Korvale::Tavrine::Game::Scene::Audio
