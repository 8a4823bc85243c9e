#pragma once

// A staff playing one verse part, as the timeline sees it: the timeline lets a canceled part's
// staves collapse and drops a finished part once both of its staves are done.

namespace Korvale::Tavrine::Game::Level
{

class IPartStaffController
{
public:
    virtual ~IPartStaffController() = default;

    // Every note has left the staff's active span.
    virtual bool IsDone() const = 0;
    virtual void StartCollapsing() = 0;
};

} // namespace Korvale::Tavrine::Game::Level
