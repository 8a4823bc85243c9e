/*
 * Downloads through Emscripten's asynchronous requests and passes progress and outcome to each
 * request's listener. A Request is stored under its own address, which is also the argument the
 * browser hands back to the callbacks. Loading, failing and stalling each Take it out of the map
 * before the listener hears of the end. One timer, running while requests are open, ends those
 * that have gone quiet.
 */
#include "engine/platform/web/WebContentFetcher.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/wget.h>
#include <string_view>
#include <vector>

namespace Korvale::Engine
{
namespace
{

constexpr double STALL_CHECK_INTERVAL_MS = 1000.0;

// A failure that cannot even be reported stays here rather than unwinding into the browser.
void Report(IContentFetcher::IListener& listener, std::string reason) noexcept
{
    try
    {
        listener.HandleFailed(std::move(reason));
    }
    catch (...)
    {
    }
}

} // namespace

WebContentFetcher::~WebContentFetcher()
{
    // The timer holds a plain pointer to this object, as do the open requests aborted below, so
    // none may outlive it.
    if (stallCheck != 0)
    {
        emscripten_clear_timeout(stallCheck);
    }
    for (auto& [key, request] : requests)
    {
        emscripten_async_wget2_abort(request->handle);
    }
}

void WebContentFetcher::Fetch(const std::string& address, IListener& listener)
{
    auto request = std::make_unique<Request>();
    request->owner = this;
    request->listener = &listener;
    request->address = address;
    // The start counts as an arrival, so a server that never answers is timed as well.
    request->lastArrival = emscripten_get_now();
    Request* started = request.get();
    requests.emplace(started, std::move(request));
    // The browser frees the bytes once HandleLoaded has returned.
    started->handle = emscripten_async_wget2_data(address.c_str(), "GET", "", started, 1, &HandleLoaded,
                                                  &HandleFailed, &HandleProgress);
    ScheduleStallCheck();
}

// The browser calls these between frames; nothing may throw out of them.
void WebContentFetcher::HandleLoaded(unsigned, void* request, void* data, unsigned size)
{
    auto& loaded = *static_cast<Request*>(request);
    // Taken out first, so the map no longer holds it if the listener starts another Fetch; it is
    // freed when this function returns.
    const auto taken = loaded.owner->Take(loaded);
    try
    {
        taken->listener->HandleArrived(std::string_view(static_cast<const char*>(data), size));
    }
    catch (const std::exception& error)
    {
        Report(*taken->listener, error.what());
    }
}

void WebContentFetcher::HandleFailed(unsigned, void* request, int status, const char* statusText)
{
    auto& failed = *static_cast<Request*>(request);
    const auto taken = failed.owner->Take(failed);
    // A status of 0 means no HTTP answer came; otherwise the reason reads like "HTTP 404 Not
    // Found".
    std::string reason = status == 0 ? std::string("no answer") : "HTTP " + std::to_string(status);
    if (statusText != nullptr && *statusText != '\0')
    {
        reason += std::string(" ") + statusText;
    }
    Report(*taken->listener, std::move(reason));
}

void WebContentFetcher::HandleProgress(unsigned, void* request, int loaded, int total)
{
    auto& arriving = *static_cast<Request*>(request);
    arriving.lastArrival = emscripten_get_now();
    // Negative counts become zero before the unsigned conversion, which would make them huge.
    arriving.listener->HandleProgress(static_cast<std::uint64_t>(loaded > 0 ? loaded : 0),
                                      static_cast<std::uint64_t>(total > 0 ? total : 0));
}

void WebContentFetcher::HandleStallCheck(void* owner)
{
    static_cast<WebContentFetcher*>(owner)->CheckStalls();
}

std::unique_ptr<WebContentFetcher::Request> WebContentFetcher::Take(Request& request)
{
    auto found = requests.find(&request);
    auto taken = std::move(found->second);
    requests.erase(found);
    return taken;
}

void WebContentFetcher::ScheduleStallCheck()
{
    if (stallCheck == 0 && !requests.empty())
    {
        stallCheck = emscripten_set_timeout(&HandleStallCheck, STALL_CHECK_INTERVAL_MS, this);
    }
}

void WebContentFetcher::CheckStalls()
{
    // The timer has fired and its id is spent; clearing it lets ScheduleStallCheck start the next
    // one.
    stallCheck = 0;
    const double now = emscripten_get_now();
    // Gathered first because Take erases from the map, and a listener may add to it, either of
    // which could upset the loop above.
    std::vector<Request*> stalled;
    for (auto& [key, request] : requests)
    {
        if (now - request->lastArrival > STALL_SECONDS * 1000.0)
        {
            stalled.push_back(key);
        }
    }
    for (Request* request : stalled)
    {
        emscripten_async_wget2_abort(request->handle);
        const auto taken = Take(*request);
        Report(*taken->listener,
               "nothing arrived for " + std::to_string(static_cast<int>(STALL_SECONDS)) + " s");
    }
    // Does nothing when no request is left, or when a listener's Fetch has already set the timer.
    ScheduleStallCheck();
}

} // namespace Korvale::Engine
