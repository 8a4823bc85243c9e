/*
 * Sets up the library's localization with the shipped languages and turns levels into displayed
 * names. Both name methods check for a null level before reading its type; the tutorial then takes
 * a fixed string from the table, while other levels have their number formatted by the current
 * culture. The full name fills that number into a translated format, and the short name is the
 * number alone.
 */
#include "common/localization/LocalizationManager.h"

#include "game/level/LevelInfo.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Localization
{

using Game::Level::LevelInfo;
using Library::Localization::CultureInfo;
using Library::Utils::ExceptionUtils;

std::vector<LocalizationManager::LanguageInfo> LocalizationManager::ShippedLanguages()
{
    return {
        LanguageInfo("en", CultureInfo("en-US"), "Localization/en/strings"),
        LanguageInfo("es", CultureInfo("es-ES"), "Localization/es/strings"),
    };
}

LocalizationManager::LocalizationManager(Engine::ResourceManager& resources)
    : Library::Localization::LocalizationManager(FALLBACK_LANGUAGE, ShippedLanguages(), resources)
{
}

std::string LocalizationManager::GetLevelName(const LevelInfo* levelInfo) const
{
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    if (levelInfo->Type() == LevelInfo::LevelType::Tutorial)
    {
        return GetLocalizedText(TUTORIAL_STRING_KEY);
    }
    const std::string number = CurrentCulture().FormatInteger(levelInfo->Number());
    // Each language's table decides the wording: a format of "Level {0}" and the number 7 give
    // "Level 7".
    return Library::Logging::MessageFormat::Fill(GetLocalizedText(LEVEL_NAME_FORMAT_STRING_KEY), {number});
}

std::string LocalizationManager::GetLevelShortName(const LevelInfo* levelInfo) const
{
    ExceptionUtils::AssertArgumentNotNull(levelInfo, "levelInfo");
    if (levelInfo->Type() == LevelInfo::LevelType::Tutorial)
    {
        return GetLocalizedText(TUTORIAL_MARKER_STRING_KEY);
    }
    return CurrentCulture().FormatInteger(levelInfo->Number());
}

} // namespace Korvale::Tavrine::Common::Localization
