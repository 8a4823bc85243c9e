#pragma once

// The failure of level data that does not hold together: a structural check of a level, section,
// verse, staff or specification, or a level asset that cannot be read. It may carry the failure
// that caused it. The checks of a record read from an asset run through InAsset, so that their
// failure names the asset's file.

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

    // Runs the checks of a record; a failure of the game's own kind coming out of them names the file the
    // record was read from and the field checked (either may be empty), and keeps the original as its
    // inner failure. A record built in code has no file, and its failures come out unchanged.
    template <class Checks>
    static void InAsset(const std::string& assetFile, const char* field, Checks checks)
    {
        try
        {
            checks();
        }
        catch (const Library::Utils::Exception& failure)
        {
            if (assetFile.empty())
            {
                throw;
            }
            std::string message = "Invalid level asset '" + assetFile + "': ";
            if (field != nullptr && *field != '\0')
            {
                message += field;
                message += ": ";
            }
            message += failure.what();
            throw LevelValidationException(message, std::current_exception());
        }
    }

    // The failure that caused this one; none when there was no such failure.
    const std::exception_ptr& InnerException() const { return inner; }

private:
    std::exception_ptr inner;
};

} // namespace Korvale::Tavrine::Game::Level
