#pragma once

// One queued whole-file write: where, the complete new content, and an optional handler for the
// failure of this one write. Immutable once created.

#include <filesystem>
#include <memory>
#include <string>

namespace Korvale::Library::Persistency
{

class ITextWriteErrorHandler;

class TextFileData
{
public:
    TextFileData(std::filesystem::path filePath, std::string textContent);
    TextFileData(std::filesystem::path filePath, std::string textContent,
                 std::shared_ptr<ITextWriteErrorHandler> errorHandler);

    const std::filesystem::path& FilePath() const { return filePath; }
    const std::string& TextContent() const { return textContent; }
    // Empty when the write has no handler of its own.
    const std::shared_ptr<ITextWriteErrorHandler>& ErrorHandler() const { return errorHandler; }

private:
    std::filesystem::path filePath;
    std::string textContent;
    std::shared_ptr<ITextWriteErrorHandler> errorHandler;
};

} // namespace Korvale::Library::Persistency
