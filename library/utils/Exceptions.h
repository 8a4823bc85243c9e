/*
 * Defines a tree of exception types rooted in std::runtime_error, so a handler for std::exception
 * catches them as well. The argument failures share ArgumentException, which stores the
 * parameter's name; the others derive directly from Exception and carry only a message.
 */
#pragma once

// The failures of programming contracts and of level data. Each carries the system's exact message
// and, where one is named, the parameter's name; what() gives the message alone.

#include <stdexcept>
#include <string>
#include <utility>

namespace Korvale::Library::Utils
{

class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message)
    {
    }
    // Returns a copy, which stays usable after the exception is gone, unlike the pointer from
    // what().
    std::string Message() const { return what(); }
};

class ArgumentException : public Exception
{
public:
    static constexpr const char* DEFAULT_MESSAGE = "Value does not fall within the expected range.";

    // The message comes first here and the name second, the reverse of the two derived classes.
    // ArgumentException("x") therefore has the message "x" and an empty ParamName().
    explicit ArgumentException(const std::string& message = DEFAULT_MESSAGE, std::string paramName = {})
        : Exception(message)
        , paramName(std::move(paramName))
    {
    }
    // The name of the parameter at fault; empty when none was named.
    const std::string& ParamName() const { return paramName; }

private:
    std::string paramName;
};

class ArgumentNullException : public ArgumentException
{
public:
    // Hides the base class's constant of the same name, so the default argument below picks this
    // text.
    static constexpr const char* DEFAULT_MESSAGE = "Value cannot be null.";

    // A lone string is the parameter's name: ArgumentNullException("material") keeps the default
    // message and returns "material" from ParamName().
    explicit ArgumentNullException(std::string paramName, const std::string& message = DEFAULT_MESSAGE)
        : ArgumentException(message, std::move(paramName))
    {
    }
};

class ArgumentOutOfRangeException : public ArgumentException
{
public:
    static constexpr const char* DEFAULT_MESSAGE = "Specified argument was out of the range of valid values.";

    explicit ArgumentOutOfRangeException(std::string paramName, const std::string& message = DEFAULT_MESSAGE)
        : ArgumentException(message, std::move(paramName))
    {
    }
};

// Not an ArgumentException, so a handler for argument failures lets it through.
class InvalidOperationException : public Exception
{
public:
    explicit InvalidOperationException(const std::string& message)
        : Exception(message)
    {
    }
};

// Unrelated to ArgumentOutOfRangeException: catching one does not catch the other. It has no
// default message, so the thrower must supply one.
class IndexOutOfRangeException : public Exception
{
public:
    explicit IndexOutOfRangeException(const std::string& message)
        : Exception(message)
    {
    }
};

class NotImplementedException : public Exception
{
public:
    static constexpr const char* DEFAULT_MESSAGE = "The method or operation is not implemented.";

    explicit NotImplementedException(const std::string& message = DEFAULT_MESSAGE)
        : Exception(message)
    {
    }
};

// Has a default message but no place for the key; a thrower that wants the key reported must put
// it in the message.
class KeyNotFoundException : public Exception
{
public:
    static constexpr const char* DEFAULT_MESSAGE = "The given key was not present in the dictionary.";

    explicit KeyNotFoundException(const std::string& message = DEFAULT_MESSAGE)
        : Exception(message)
    {
    }
};

} // namespace Korvale::Library::Utils
