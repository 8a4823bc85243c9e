/*
 * Stamps out object trees by creating a named child under the given parent and running the stored
 * builder on it; a template without a builder throws before anything is created.
 */
#include "engine/scene/SceneTemplate.h"

#include "engine/scene/SceneObject.h"

#include <stdexcept>

namespace Korvale::Engine
{

SceneTemplate::SceneTemplate(std::string templateName, Builder templateBuilder)
    : name(std::move(templateName))
    , builder(std::move(templateBuilder))
{
}

SceneObject& SceneTemplate::Instantiate(SceneObject& parent) const
{
    if (!builder)
    {
        throw std::logic_error("The template '" + name + "' has no builder.");
    }
    SceneObject& copy = parent.CreateChild(name);
    builder(copy);
    return copy;
}

} // namespace Korvale::Engine
