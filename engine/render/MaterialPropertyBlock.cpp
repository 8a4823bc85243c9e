#include "engine/render/MaterialPropertyBlock.h"

namespace Korvale::Engine
{

void MaterialPropertyBlock::Set(std::string_view name, MaterialValue value)
{
    for (Property& property : properties)
    {
        if (property.name == name)
        {
            property.value = value;
            return;
        }
    }
    properties.push_back({std::string(name), value});
}

const MaterialValue* MaterialPropertyBlock::Find(std::string_view name) const
{
    for (const Property& property : properties)
    {
        if (property.name == name)
        {
            return &property.value;
        }
    }
    return nullptr;
}

} // namespace Korvale::Engine
