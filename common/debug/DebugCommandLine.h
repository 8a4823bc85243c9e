#pragma once

// The developer command line: the line being typed (printable ASCII only, at most MAX_LENGTH
// characters), erased a character at a time, and run when submitted. The answer to the last command,
// done or refused, stays until the next one.

#include "common/debug/DebugCommandRunner.h"

#include <string>
#include <string_view>

namespace Korvale::Tavrine::Common::Debug
{

class DebugCommandLine
{
public:
    static constexpr std::size_t MAX_LENGTH = 60;

    explicit DebugCommandLine(DebugCommandRunner runner);

    void Type(std::string_view text);
    void Erase();
    // Parses and runs the line, then empties it.
    void Submit();

    const std::string& Line() const { return line; }
    const std::string& Answer() const { return answer; }
    bool AnswerIsError() const { return answerIsError; }

private:
    DebugCommandRunner runner;
    std::string line;
    std::string answer;
    bool answerIsError = false;
};

} // namespace Korvale::Tavrine::Common::Debug
