#pragma once

// A multicast event: handlers subscribe and unsubscribe by token and are called synchronously, in
// subscription order, when the event is raised on the main thread. Raising allocates nothing;
// raising with no subscriber does nothing. A handler may unsubscribe itself or others while the
// event is being raised; those removed are not called afterwards, and those added wait for the next
// raise.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Korvale::Library::Utils
{

template <class... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler)
    {
        const Token token = ++lastToken;
        // While raising, the list being walked must not move: newcomers wait aside.
        (raising == 0 ? subscribers : added).push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(Token token)
    {
        for (auto* list : {&subscribers, &added})
        {
            for (auto& subscriber : *list)
            {
                if (subscriber.token == token)
                {
                    subscriber.token = 0;
                    removedAny = true;
                }
            }
        }
        if (raising == 0)
        {
            Compact();
        }
    }

    // A failure thrown by a handler stops this raise and reaches the caller; the event stays usable.
    void Raise(Args... args)
    {
        ++raising;
        try
        {
            for (auto& subscriber : subscribers)
            {
                if (subscriber.token != 0)
                {
                    subscriber.handler(args...);
                }
            }
        }
        catch (...)
        {
            EndRaise();
            throw;
        }
        EndRaise();
    }

    bool HasSubscribers() const
    {
        for (const auto* list : {&subscribers, &added})
        {
            for (const auto& subscriber : *list)
            {
                if (subscriber.token != 0)
                {
                    return true;
                }
            }
        }
        return false;
    }

    void Clear()
    {
        for (auto* list : {&subscribers, &added})
        {
            for (auto& subscriber : *list)
            {
                subscriber.token = 0;
            }
        }
        removedAny = true;
        if (raising == 0)
        {
            Compact();
        }
    }

private:
    struct Subscriber
    {
        Token token;
        Handler handler;
    };

    void EndRaise()
    {
        --raising;
        if (raising == 0)
        {
            Compact();
        }
    }

    void Compact()
    {
        for (auto& subscriber : added)
        {
            subscribers.push_back(std::move(subscriber));
        }
        added.clear();
        if (removedAny)
        {
            std::erase_if(subscribers, [](const Subscriber& subscriber) { return subscriber.token == 0; });
            removedAny = false;
        }
    }

    std::vector<Subscriber> subscribers;
    std::vector<Subscriber> added;
    Token lastToken = 0;
    int raising = 0;
    bool removedAny = false;
};

} // namespace Korvale::Library::Utils
