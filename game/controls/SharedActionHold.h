#pragma once

// One held state per side for all of the player's devices: each device reports to its own slot, and
// the game hears a side start when the first device takes it and end when the last one lets go, so
// releasing a key does not end a hold that a finger still keeps on the screen.

#include "game/controls/IGameControlHandler.h"

#include <array>
#include <cstddef>

namespace Korvale::Tavrine::Game::Controls
{

class SharedActionHold final
{
public:
    static constexpr std::size_t MAX_DEVICES = 4;

    explicit SharedActionHold(IGameControlHandler& handler);
    SharedActionHold(const SharedActionHold&) = delete;
    SharedActionHold& operator=(const SharedActionHold&) = delete;

    // The handler one device reports to; an invalid-operation failure past MAX_DEVICES.
    IGameControlHandler& AddDevice();

private:
    enum Side : std::size_t
    {
        LEFT,
        RIGHT,
        MIDDLE,
        SIDES_COUNT,
    };

    class Device final : public IGameControlHandler
    {
    public:
        SharedActionHold* owner = nullptr;
        std::array<bool, SIDES_COUNT> held{};

        bool HandleBack() override { return owner->handler.HandleBack(); }
        void HandleActionLeftStart(double secondsBeforePoll) override
        {
            owner->Take(*this, LEFT, secondsBeforePoll);
        }
        void HandleActionLeftEnd() override { owner->Release(*this, LEFT); }
        void HandleActionRightStart(double secondsBeforePoll) override
        {
            owner->Take(*this, RIGHT, secondsBeforePoll);
        }
        void HandleActionRightEnd() override { owner->Release(*this, RIGHT); }
        void HandleActionMiddleStart() override { owner->Take(*this, MIDDLE, 0.0); }
        void HandleActionMiddleEnd() override { owner->Release(*this, MIDDLE); }
    };

    void Take(Device& device, Side side, double secondsBeforePoll);
    void Release(Device& device, Side side);

    IGameControlHandler& handler;
    std::array<Device, MAX_DEVICES> devices;
    std::size_t devicesCount = 0;
    std::array<int, SIDES_COUNT> holders{};
};

} // namespace Korvale::Tavrine::Game::Controls
