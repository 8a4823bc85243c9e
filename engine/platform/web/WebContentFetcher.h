#pragma once

// Content packages fetched by a browser page from its own host: a plain GET that any static host
// serves, its progress taken from the browser's download events. A fetch that stops arriving for
// STALL_SECONDS is given up and reported as failed, so nothing waits for it for ever.

#include "engine/resources/IContentFetcher.h"

#include <map>
#include <memory>

namespace Korvale::Engine
{

class WebContentFetcher final : public IContentFetcher
{
public:
    static constexpr double STALL_SECONDS = 30.0;

    WebContentFetcher() = default;
    // Fetches still under way are stopped; their listeners hear nothing more.
    ~WebContentFetcher() override;
    WebContentFetcher(const WebContentFetcher&) = delete;
    WebContentFetcher& operator=(const WebContentFetcher&) = delete;

    void Fetch(const std::string& address, IListener& listener) override;

private:
    struct Request
    {
        WebContentFetcher* owner = nullptr;
        IListener* listener = nullptr;
        std::string address;
        int handle = 0;
        // The page's clock, in milliseconds, when the last bytes came.
        double lastArrival = 0.0;
    };

    static void HandleLoaded(unsigned handle, void* request, void* data, unsigned size);
    static void HandleFailed(unsigned handle, void* request, int status, const char* statusText);
    static void HandleProgress(unsigned handle, void* request, int loaded, int total);
    static void HandleStallCheck(void* owner);
    // Takes the request out of those under way before its listener hears the end.
    std::unique_ptr<Request> Take(Request& request);
    void ScheduleStallCheck();
    void CheckStalls();

    std::map<Request*, std::unique_ptr<Request>> requests;
    long stallCheck = 0;
};

} // namespace Korvale::Engine
