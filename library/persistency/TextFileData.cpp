/*
 * Builds the record of one queued write and refuses a blank path or a null handler at creation,
 * before the worker ever sees it.
 */
#include "library/persistency/TextFileData.h"

#include "library/persistency/ITextWriteErrorHandler.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Persistency
{

using Utils::ExceptionUtils;

TextFileData::TextFileData(std::filesystem::path filePath, std::string textContent)
    : filePath(std::move(filePath))
    , textContent(std::move(textContent))
{
    // Reads the member, since the parameter of the same name has already been moved from.
    ExceptionUtils::AssertArgumentNotNullOrWhitespace(this->filePath.native(), "filePath");
}

TextFileData::TextFileData(std::filesystem::path filePath, std::string textContent,
                           std::shared_ptr<ITextWriteErrorHandler> errorHandler)
    : TextFileData(std::move(filePath), std::move(textContent))
{
    ExceptionUtils::AssertArgumentNotNull(errorHandler, "errorHandler");
    this->errorHandler = std::move(errorHandler);
}

} // namespace Korvale::Library::Persistency
