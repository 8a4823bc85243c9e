#pragma once

// Reads every header and source file of the layers under a source root and reports each include that
// the layer rules refuse.

#include "tools/layercheck/IncludeScanner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LayerCheck
{

struct Violation
{
    std::string file; // from the source root
    Include include;
    std::string reason;

    // One line, as a compiler writes its errors, so that editors jump to the include.
    std::string Describe() const;
};

struct Report
{
    int filesChecked = 0;
    std::vector<Violation> violations; // in the order of the files' paths and their lines
};

class LayerCheck
{
public:
    // Throws std::runtime_error when the root is not a folder or a file cannot be read.
    static Report Run(const std::filesystem::path& root);
};

} // namespace Korvale::Tavrine::Tools::LayerCheck
