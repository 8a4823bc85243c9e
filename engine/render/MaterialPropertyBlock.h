#pragma once

// A set of named material values (colours, floats, 4-vectors, textures). Materials hold their
// defaults in one; a drawable holds its per-object overrides in another, so drawables keep sharing
// their material. Setting a value that is already present reuses its slot and allocates nothing.

#include "engine/core/Vector.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Korvale::Engine
{

class Texture;

using MaterialValue = std::variant<float, Vector4, Color, const Texture*>;

class MaterialPropertyBlock
{
public:
    struct Property
    {
        std::string name;
        MaterialValue value;
        // The name's hash, so that the renderer matches names to shader uniforms quickly.
        std::size_t nameHash = 0;
    };

    static std::size_t HashName(std::string_view name);

    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetVector(std::string_view name, Vector4 value) { Set(name, value); }
    void SetColor(std::string_view name, Color value) { Set(name, value); }
    void SetTexture(std::string_view name, const Texture* value) { Set(name, value); }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    float GetFloat(std::string_view name, float fallback = 0.0F) const { return Get(name, fallback); }
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const { return Get(name, fallback); }
    Color GetColor(std::string_view name, Color fallback = {1, 1, 1, 1}) const { return Get(name, fallback); }
    const Texture* GetTexture(std::string_view name) const { return Get<const Texture*>(name, nullptr); }

    // The value stored under a name whose hash is already known; none when it is not set.
    const MaterialValue* Find(std::string_view name, std::size_t nameHash) const;
    const MaterialValue* Find(std::string_view name) const { return Find(name, HashName(name)); }

    void Clear() { properties.clear(); }
    bool IsEmpty() const { return properties.empty(); }
    const std::vector<Property>& Properties() const { return properties; }

private:
    void Set(std::string_view name, MaterialValue value);
    template <class T> T Get(std::string_view name, T fallback) const
    {
        const MaterialValue* found = Find(name);
        const T* typed = found != nullptr ? std::get_if<T>(found) : nullptr;
        return typed != nullptr ? *typed : fallback;
    }

    std::vector<Property> properties;
};

} // namespace Korvale::Engine
