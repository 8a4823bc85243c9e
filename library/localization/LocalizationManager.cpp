/*
 * Keeps the texts of one language at a time, loaded from a JSON asset with an "items" array of key
 * and value pairs. The constructor records the resource path and culture of each language;
 * Initialize loads the first table and SetLanguage replaces it later. Both go through
 * LoadLanguage, which uses the fallback for a language it does not know. That is why the requested
 * and the current language are kept apart. The getters defined here fail until Initialize has
 * succeeded.
 */
#include "library/localization/LocalizationManager.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "library/utils/ExceptionUtils.h"

#include <nlohmann/json.hpp>

namespace Korvale::Library::Localization
{

using Utils::ExceptionUtils;

LocalizationManager::LanguageInfo::LanguageInfo(std::string languageName, CultureInfo culture,
                                                std::string path)
    : language(std::move(languageName))
    , cultureInfo(std::move(culture))
    , resourcePath(std::move(path))
{
    ExceptionUtils::AssertArgumentNotNullOrEmpty(std::string_view(resourcePath), "resourcePath");
}

LocalizationManager::LocalizationManager(std::string fallback, const std::vector<LanguageInfo>& languageInfo,
                                         Engine::ResourceManager& resourceManager)
    : resources(resourceManager)
    , fallbackLanguage(std::move(fallback))
{
    for (const LanguageInfo& info : languageInfo)
    {
        // A language listed twice keeps its last entry. Both maps are filled together, so they
        // hold the same keys.
        localizationResources.insert_or_assign(info.Language(), info.ResourcePath());
        cultures.insert_or_assign(info.Language(), info.Culture());
    }
    // LoadLanguage uses the fallback's entry without testing that it was found, so it has to exist
    // from the start.
    if (!localizationResources.contains(fallbackLanguage))
    {
        throw Utils::ArgumentException(FALLBACK_MISSING_MESSAGE, "localizationFiles");
    }
}

void LocalizationManager::Initialize(std::string_view language)
{
    if (initialized)
    {
        throw Utils::InvalidOperationException(ALREADY_INITIALIZED_MESSAGE);
    }
    // Loaded before anything is recorded: if this throws, the manager stays uninitialised and
    // Initialize can be tried again.
    LoadLanguage(language);
    requestedLanguage = language;
    initialized = true;
}

void LocalizationManager::SetLanguage(std::string_view language)
{
    AssertInitialized();
    // If this throws, the previous language and its texts stay in use.
    LoadLanguage(language);
    requestedLanguage = language;
}

const std::string& LocalizationManager::RequestedLanguage() const
{
    AssertInitialized();
    return requestedLanguage;
}

const std::string& LocalizationManager::CurrentLanguage() const
{
    AssertInitialized();
    return currentLanguage;
}

const CultureInfo& LocalizationManager::CurrentCulture() const
{
    AssertInitialized();
    // Needs no check: `currentLanguage` is always a key of `localizationResources`, and `cultures`
    // has the same keys.
    return cultures.find(currentLanguage)->second;
}

// The reference points into the current table and becomes invalid when SetLanguage replaces it, so
// don't keep it across a language change.
const std::string& LocalizationManager::GetLocalizedText(std::string_view key) const
{
    AssertInitialized();
    const auto found = localizedStrings.find(key);
    if (found == localizedStrings.end())
    {
        throw Utils::KeyNotFoundException("The given key '" + std::string(key) +
                                          "' was not present in the dictionary.");
    }
    return found->second;
}

void LocalizationManager::LoadLanguage(std::string_view requested)
{
    auto resource = localizationResources.find(requested);
    if (resource == localizationResources.end())
    {
        // With "en" as fallback and no entry for "fr", a request for "fr" loads "en":
        // RequestedLanguage then gives "fr" and CurrentLanguage "en".
        resource = localizationResources.find(fallbackLanguage);
    }
    const std::string& path = resource->second;
    const auto asset = resources.Load<Engine::TextAsset>(path);
    // The table keeps the texts; the asset itself is not needed again.
    resources.Release(path);
    if (!asset || asset->text.empty())
    {
        throw Utils::InvalidOperationException(INVALID_ASSET_MESSAGE);
    }
    // With `false` as the last argument, malformed JSON gives a discarded value instead of an
    // exception. That is not an object, so it ends in the parsing error below.
    const auto data = nlohmann::json::parse(asset->text, nullptr, false);
    const auto items = data.is_object() ? data.find("items") : data.end();
    if (!data.is_object() || items == data.end() || !items->is_array() || items->empty())
    {
        throw Utils::InvalidOperationException(PARSING_ERROR_MESSAGE);
    }
    // Filled aside and swapped in, so a faulty asset never leaves half a table.
    std::map<std::string, std::string, std::less<>> table;
    for (const auto& item : *items)
    {
        const auto key = item.is_object() ? item.find("key") : item.end();
        const auto value = item.is_object() ? item.find("value") : item.end();
        // The object and end tests come first, so neither iterator is dereferenced unless it
        // points to a member.
        if (!item.is_object() || key == item.end() || value == item.end() || !key->is_string() ||
            !value->is_string())
        {
            throw Utils::InvalidOperationException(PARSING_ERROR_MESSAGE);
        }
        // emplace does not overwrite, so a repeated key shows up as `false` and rejects the asset
        // instead of one text silently winning.
        if (!table.emplace(key->get<std::string>(), value->get<std::string>()).second)
        {
            throw Utils::ArgumentException(DUPLICATE_KEY_MESSAGE_PREFIX + key->get<std::string>());
        }
    }
    localizedStrings.swap(table);
    // Takes the name from the entry that was loaded, not from `requested`, so it names the
    // fallback when that was used.
    currentLanguage = resource->first;
}

void LocalizationManager::AssertInitialized() const
{
    if (!initialized)
    {
        throw Utils::InvalidOperationException(NOT_INITIALIZED_MESSAGE);
    }
}

} // namespace Korvale::Library::Localization
