#pragma once

// A fault in a level source or in the level it describes, reported with the file and line it is at.

#include <stdexcept>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class ScoreError : public std::runtime_error
{
public:
    ScoreError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(Where(file, line).append(": ").append(message))
    {
    }

private:
    static std::string Where(const std::string& file, int line)
    {
        std::string where = file;
        if (line > 0)
        {
            where.append(":").append(std::to_string(line));
        }
        return where;
    }
};

} // namespace Korvale::Tavrine::Tools::LevelGen
