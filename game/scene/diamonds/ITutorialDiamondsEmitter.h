#pragma once

// The tutorial level's diamond emitter: its one diamond belongs to one section, which does not finish
// until the diamond has been collected.

#include "game/scene/diamonds/IDiamondsEmitter.h"

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

class ITutorialDiamondsEmitter : public IDiamondsEmitter
{
public:
    // The current part belongs to the diamond's section and no diamond has been collected yet.
    virtual bool EmittingSectionCollecting() const = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Diamonds
