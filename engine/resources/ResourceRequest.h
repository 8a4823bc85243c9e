#pragma once

// An asynchronous load by resource path. It is done, with its asset or with none, in the frame in
// which the main thread received the worker's result; its completion callback runs then. A request
// that is not pending can be asked again for another path (ResourceManager::LoadAsync with the
// request), keeping its storage and its callback.

#include "engine/core/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class ResourceRequestBase : public IAsyncOperation
{
public:
    explicit ResourceRequestBase(std::string resourcePath)
        : path(std::move(resourcePath))
    {
    }
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0F : 0.0F; }
    const std::string& Path() const { return path; }
    // Asked for and not done yet.
    bool IsPending() const { return pending; }

protected:
    friend class ResourceManager;
    virtual void Complete(std::shared_ptr<const void> loaded) = 0;
    virtual void Restart(std::string_view newPath) = 0;

    std::string path;
    bool done = false;
    bool pending = false;
};

template <class T> class ResourceRequest final : public ResourceRequestBase
{
public:
    using Callback = std::function<void(const std::shared_ptr<const T>&)>;

    ResourceRequest(std::string resourcePath, Callback onCompleted)
        : ResourceRequestBase(std::move(resourcePath))
        , callback(std::move(onCompleted))
    {
    }
    // The loaded asset, or none when the load failed or has not finished.
    const std::shared_ptr<const T>& Asset() const { return asset; }

private:
    void Complete(std::shared_ptr<const void> loaded) override
    {
        asset = std::static_pointer_cast<const T>(std::move(loaded));
        done = true;
        pending = false;
        if (callback)
        {
            callback(asset);
        }
    }

    void Restart(std::string_view newPath) override
    {
        path.assign(newPath);
        asset.reset();
        done = false;
    }

    std::shared_ptr<const T> asset;
    Callback callback;
};

} // namespace Korvale::Engine
