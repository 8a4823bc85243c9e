/*
 * Pins down how an event calls its handlers: in order of subscription, with the raised arguments,
 * and predictably when handlers change the list or throw. Subscribe returns a token, which
 * Unsubscribe takes to find the handler again. Most tests log a letter per call and compare the
 * whole log, so order and repeats are checked together.
 */
#include "library/utils/Event.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Korvale::Library::Utils::Event;

TEST(Event, RaisingWithoutSubscribersDoesNothing)
{
    Event<int> event;
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_NO_THROW(event.Raise(1));
}

TEST(Event, CallsHandlersInSubscriptionOrderWithTheArguments)
{
    struct Call
    {
        char handler;
        int number;
        // A copy, since the handler receives a reference to a string that exists just for the
        // duration of Raise.
        std::string text;
    };
    Event<int, const std::string&> event;
    std::vector<Call> calls;
    event.Subscribe([&](int n, const std::string& s) { calls.push_back({'a', n, s}); });
    event.Subscribe([&](int n, const std::string& s) { calls.push_back({'b', n, s}); });
    event.Raise(7, "x");
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0].handler, 'a');
    EXPECT_EQ(calls[1].handler, 'b');
    for (const Call& call : calls)
    {
        EXPECT_EQ(call.number, 7);
        EXPECT_EQ(call.text, "x");
    }
}

TEST(Event, UnsubscribedHandlersAreNotCalledAgain)
{
    Event<> event;
    std::vector<char> calls;
    const auto first = event.Subscribe([&] { calls.push_back('a'); });
    event.Subscribe([&] { calls.push_back('b'); });
    event.Unsubscribe(first);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'b'}));
    event.Clear();
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise();
    // The log still has the single entry from before Clear, so the second raise reached no
    // handler.
    EXPECT_EQ(calls.size(), 1U);
}

TEST(Event, HandlersMayUnsubscribeDuringARaise)
{
    Event<> event;
    std::vector<char> calls;
    // Declared ahead of the handlers because the first one captures them by reference. They get
    // their real values before Raise, which is when the handler reads them.
    Event<>::Token self = 0;
    Event<>::Token later = 0;
    self = event.Subscribe(
        [&]
        {
            calls.push_back('a');
            event.Unsubscribe(self);
            event.Unsubscribe(later);
        });
    event.Subscribe([&] { calls.push_back('b'); });
    later = event.Subscribe([&] { calls.push_back('c'); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'})) << "one removed during the raise is not called in it";
    // Both removals last: the first handler and the third are gone, and the one between them was
    // not skipped in either raise.
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b'}));
}

TEST(Event, HandlersAddedDuringARaiseWaitForTheNextOne)
{
    Event<> event;
    std::vector<char> calls;
    // Without this flag the handler would add another one on each raise, and the expected log
    // would grow.
    bool added = false;
    event.Subscribe(
        [&]
        {
            calls.push_back('a');
            if (!added)
            {
                added = true;
                event.Subscribe([&] { calls.push_back('n'); });
            }
        });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'a', 'n'}));
}

TEST(Event, StaysUsableAfterAHandlerThrows)
{
    Event<> event;
    std::vector<char> calls;
    bool fail = true;
    const auto thrower = event.Subscribe(
        [&]
        {
            if (fail)
            {
                throw std::runtime_error("handler failed");
            }
        });
    EXPECT_THROW(event.Raise(), std::runtime_error);

    fail = false;
    // An exception must not leave the event as if it were still raising. A handler added after the
    // failure has to be called by the next raise, not held back.
    event.Subscribe([&] { calls.push_back('n'); });
    event.Unsubscribe(thrower);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'n'}));
}

} // namespace
