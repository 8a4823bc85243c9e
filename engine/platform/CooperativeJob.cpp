/*
 * Keeps one program-wide list of plain job pointers, which jobs join and leave by themselves, and
 * runs a step of each per pass.
 */
#include "engine/platform/CooperativeJob.h"

#include <algorithm>
#include <vector>

namespace Korvale::Engine
{
namespace
{

// The jobs taking part; a job that ends while the steps run leaves an empty slot, removed after them.
struct JobList
{
    std::vector<CooperativeJob*> jobs;
    bool running = false;
};

JobList& Jobs()
{
    static JobList list;
    return list;
}

} // namespace

CooperativeJob::CooperativeJob(std::function<bool()> jobStep)
    : step(std::move(jobStep))
{
    Jobs().jobs.push_back(this);
}

CooperativeJob::~CooperativeJob()
{
    JobList& list = Jobs();
    const auto found = std::find(list.jobs.begin(), list.jobs.end(), this);
    if (found == list.jobs.end())
    {
        return;
    }
    // RunSteps is walking the list by index; erasing now would shift the later jobs and make one
    // miss its turn.
    if (list.running)
    {
        *found = nullptr;
    }
    else
    {
        list.jobs.erase(found);
    }
}

void CooperativeJob::RunUntilIdle()
{
    while (step())
    {
    }
}

std::size_t CooperativeJob::RunSteps()
{
    JobList& list = Jobs();
    list.running = true;
    std::size_t worked = 0;
    // Fixed before the pass: with three jobs, a fourth started by a step lands beyond the count
    // and waits.
    const std::size_t count = list.jobs.size();
    try
    {
        for (std::size_t index = 0; index < count; ++index)
        {
            if (list.jobs[index] != nullptr && list.jobs[index]->step())
            {
                ++worked;
            }
        }
    }
    catch (...)
    {
        // Reset even when a step throws, or later destructors would go on leaving empty slots.
        list.running = false;
        std::erase(list.jobs, nullptr);
        throw;
    }
    list.running = false;
    std::erase(list.jobs, nullptr);
    return worked;
}

} // namespace Korvale::Engine
