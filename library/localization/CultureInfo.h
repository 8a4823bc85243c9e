#pragma once

// The number formatting rules that go with a language, named as a culture ("en-US"). The game writes
// only whole numbers for the player (counts, level numbers): plain digits, after the culture's minus
// sign when negative.

#include <cstdint>
#include <string>

namespace Korvale::Library::Localization
{

class CultureInfo
{
public:
    static constexpr const char* DEFAULT_NEGATIVE_SIGN = "-";

    // An empty name or negative sign is an argument failure naming it.
    explicit CultureInfo(std::string name, std::string negativeSign = DEFAULT_NEGATIVE_SIGN);

    const std::string& Name() const { return name; }
    const std::string& NegativeSign() const { return negativeSign; }
    std::string FormatInteger(std::int64_t value) const;

    bool operator==(const CultureInfo&) const = default;

private:
    std::string name;
    std::string negativeSign;
};

} // namespace Korvale::Library::Localization
