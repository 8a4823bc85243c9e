#pragma once

// How the bytes of a content package travel: started on the main thread, reporting there, between
// frames, how many bytes have come, then either all of them or why they could not come.

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class IContentFetcher
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        // `total` is 0 when the host does not say how much is coming.
        virtual void HandleProgress(std::uint64_t loaded, std::uint64_t total) = 0;
        // The listener hears nothing more after either of these.
        virtual void HandleArrived(std::string_view bytes) = 0;
        virtual void HandleFailed(std::string reason) = 0;
    };

    virtual ~IContentFetcher() = default;
    // `listener` must live until it has heard that the fetch arrived or failed, or until the
    // fetcher is gone.
    virtual void Fetch(const std::string& address, IListener& listener) = 0;
};

} // namespace Korvale::Engine
