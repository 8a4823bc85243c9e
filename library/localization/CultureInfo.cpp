/*
 * Holds a culture's name and minus sign, and writes whole numbers as plain digits behind that
 * sign.
 */
#include "library/localization/CultureInfo.h"

#include "library/utils/ExceptionUtils.h"

#include <charconv>

namespace Korvale::Library::Localization
{

CultureInfo::CultureInfo(std::string cultureName, std::string minusSign)
    : name(std::move(cultureName))
    , negativeSign(std::move(minusSign))
{
    // The members are checked, not the parameters, which have already been moved from.
    Utils::ExceptionUtils::AssertArgumentNotNullOrEmpty(std::string_view(name), "name");
    Utils::ExceptionUtils::AssertArgumentNotNullOrEmpty(std::string_view(negativeSign), "negativeSign");
}

// For -42 the cast gives 2^64 - 42, and subtracting that from zero wraps round to 42, which is
// written after the sign.
std::string CultureInfo::FormatInteger(std::int64_t value) const
{
    // The magnitude is written unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::string text = value < 0 ? negativeSign : std::string();
    text.append(digits, written.ptr);
    return text;
}

} // namespace Korvale::Library::Localization
