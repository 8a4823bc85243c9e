/*
 * Keeps named values in a flat vector and finds them by a linear scan that compares hashes first
 * and names only when those agree. A hash passed to Find must come from HashName, or the entry is
 * missed.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <functional>

namespace Korvale::Engine
{

std::size_t MaterialPropertyBlock::HashName(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

void MaterialPropertyBlock::Set(std::string_view name, MaterialValue value)
{
    const std::size_t hash = HashName(name);
    for (Property& property : properties)
    {
        if (property.nameHash == hash && property.name == name)
        {
            property.value = value;
            return;
        }
    }
    properties.push_back({std::string(name), value, hash});
}

// The returned pointer goes into the vector, so it must not be kept once a new name is set.
const MaterialValue* MaterialPropertyBlock::Find(std::string_view name, std::size_t nameHash) const
{
    for (const Property& property : properties)
    {
        if (property.nameHash == nameHash && property.name == name)
        {
            return &property.value;
        }
    }
    return nullptr;
}

} // namespace Korvale::Engine
