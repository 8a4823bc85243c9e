#pragma once

// A text file from the content: UTF-8, loaded from "path.json" or "path.txt".

#include <string>

namespace Korvale::Engine
{

struct TextAsset
{
    std::string text;
};

} // namespace Korvale::Engine
