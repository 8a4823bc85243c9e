#pragma once

// A template ("prefab"): a small builder function that creates an object tree. Each instance is a
// fresh copy made under the given parent; pools make theirs up front.

#include <functional>
#include <string>

namespace Korvale::Engine
{

class SceneObject;

class SceneTemplate
{
public:
    using Builder = std::function<void(SceneObject& root)>;

    SceneTemplate() = default;
    SceneTemplate(std::string name, Builder builder);

    bool IsSet() const { return static_cast<bool>(builder); }
    const std::string& Name() const { return name; }
    // Creates a child of `parent` named after the template and builds the copy into it.
    SceneObject& Instantiate(SceneObject& parent) const;

private:
    std::string name;
    Builder builder;
};

} // namespace Korvale::Engine
