/*
 * Passes both requests straight to the localization manager it refers to. Nothing is cached here,
 * so a count follows whichever culture is current at the time of the call.
 */
#include "common/ui/LocalizedHudTexts.h"

#include "library/localization/CultureInfo.h"
#include "library/localization/ILocalizationManager.h"

namespace Korvale::Tavrine::Common::UI
{

LocalizedHudTexts::LocalizedHudTexts(const Library::Localization::ILocalizationManager& localizationManager)
    : localization(localizationManager)
{
}

std::string LocalizedHudTexts::GetLocalizedText(std::string_view key) const
{
    return localization.GetLocalizedText(key);
}

void LocalizedHudTexts::FormatCount(int count, std::string& target) const
{
    target = localization.CurrentCulture().FormatInteger(count);
}

} // namespace Korvale::Tavrine::Common::UI
