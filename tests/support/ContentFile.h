#pragma once

// The text of a file of the content the build assembled (tuning values, strings, generated levels),
// by its path inside the content folder; a missing file fails the test that asked for it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Korvale::Testing
{

inline std::string ReadContentFile(const std::filesystem::path& relative)
{
    std::ifstream file(std::filesystem::path(TAVRINE_CONTENT_DIR) / relative, std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("Missing content file " + relative.string());
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace Korvale::Testing
