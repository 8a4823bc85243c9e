// layercheck: keeps every include of the source tree pointing down its layers, from the launcher to
// the engine; the tests run it on the tree. It prints each include that points up or sideways and
// exits 1 when there is one.

#include "tools/layercheck/LayerCheck.h"

#include <cstring>
#include <exception>
#include <iostream>

using namespace Korvale::Tavrine::Tools::LayerCheck;

namespace
{

constexpr const char* USAGE = "usage: layercheck --root SOURCE_DIR\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--root") != 0)
    {
        std::cerr << USAGE;
        return 2;
    }
    try
    {
        const Report report = LayerCheck::Run(argv[2]);
        // A root without a single layer's file is a wrong root, not a tree that keeps to its layers.
        if (report.filesChecked == 0)
        {
            std::cerr << "layercheck: " << argv[2] << " holds no file of a layer; is it the source root?\n";
            return 2;
        }
        for (const Violation& violation : report.violations)
        {
            std::cout << violation.Describe() << '\n';
        }
        if (!report.violations.empty())
        {
            std::cout << report.violations.size()
                      << (report.violations.size() == 1 ? " include points" : " includes point")
                      << " up or sideways, in " << report.filesChecked << " files checked\n";
            return 1;
        }
        std::cout << report.filesChecked << " files checked, no include points up or sideways\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "layercheck: " << error.what() << '\n';
        return 2;
    }
}
