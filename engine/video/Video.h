#pragma once

// A video asset: the encoded file kept in memory for the players that show it, what its pictures are
// (size, rate, count, length) and its first sound track decoded into a clip at the mixer's rate.
// Loaded by resource path from WebM, Matroska, MP4 or Ogg files; it never changes once loaded.

#include <cstdint>
#include <memory>
#include <string>

namespace Korvale::Engine
{

class AudioClip;
class ResourceManager;

class Video
{
public:
    // Reads the whole file to check it; throws std::runtime_error with the reason when it is damaged,
    // cut short or has no pictures. Safe on the loading worker.
    static std::shared_ptr<const Video> Decode(const std::string& bytes, int sampleRate);
    static void Register(ResourceManager& resources, int sampleRate);

    int Width() const { return width; }
    int Height() const { return height; }
    double FramesPerSecond() const { return framesPerSecond; }
    std::int64_t FrameCount() const { return frameCount; }
    // Until the last picture ends or the sound does, whichever is later.
    double Length() const { return length; }
    // None when the file has no sound.
    const std::shared_ptr<const AudioClip>& SoundTrack() const { return soundTrack; }
    const std::shared_ptr<const std::string>& Encoded() const { return encoded; }

private:
    std::shared_ptr<const std::string> encoded;
    int width = 0;
    int height = 0;
    double framesPerSecond = 0.0;
    std::int64_t frameCount = 0;
    double length = 0.0;
    std::shared_ptr<const AudioClip> soundTrack;
};

} // namespace Korvale::Engine
