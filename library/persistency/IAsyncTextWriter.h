#pragma once

// Writes whole-file texts in the background, one after another in the order they were queued, so
// the frame loop never waits for storage.

#include <memory>

namespace Korvale::Library::Persistency
{

class TextFileData;

class IAsyncTextWriter
{
public:
    virtual ~IAsyncTextWriter() = default;

    // Queues one write and returns at once.
    virtual void EnqueueForWrite(std::shared_ptr<const TextFileData> textFileData) = 0;
    // Stops the background work; writes queued from then on wait for Resume.
    virtual void Suspend() = 0;
    // Continues with the queued writes.
    virtual void Resume() = 0;
};

} // namespace Korvale::Library::Persistency
