#pragma once

// Turns the user record into its stored text and back.

#include "common/persistency/model/UserPersistentInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
{

class IUserInfoSerializer
{
public:
    virtual ~IUserInfoSerializer() = default;

    // The record's document, or none when no text can be made of it.
    virtual std::optional<std::string>
    Serialize(const Model::UserPersistentInfo& userPersistentInfo) const = 0;
    // The record a document holds, or none when the text is not such a document; a blank text is an
    // argument failure naming `textData`.
    virtual std::optional<Model::UserPersistentInfo> Deserialize(std::string_view textData) const = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
