/*
 * Holds the line being edited and the last answer: Submit hands the line to the parser and, if it
 * is accepted, to the runner, and keeps the message of whichever had the last word.
 */
#include "common/debug/DebugCommandLine.h"

#include "common/debug/DebugCommandParser.h"

namespace Korvale::Tavrine::Common::Debug
{

DebugCommandLine::DebugCommandLine(DebugCommandRunner commandRunner)
    : runner(commandRunner)
{
    line.reserve(MAX_LENGTH);
}

void DebugCommandLine::Type(std::string_view text)
{
    for (const char c : text)
    {
        // Characters are dropped singly, so an overlong text keeps the part that fits.
        if (c >= ' ' && c <= '~' && line.size() < MAX_LENGTH)
        {
            line.push_back(c);
        }
    }
}

void DebugCommandLine::Erase()
{
    if (!line.empty())
    {
        line.pop_back();
    }
}

void DebugCommandLine::Submit()
{
    const DebugCommandParser::Result parsed = DebugCommandParser::Parse(line);
    // Emptying the line before the run is possible because the parsed result owns its strings.
    line.clear();
    if (!parsed.command)
    {
        answer = parsed.error;
        answerIsError = true;
        return;
    }
    DebugCommandRunner::Outcome outcome = runner.Run(*parsed.command);
    answer = std::move(outcome.message);
    answerIsError = !outcome.succeeded;
}

} // namespace Korvale::Tavrine::Common::Debug
