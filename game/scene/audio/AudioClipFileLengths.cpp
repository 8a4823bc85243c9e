/*
 * Gives a clip's logical length by reading its raw length from the file's header and letting
 * AudioHandler apply the track type's rule to it. Raw lengths are remembered per path in a mutable
 * map that const calls fill, so calls from several threads would need a lock around them.
 */
#include "game/scene/audio/AudioClipFileLengths.h"

#include "common/audio/AudioHandler.h"
#include "engine/audio/AudioClipInfo.h"
#include "engine/core/LogSink.h"

namespace Korvale::Tavrine::Game::Scene::Audio
{

using Common::Audio::AudioHandler;

AudioClipFileLengths::AudioClipFileLengths(const Engine::ResourceManager& resourceManager,
                                           Engine::ILogSink& logSink)
    : resources(resourceManager)
    , log(logSink)
{
}

float AudioClipFileLengths::GetAudioClipLogicalLength(std::string_view resourcePath,
                                                      Level::AudioTrackType type) const
{
    return AudioHandler::GetLogicalAudioClipLength(RawLength(resourcePath), type);
}

double AudioClipFileLengths::RawLength(std::string_view resourcePath) const
{
    const auto known = rawLengths.find(resourcePath);
    if (known != rawLengths.end())
    {
        return known->second;
    }
    std::string reason;
    const auto info = Engine::AudioClipInfo::Read(resources, resourcePath, reason);
    if (!info)
    {
        log.Write(Engine::LogLevel::Warning,
                  "Unable to measure the audio clip '" + std::string(resourcePath) + "': " + reason + ".");
    }
    const double length = info ? info->Length() : 0.0;
    // A failed read is remembered too, as 0.0, so a bad path is read and logged once and not again
    // on later calls.
    rawLengths.emplace(resourcePath, length);
    return length;
}

} // namespace Korvale::Tavrine::Game::Scene::Audio
