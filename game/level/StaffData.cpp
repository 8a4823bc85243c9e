#include "game/level/StaffData.h"

#include "game/level/LevelValidationException.h"

namespace Korvale::Tavrine::Game::Level
{

using Library::Utils::InvalidOperationException;

void StaffData::Validate() const
{
    if (notes.empty())
    {
        throw LevelValidationException("Staff notes cannot be null or empty.");
    }
    if (bpm < 10.0F)
    {
        throw InvalidOperationException("Staff BPM has to be >= 10.");
    }
    if (beatsPerCycle <= 4)
    {
        throw InvalidOperationException("Staff beats per cycle has to be >= 5");
    }
    if (audioTrackResource.empty())
    {
        throw LevelValidationException("Staff audio track cannot be null or empty.");
    }
}

} // namespace Korvale::Tavrine::Game::Level
