#pragma once

// What the three record documents share: parsing with the limits that keep a damaged or hostile file
// from exhausting the stack or memory, typed reading of members (a value of another type counts as
// missing), numbers that saturate to the 32-bit range, and the compact text. Included only by the
// JSON serializers, so the JSON library stays out of the widely included headers.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

class JsonRecordDocument
{
public:
    using Document = nlohmann::ordered_json;

    static constexpr const char* VERSION_KEY = "version";
    static constexpr int VERSION = 1;
    // The stored documents are a few hundred characters; anything far bigger is not one of them.
    static constexpr std::size_t MAX_DOCUMENT_LENGTH = 64 * 1024;
    // The stored documents are flat objects.
    static constexpr std::size_t MAX_NESTING_DEPTH = 16;

    // A new object holding "version" 1.
    static Document Create();
    // The parsed text; a text that is not JSON, or too long or too deeply nested, is logged as
    // `parseMessage` followed by the failure, and gives none.
    static std::optional<Document> Parse(std::string_view textData, std::string_view parseMessage,
                                         Library::Logging::ILogger& logger);
    // The compact text: no spaces, no line breaks, members in the order they were set; none when a
    // string is not valid UTF-8.
    static std::optional<std::string> Write(const Document& document);

    // A JSON number as a 32-bit integer: the fraction dropped, values beyond the range saturated.
    static std::optional<int> ReadInt(const Document& document, const char* key);
    static std::optional<bool> ReadBool(const Document& document, const char* key);
    static std::optional<std::string> ReadString(const Document& document, const char* key);

    // Drops the fraction and saturates to the 32-bit range; not-a-number gives 0.
    static int ToInt32Saturated(double value);
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
