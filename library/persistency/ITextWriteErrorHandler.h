#pragma once

// Told about a background write that failed. Called on the writer's worker thread: a handler that
// must touch the game posts its work to the main thread.

#include <memory>
#include <string_view>

namespace Korvale::Library::Persistency
{

class TextFileData;

class ITextWriteErrorHandler
{
public:
    virtual ~ITextWriteErrorHandler() = default;

    // `errorCause` is the name of the failing FileIOResult, for instance "IOException".
    virtual void HandleError(const std::shared_ptr<const TextFileData>& textFileData,
                             std::string_view errorCause) = 0;
};

} // namespace Korvale::Library::Persistency
