#pragma once

// Whether one failed note ends the game as a loss.

namespace Korvale::Tavrine::Game::General
{

class IGameOverRulesResolver
{
public:
    virtual ~IGameOverRulesResolver() = default;

    virtual bool GameOverOnFailedNote() const = 0;
};

} // namespace Korvale::Tavrine::Game::General
