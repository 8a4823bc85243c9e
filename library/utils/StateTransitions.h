#pragma once

// A state machine's allowed switches written as a table: each row names the state it leaves, the state
// it enters and the hook that runs on the way, nullptr when nothing does. A switch without a row is the
// caller's mistake, an argument failure that names both states.

#include <cstddef>
#include <string_view>

namespace Korvale::Library::Utils
{

template <class State, class Hook> struct StateTransition
{
    State from;
    State to;
    Hook hook;
};

class StateTransitions
{
public:
    static constexpr const char* REFUSED_MESSAGE = "Unable to switch from state {0} to state {1}.";

    // The hook of the row from `from` to `to`; nameOf gives the states' names for the failure.
    template <class State, class Hook, std::size_t N, class NameOf>
    static constexpr Hook Find(const StateTransition<State, Hook> (&rows)[N], State from, State to,
                               NameOf nameOf)
    {
        for (const StateTransition<State, Hook>& row : rows)
        {
            if (row.from == from && row.to == to)
            {
                return row.hook;
            }
        }
        ThrowRefused(nameOf(from), nameOf(to));
    }

    [[noreturn]] static void ThrowRefused(std::string_view fromName, std::string_view toName);
};

} // namespace Korvale::Library::Utils
