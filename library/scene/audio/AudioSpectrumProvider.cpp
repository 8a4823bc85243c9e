/*
 * Stores the band count after refusing zero and negative ones, so a refused call leaves the
 * earlier count untouched.
 */
#include "library/scene/audio/AudioSpectrumProvider.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Library::Scene::Audio
{

void AudioSpectrumProvider::Initialize(int freqBandsCount)
{
    if (freqBandsCount <= 0)
    {
        throw Utils::ArgumentOutOfRangeException("freqBandsCount");
    }
    this->freqBandsCount = freqBandsCount;
}

} // namespace Korvale::Library::Scene::Audio
