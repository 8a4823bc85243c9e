#pragma once

// Turns the level record into its stored text and back.

#include "common/persistency/model/LevelPersistentInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
{

class ILevelInfoSerializer
{
public:
    virtual ~ILevelInfoSerializer() = default;

    // The record a document holds, or none when the text is not such a document; a blank text is an
    // argument failure naming `textData`.
    virtual std::optional<Model::LevelPersistentInfo> Deserialize(std::string_view textData) const = 0;
    // The record's document, or none when no text can be made of it.
    virtual std::optional<std::string>
    Serialize(const Model::LevelPersistentInfo& levelPersistentInfo) const = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model::Serializers
