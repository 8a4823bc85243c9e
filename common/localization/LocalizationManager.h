#pragma once

// The game's localization: the string tables of the languages the game ships (English, the fallback,
// and Spanish), and the names of levels. The tutorial level has a name of its own; every other level
// is named by its number, written in the current language's culture.

#include "common/localization/ITavrineLocalizationManager.h"
#include "library/localization/LocalizationManager.h"

namespace Korvale::Tavrine::Common::Localization
{

class LocalizationManager final : public Library::Localization::LocalizationManager,
                                  public ITavrineLocalizationManager
{
public:
    static constexpr const char* TUTORIAL_STRING_KEY = "tutorial_level_name";
    static constexpr const char* TUTORIAL_MARKER_STRING_KEY = "tutorial_marker";
    // {0} is the level's number.
    static constexpr const char* LEVEL_NAME_FORMAT_STRING_KEY = "level_name_format";
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // The languages the game ships, with their cultures and the paths of their strings assets.
    static std::vector<LanguageInfo> ShippedLanguages();

    explicit LocalizationManager(Engine::ResourceManager& resources);

    std::string GetLevelName(const Game::Level::LevelInfo* levelInfo) const override;
    std::string GetLevelShortName(const Game::Level::LevelInfo* levelInfo) const override;
};

} // namespace Korvale::Tavrine::Common::Localization
