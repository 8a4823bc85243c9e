#pragma once

// A level record as a compact JSON object with "version" 1. Every member is required: one missing or
// of the wrong type refuses the whole record. Counts out of their range are clamped.

#include "common/persistency/model/serializers/ILevelInfoSerializer.h"

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

class LevelInfoJsonSerializer final : public ILevelInfoSerializer
{
public:
    static constexpr int MAX_STARS = 3;

    // Refusals are logged to `logger`.
    explicit LevelInfoJsonSerializer(Library::Logging::ILogger* logger);

    std::optional<LevelPersistentInfo> Deserialize(std::string_view textData) const override;
    // Writes the fields as they are, without clamping.
    std::optional<std::string> Serialize(const LevelPersistentInfo& levelPersistentInfo) const override;

private:
    Library::Logging::ILogger* logger;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
