#pragma once

// The table of localized strings: one strings asset per language, loaded by resource path, with a
// fixed fallback language for systems whose language has no asset. A strings asset is one JSON object
// whose "items" array holds objects with the string members "key" and "value" (at least one item).
// A language is the system's two-letter code ("en", "es").

#include "library/localization/CultureInfo.h"
#include "library/localization/ILocalizationManager.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class ResourceManager;
}

namespace Korvale::Library::Localization
{

class LocalizationManager : public ILocalizationManager
{
public:
    static constexpr const char* NOT_INITIALIZED_MESSAGE = "Not initialized.";
    static constexpr const char* ALREADY_INITIALIZED_MESSAGE = "Localization manager already initialized.";
    static constexpr const char* INVALID_ASSET_MESSAGE = "Invalid localized strings asset.";
    static constexpr const char* PARSING_ERROR_MESSAGE = "Localized strings asset parsing error.";
    static constexpr const char* FALLBACK_MISSING_MESSAGE =
        "localizationFiles has to contain fallback language";
    static constexpr const char* DUPLICATE_KEY_MESSAGE_PREFIX =
        "An item with the same key has already been added. Key: ";

    class LanguageInfo
    {
    public:
        // An empty resource path is an argument failure "Argument cannot be null or empty." naming
        // `resourcePath`.
        LanguageInfo(std::string language, CultureInfo cultureInfo, std::string resourcePath);

        const std::string& Language() const { return language; }
        const CultureInfo& Culture() const { return cultureInfo; }
        const std::string& ResourcePath() const { return resourcePath; }

    private:
        std::string language;
        CultureInfo cultureInfo;
        std::string resourcePath;
    };

    // A later entry for the same language replaces an earlier one. Without an entry for the fallback
    // language, argument failure "localizationFiles has to contain fallback language" naming
    // `localizationFiles`. The assets are read through `resources`, which must outlive the manager.
    LocalizationManager(std::string fallbackLanguage, const std::vector<LanguageInfo>& languageInfo,
                        Engine::ResourceManager& resources);

    // The first language; a second call is an invalid-operation failure.
    void Initialize(std::string_view language) override;
    bool Initialized() const override { return initialized; }
    // Loads the language's table (or the fallback's when the language has none). A missing or empty
    // asset, or one that does not parse into at least one item, is an invalid-operation failure and
    // keeps the table that was in use; a key given twice is an argument failure.
    void SetLanguage(std::string_view language);

    // Before initialisation each of these is an invalid-operation failure "Not initialized.".
    const std::string& RequestedLanguage() const;
    const std::string& CurrentLanguage() const;
    const CultureInfo& CurrentCulture() const override;
    const std::string& GetLocalizedText(std::string_view key) const override;

private:
    void LoadLanguage(std::string_view language);
    void AssertInitialized() const;

    Engine::ResourceManager& resources;
    bool initialized = false;
    std::string fallbackLanguage;
    std::map<std::string, std::string, std::less<>> localizationResources;
    std::map<std::string, CultureInfo, std::less<>> cultures;
    std::string requestedLanguage;
    std::string currentLanguage;
    std::map<std::string, std::string, std::less<>> localizedStrings;
};

} // namespace Korvale::Library::Localization
