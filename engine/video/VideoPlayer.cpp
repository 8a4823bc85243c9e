/*
 * Keeps a video's pictures and sound in step by timing both on the audio system's clock. Play and
 * the loop go through StartFrom, which fixes the clock time of the video's start and schedules the
 * sound; PerformUpdate then compares the time since with the decoder's queued pictures and shows
 * the latest one due. Pausing keeps the decoder's place, while stopping rewinds it.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/video/IVideoSurface.h"
#include "engine/video/Video.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>

namespace Korvale::Engine
{
namespace
{

// The containers store times to the millisecond and the clock counts mixed frames: a picture due
// within a microsecond of now is due.
constexpr double DUE_TOLERANCE = 1e-6;

} // namespace

VideoPlayer::VideoPlayer(AudioSystem& audioSystem)
    : audio(audioSystem)
{
}

VideoPlayer::~VideoPlayer()
{
    Close();
}

void VideoPlayer::Open(std::shared_ptr<const Video> opened, IVideoSurface& target)
{
    Close();
    // The old video is already closed, and the new one is stored only after its decoder exists, so
    // a throw here leaves the player empty and Play does nothing.
    decoder = std::make_unique<VideoDecoder>(opened, target.PixelWidth(), target.PixelHeight());
    video = std::move(opened);
    surface = &target;
}

void VideoPlayer::Close()
{
    // Comes before the video is dropped, since StopSound recognises its own sound by the video's
    // track.
    Stop();
    decoder.reset();
    video.reset();
    surface = nullptr;
}

void VideoPlayer::SetAudioOutput(AudioSource* source)
{
    StopSound();
    soundOutput = source;
}

std::int64_t VideoPlayer::FrameCount() const
{
    return video ? video->FrameCount() : 0;
}

double VideoPlayer::Time() const
{
    switch (state)
    {
    case State::Playing:
        // The clamp keeps the time from going negative should the clock read earlier than the
        // start.
        return std::max(0.0, audio.ClockTime() - startedAt);
    case State::Paused:
        return pausedAt;
    case State::Stopped:
        break;
    }
    return 0.0;
}

void VideoPlayer::Play()
{
    if (!video || state == State::Playing)
    {
        return;
    }
    // Paused at the very end, as PerformUpdate leaves a video that does not loop, the decoder has
    // run out, so it is rewound and playing starts from 0.
    if (state == State::Paused && pausedAt < video->Length())
    {
        StartFrom(pausedAt);
        return;
    }
    if (state == State::Paused)
    {
        Rewind();
    }
    StartFrom(0.0);
}

void VideoPlayer::Pause()
{
    if (state != State::Playing)
    {
        return;
    }
    // Read while still playing: once the state is Paused, Time would return the old pausedAt.
    pausedAt = Time();
    state = State::Paused;
    StopSound();
}

void VideoPlayer::Stop()
{
    if (state == State::Stopped)
    {
        return;
    }
    state = State::Stopped;
    StopSound();
    Rewind();
}

void VideoPlayer::Restart()
{
    Stop();
    Play();
}

void VideoPlayer::StartFrom(double seconds)
{
    state = State::Playing;
    // Resuming at 3.0 s when the clock reads 12.0 sets the start to 9.0, so at 12.5 Time gives
    // 3.5.
    startedAt = audio.ClockTime() - seconds;
    const auto& sound = video->SoundTrack();
    // A track shorter than the video stays silent when resumed past its end.
    if (soundOutput != nullptr && sound && seconds < sound->Length())
    {
        if (soundOutput->Clip() != sound)
        {
            soundOutput->SetClip(sound);
        }
        // The player loops by calling StartFrom again, so the source must not loop by itself.
        soundOutput->SetLoop(false);
        soundOutput->SetPosition(seconds);
        // Scheduled on the clock the picture reads, the sound and the picture start together.
        soundOutput->PlayScheduled(audio.ClockTime());
    }
}

void VideoPlayer::Rewind()
{
    frame = -1;
    if (decoder)
    {
        decoder->Rewind();
    }
}

void VideoPlayer::StopSound()
{
    // The source may have been given another clip since; that one is left playing.
    if (soundOutput != nullptr && video && soundOutput->Clip() == video->SoundTrack())
    {
        soundOutput->Stop();
    }
}

void VideoPlayer::PerformUpdate()
{
    if (state != State::Playing)
    {
        return;
    }
    const double now = Time();
    // With pictures at 0.00, 0.04, 0.08 and 0.12 and now at 0.09, three are due: two are dropped
    // and the one at 0.08 is shown. Front gives null where no picture is ready, which ends the
    // count.
    int due = 0;
    for (const VideoDecoder::Picture* next = decoder->Front(0);
         next != nullptr && next->time <= now + DUE_TOLERANCE; next = decoder->Front(due))
    {
        ++due;
    }
    if (due > 0)
    {
        // Pictures whose time passed while a later one was ready are never shown.
        for (int skipped = 1; skipped < due; ++skipped)
        {
            decoder->Pop();
        }
        VideoDecoder::Picture& shown = *decoder->Front(0);
        surface->Show(shown.pixels, shown.frame);
        frame = shown.frame;
        // Popped only after its pixels and number are used, because `shown` refers into the
        // decoder's queue.
        decoder->Pop();
        return;
    }
    // Reached only when no picture was due, and it waits for the decoder too, so late last
    // pictures still appear before the end.
    if (now >= video->Length() && decoder->Finished())
    {
        if (looping)
        {
            Rewind();
            StartFrom(0.0);
            return;
        }
        pausedAt = video->Length();
        state = State::Paused;
        StopSound();
    }
}

void VideoPlayer::WaitForDecoder()
{
    if (decoder)
    {
        decoder->WaitUntilAhead();
    }
}

} // namespace Korvale::Engine
