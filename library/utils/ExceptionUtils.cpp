/*
 * Checks arguments and throws a failure carrying the argument's name when one is missing, empty or
 * blank. The pointer forms deal with null themselves and hand the rest to the string_view forms.
 * Null strings raise ArgumentException, not ArgumentNullException, so a handler for the latter
 * does not see them.
 */
#include "library/utils/ExceptionUtils.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cctype>

namespace Korvale::Library::Utils
{

// Being no template, this overload wins over the pointer template for a SceneObject pointer; that
// is how the destroyed check gets applied.
void ExceptionUtils::AssertArgumentNotNull(const Engine::SceneObject* argument, std::string_view argName)
{
    if (argument == nullptr || argument->IsDestroyed())
    {
        throw ArgumentNullException(std::string(argName));
    }
}

void ExceptionUtils::AssertArgumentNotNullOrEmpty(const std::string* argument, std::string_view argName)
{
    if (argument == nullptr)
    {
        throw ArgumentException(NULL_OR_EMPTY_MESSAGE, std::string(argName));
    }
    AssertArgumentNotNullOrEmpty(std::string_view(*argument), argName);
}

void ExceptionUtils::AssertArgumentNotNullOrEmpty(std::string_view argument, std::string_view argName)
{
    if (argument.empty())
    {
        throw ArgumentException(NULL_OR_EMPTY_MESSAGE, std::string(argName));
    }
}

void ExceptionUtils::AssertArgumentNotNullOrWhitespace(const std::string* argument, std::string_view argName)
{
    if (argument == nullptr)
    {
        throw ArgumentException(NULL_OR_WHITESPACE_MESSAGE, std::string(argName));
    }
    AssertArgumentNotNullOrWhitespace(std::string_view(*argument), argName);
}

void ExceptionUtils::AssertArgumentNotNullOrWhitespace(std::string_view argument, std::string_view argName)
{
    // all_of is true for an empty range, so an empty string is refused too. The cast matters
    // because isspace is undefined for negative char values.
    if (std::all_of(argument.begin(), argument.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
    {
        throw ArgumentException(NULL_OR_WHITESPACE_MESSAGE, std::string(argName));
    }
}

} // namespace Korvale::Library::Utils
