#pragma once

// The screens' texts from the localization service: labels from its string table, counts in its
// current culture.

#include "common/ui/IHudTexts.h"

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Common::UI
{

class LocalizedHudTexts final : public IHudTexts
{
public:
    // The manager must be initialised before the screens are built, and outlive them.
    explicit LocalizedHudTexts(const Library::Localization::ILocalizationManager& localizationManager);

    // A key the table does not hold is the table's key-not-found failure.
    std::string GetLocalizedText(std::string_view key) const override;
    void FormatCount(int count, std::string& target) const override;

private:
    const Library::Localization::ILocalizationManager& localization;
};

} // namespace Korvale::Tavrine::Common::UI
