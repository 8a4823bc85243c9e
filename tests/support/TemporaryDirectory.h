#pragma once

// A fresh directory under the system's temporary folder, removed with everything in it at the end.

#include <filesystem>

namespace Korvale::Testing
{

class TemporaryDirectory
{
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace Korvale::Testing
