#pragma once

// Argument checks that raise the library's contract failures with their fixed messages. The name of
// the argument is copied only into a failure, so a check that passes allocates nothing.

#include "library/utils/Exceptions.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Korvale::Engine
{
class SceneObject;
}

namespace Korvale::Library::Utils
{

class ExceptionUtils
{
public:
    static constexpr const char* NULL_OR_EMPTY_MESSAGE = "Argument cannot be null or empty.";
    static constexpr const char* NULL_OR_WHITESPACE_MESSAGE = "Argument cannot be null or whitespace.";

    template <class T> static void AssertArgumentNotNull(const T* argument, std::string_view argName)
    {
        if (argument == nullptr)
        {
            throw ArgumentNullException(std::string(argName));
        }
    }
    template <class T>
    static void AssertArgumentNotNull(const std::shared_ptr<T>& argument, std::string_view argName)
    {
        AssertArgumentNotNull(argument.get(), argName);
    }
    template <class Signature>
    static void AssertArgumentNotNull(const std::function<Signature>& argument, std::string_view argName)
    {
        if (!argument)
        {
            throw ArgumentNullException(std::string(argName));
        }
    }
    // A scene object that has been destroyed counts as missing.
    static void AssertArgumentNotNull(const Engine::SceneObject* argument, std::string_view argName);

    static void AssertArgumentNotNullOrEmpty(const std::string* argument, std::string_view argName);
    static void AssertArgumentNotNullOrEmpty(std::string_view argument, std::string_view argName);
    static void AssertArgumentNotNullOrWhitespace(const std::string* argument, std::string_view argName);
    static void AssertArgumentNotNullOrWhitespace(std::string_view argument, std::string_view argName);
};

} // namespace Korvale::Library::Utils
