#pragma once

// The failure of level data that does not hold together: a structural check of a level, section,
// verse, staff or specification, or a level asset that cannot be read. It may carry the failure
// that caused it.

#include "library/utils/Exceptions.h"

#include <exception>
#include <string>

namespace Korvale::Tavrine::Game::Level
{

class LevelValidationException : public Library::Utils::Exception
{
public:
    static constexpr const char* DEFAULT_MESSAGE = "The level data is not valid.";

    LevelValidationException()
        : Exception(DEFAULT_MESSAGE)
    {
    }
    explicit LevelValidationException(const std::string& message)
        : Exception(message)
    {
    }
    LevelValidationException(const std::string& message, std::exception_ptr innerException)
        : Exception(message)
        , inner(std::move(innerException))
    {
    }

    // The failure that caused this one; none when there was no such failure.
    const std::exception_ptr& InnerException() const { return inner; }

private:
    std::exception_ptr inner;
};

} // namespace Korvale::Tavrine::Game::Level
