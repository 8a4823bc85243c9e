#pragma once

// The user-visible texts that code sets, looked up by key in the table of the language in use, and
// the culture that counts shown to the player are written in.

#include <string>
#include <string_view>

namespace Korvale::Library::Localization
{

class CultureInfo;

class ILocalizationManager
{
public:
    virtual ~ILocalizationManager() = default;

    virtual const CultureInfo& CurrentCulture() const = 0;
    virtual bool Initialized() const = 0;
    // `language` is the system's language as a two-letter code ("en").
    virtual void Initialize(std::string_view language) = 0;
    // A key the table does not hold is a key-not-found failure.
    virtual const std::string& GetLocalizedText(std::string_view key) const = 0;
};

} // namespace Korvale::Library::Localization
