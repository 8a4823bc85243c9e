/*
 * Merges the action calls of several devices into one start and one end per side. AddDevice hands
 * out a slot whose calls come back to Take and Release, and these share the count in holders,
 * which equals the number of slots that hold the side.
 */
#include "game/controls/SharedActionHold.h"

#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Controls
{

SharedActionHold::SharedActionHold(IGameControlHandler& gameHandler)
    : handler(gameHandler)
{
}

IGameControlHandler& SharedActionHold::AddDevice()
{
    if (devicesCount == MAX_DEVICES)
    {
        throw Library::Utils::InvalidOperationException("Unable to add a control device - all slots taken.");
    }
    Device& device = devices[devicesCount++];
    device.owner = this;
    return device;
}

void SharedActionHold::Take(Device& device, Side side, double secondsBeforePoll)
{
    // A repeated start from one device must not count twice, or its single end would leave the
    // count above zero.
    if (device.held[side])
    {
        return;
    }
    device.held[side] = true;
    if (holders[side]++ > 0)
    {
        return;
    }
    switch (side)
    {
    case LEFT:
        handler.HandleActionLeftStart(secondsBeforePoll);
        break;
    case RIGHT:
        handler.HandleActionRightStart(secondsBeforePoll);
        break;
    default:
        handler.HandleActionMiddleStart();
        break;
    }
}

void SharedActionHold::Release(Device& device, Side side)
{
    if (!device.held[side])
    {
        return;
    }
    device.held[side] = false;
    // With two holders the first release gives 1 and stays silent; the second gives 0 and ends the
    // action.
    if (--holders[side] > 0)
    {
        return;
    }
    switch (side)
    {
    case LEFT:
        handler.HandleActionLeftEnd();
        break;
    case RIGHT:
        handler.HandleActionRightEnd();
        break;
    default:
        handler.HandleActionMiddleEnd();
        break;
    }
}

} // namespace Korvale::Tavrine::Game::Controls
