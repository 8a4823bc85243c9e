#pragma once

// Game-over rules that either end the game at the first failed note or never.

#include "game/general/IGameOverRulesResolver.h"

namespace Korvale::Tavrine::Game::General
{

class GameOverRulesResolver final : public IGameOverRulesResolver
{
public:
    explicit GameOverRulesResolver(bool gameOverOnNoteFail)
        : gameOverOnFailedNote(gameOverOnNoteFail)
    {
    }

    bool GameOverOnFailedNote() const override { return gameOverOnFailedNote; }

private:
    bool gameOverOnFailedNote;
};

} // namespace Korvale::Tavrine::Game::General
