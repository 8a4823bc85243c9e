#pragma once

// Work that a thread would do, run on the main thread a step at a time: a job's step does one small
// piece of its owner's work (one file, one queued write) and says whether it did any. The job takes
// part from its construction to its destruction; RunSteps, which ends every frame (FrameLoop), runs
// one step of each job. Main thread only, like everything a job touches.

#include <cstddef>
#include <functional>

namespace Korvale::Engine
{

class CooperativeJob
{
public:
    explicit CooperativeJob(std::function<bool()> step);
    ~CooperativeJob();
    CooperativeJob(const CooperativeJob&) = delete;
    CooperativeJob& operator=(const CooperativeJob&) = delete;

    // Runs this job's steps until one finds nothing to do.
    void RunUntilIdle();

    // One step of every job; a job started or ended by a step takes part from the next call. Returns
    // how many steps did work.
    static std::size_t RunSteps();

private:
    std::function<bool()> step;
};

} // namespace Korvale::Engine
