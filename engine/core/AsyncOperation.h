#pragma once

// Something that completes over several frames (a scene load, an asset load); tasks can wait for it.

namespace Korvale::Engine
{

class IAsyncOperation
{
public:
    virtual ~IAsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0..1; 1 once done.
    virtual float Progress() const = 0;
};

} // namespace Korvale::Engine
