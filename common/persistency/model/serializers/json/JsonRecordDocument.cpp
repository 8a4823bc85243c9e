/*
 * Provides the shared base of the JSON records: creating a versioned object, parsing text within
 * size and nesting limits, writing it out, and reading typed members. Failures come back as none
 * instead of exceptions, and only Parse logs them. The readers treat a missing member and one of
 * the wrong type alike, so the caller decides whether that is a default or a refusal.
 */
#include "common/persistency/model/serializers/json/JsonRecordDocument.h"

#include "engine/resources/JsonNesting.h"
#include "library/logging/ILogger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{
namespace
{

constexpr auto INT_MIN_VALUE = std::numeric_limits<int>::min();
constexpr auto INT_MAX_VALUE = std::numeric_limits<int>::max();

// Returns a pointer into the document, valid only while the document lives unchanged. A root that
// is not an object, such as an array, has no members, so every read from it gives none.
const JsonRecordDocument::Document* Member(const JsonRecordDocument::Document& document, const char* key)
{
    if (!document.is_object())
    {
        return nullptr;
    }
    const auto found = document.find(key);
    return found == document.end() ? nullptr : &*found;
}

} // namespace

JsonRecordDocument::Document JsonRecordDocument::Create()
{
    Document document = Document::object();
    document[VERSION_KEY] = VERSION;
    return document;
}

std::optional<JsonRecordDocument::Document> JsonRecordDocument::Parse(std::string_view textData,
                                                                      std::string_view parseMessage,
                                                                      Library::Logging::ILogger& logger)
{
    try
    {
        // Both limits are checked on the raw text, before the parser builds anything from it.
        // Their exceptions are caught below, so an oversized text is logged and refused just like
        // malformed JSON.
        if (textData.size() > MAX_DOCUMENT_LENGTH)
        {
            throw std::length_error("the document is longer than " + std::to_string(MAX_DOCUMENT_LENGTH) +
                                    " characters");
        }
        if (Engine::JsonNesting::Exceeds(textData, MAX_NESTING_DEPTH))
        {
            throw std::length_error("the document is nested deeper than " +
                                    std::to_string(MAX_NESTING_DEPTH) + " levels");
        }
        return Document::parse(textData.begin(), textData.end());
    }
    catch (const std::exception& failure)
    {
        logger.LogException(parseMessage, failure);
        return std::nullopt;
    }
}

std::optional<std::string> JsonRecordDocument::Write(const Document& document)
{
    try
    {
        // With its default settings dump throws on strings that are not valid UTF-8; the caller
        // then gets none instead of a partial text.
        return document.dump();
    }
    catch (const nlohmann::json::exception&)
    {
        return std::nullopt;
    }
}

std::optional<int> JsonRecordDocument::ReadInt(const Document& document, const char* key)
{
    const Document* value = Member(document, key);
    if (value == nullptr || !value->is_number())
    {
        return std::nullopt;
    }
    // Must come before the integer test, which also holds for unsigned values:
    // 18446744073709551615 read as a signed 64-bit number would turn into -1, while here it gives
    // 2147483647.
    if (value->is_number_unsigned())
    {
        return static_cast<int>(std::min<std::uint64_t>(value->get<std::uint64_t>(), INT_MAX_VALUE));
    }
    if (value->is_number_integer())
    {
        return static_cast<int>(
            std::clamp<std::int64_t>(value->get<std::int64_t>(), INT_MIN_VALUE, INT_MAX_VALUE));
    }
    // Fractions and integers too large for 64 bits arrive as doubles: 12.9 gives 12, and 1e30
    // gives 2147483647.
    return ToInt32Saturated(value->get<double>());
}

std::optional<bool> JsonRecordDocument::ReadBool(const Document& document, const char* key)
{
    const Document* value = Member(document, key);
    if (value == nullptr || !value->is_boolean())
    {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::string> JsonRecordDocument::ReadString(const Document& document, const char* key)
{
    const Document* value = Member(document, key);
    if (value == nullptr || !value->is_string())
    {
        return std::nullopt;
    }
    return value->get<std::string>();
}

// Drops the fraction towards zero, so -2.7 gives -2, and holds values beyond the int range,
// infinities included, at the nearest limit.
int JsonRecordDocument::ToInt32Saturated(double value)
{
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    // Compared as doubles first: converting a double outside the int range is undefined.
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(INT_MIN_VALUE))
    {
        return INT_MIN_VALUE;
    }
    if (truncated >= static_cast<double>(INT_MAX_VALUE))
    {
        return INT_MAX_VALUE;
    }
    return static_cast<int>(truncated);
}

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
