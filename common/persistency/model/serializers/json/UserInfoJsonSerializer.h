#pragma once

// The user record as a compact JSON object with "version" 1; the reader refuses a document it cannot
// trust and logs why.

#include "common/persistency/model/serializers/IUserInfoSerializer.h"

namespace Korvale::Library::Logging
{
class ILogger;
}

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
{

class UserInfoJsonSerializer final : public IUserInfoSerializer
{
public:
    // Refusals are logged to `logger`.
    explicit UserInfoJsonSerializer(Library::Logging::ILogger* logger);

    std::optional<std::string> Serialize(const UserPersistentInfo& userPersistentInfo) const override;
    std::optional<UserPersistentInfo> Deserialize(std::string_view textData) const override;

private:
    Library::Logging::ILogger* logger;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers::Json
