#pragma once

// The general record as a compact JSON object with "version" 1. The reader refuses a document it
// cannot trust (logging why) and clamps the run count to 0..100000.

#include "common/persistency/model/serializers/IGeneralInfoSerializer.h"

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

class GeneralInfoJsonSerializer final : public IGeneralInfoSerializer
{
public:
    static constexpr int MAX_RUN_COUNT = 100000;

    // Refusals are logged to `logger`.
    explicit GeneralInfoJsonSerializer(Library::Logging::ILogger* logger);

    std::optional<std::string> Serialize(const GeneralPersistentInfo& generalPersistentInfo) const override;
    std::optional<GeneralPersistentInfo> Deserialize(std::string_view textData) const override;

private:
    Library::Logging::ILogger* logger;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
