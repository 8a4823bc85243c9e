/*
 * Removes a note's power data at setup, so a note set up earlier under powered rules does not keep
 * its old power.
 */
#include "game/general/PowerlessRulesResolver.h"

#include "game/level/NoteDynamicData.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::General
{

void PowerlessRulesResolver::InitializeNodeDynamicData(Level::NoteDynamicData* noteDynamicData) const
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(noteDynamicData, "noteDynamicData");
    noteDynamicData->powerData.reset();
}

} // namespace Korvale::Tavrine::Game::General
