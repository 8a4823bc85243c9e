#pragma once

// Turns the general record into its stored text and back.

#include "common/persistency/model/GeneralPersistentInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
{

class IGeneralInfoSerializer
{
public:
    virtual ~IGeneralInfoSerializer() = default;

    // The record's document, or none when no text can be made of it.
    virtual std::optional<std::string>
    Serialize(const Model::GeneralPersistentInfo& generalPersistentInfo) const = 0;
    // The record a document holds, or none when the text is not such a document; a blank text is an
    // argument failure naming `textData`.
    virtual std::optional<Model::GeneralPersistentInfo> Deserialize(std::string_view textData) const = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
