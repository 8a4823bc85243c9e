/*
 * Checks the lookup of allowed state switches in a table whose rows hold a from state, a to state
 * and a hook. Find returns the hook of the matching row and throws when there is none, using the
 * naming function passed in to word the message.
 */
#include "library/utils/StateTransitions.h"

#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace Korvale::Library::Utils;

enum class Lamp
{
    Off,
    On,
    Broken,
};

const char* NameOf(Lamp lamp)
{
    switch (lamp)
    {
    case Lamp::Off:
        return "Off";
    case Lamp::On:
        return "On";
    case Lamp::Broken:
        return "Broken";
    }
    // Reached only by a value outside the enumeration, which the switch does not catch.
    return "Unknown";
}

// The hooks are only compared as member pointers, never called, so their bodies can stay empty.
struct LampHooks
{
    void Light() {}
    void Shatter() {}
};

using Hook = void (LampHooks::*)();
using Row = StateTransition<Lamp, Hook>;

// A null hook still means an allowed switch. On has two rows, so a lookup by the from state alone
// would return the wrong hook for one of them.
constexpr Row ROWS[] = {
    {Lamp::Off, Lamp::On, &LampHooks::Light},
    {Lamp::On, Lamp::Off, nullptr},
    {Lamp::On, Lamp::Broken, &LampHooks::Shatter},
    {Lamp::Broken, Lamp::Broken, nullptr},
};

TEST(StateTransitions, AnAllowedSwitchGivesTheHookOfItsOwnRow)
{
    struct Case
    {
        Lamp from;
        Lamp to;
        Hook hook;
    };
    const Case cases[] = {
        {Lamp::Off, Lamp::On, &LampHooks::Light},
        {Lamp::On, Lamp::Off, nullptr},
        {Lamp::On, Lamp::Broken, &LampHooks::Shatter},
        {Lamp::Broken, Lamp::Broken, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StateTransitions::Find(ROWS, c.from, c.to, &NameOf), c.hook)
            << NameOf(c.from) << " to " << NameOf(c.to);
    }
}

TEST(StateTransitions, ASwitchWithoutARowFailsNamingBothStates)
{
    struct Case
    {
        Lamp from;
        Lamp to;
        std::string message;
    };
    // Staying in a state needs a row too: Broken to Broken is listed, Off to Off is not.
    const Case cases[] = {
        {Lamp::Off, Lamp::Off, "Unable to switch from state Off to state Off."},
        {Lamp::Off, Lamp::Broken, "Unable to switch from state Off to state Broken."},
        {Lamp::Broken, Lamp::On, "Unable to switch from state Broken to state On."},
    };
    for (const Case& c : cases)
    {
        try
        {
            StateTransitions::Find(ROWS, c.from, c.to, &NameOf);
            ADD_FAILURE() << c.message << " was allowed";
        }
        catch (const ArgumentException& failure)
        {
            EXPECT_EQ(failure.what(), c.message);
            EXPECT_EQ(failure.ParamName(), "");
        }
    }
}

} // namespace
