#pragma once

// The texts the game's screens show, in the player's language: the labels looked up by key, and
// counts written as that language writes numbers.

#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::UI
{

class IHudTexts
{
public:
    virtual ~IHudTexts() = default;

    virtual std::string GetLocalizedText(std::string_view key) const = 0;
    // Replaces `target` with the count; reuses its storage, so it allocates nothing once warm.
    virtual void FormatCount(int count, std::string& target) const = 0;
};

} // namespace Korvale::Tavrine::Common::UI
