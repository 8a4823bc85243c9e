#pragma once

// Texts do not wrap by themselves: shows a label on a text broken between words into lines no wider
// than a width as the text measures them, as far as single words allow; the label's own line breaks
// stay. It keeps its working storage, so that wrapping labels it has room for allocates nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace Korvale::Engine
{
class Text;
}

namespace Korvale::Library::Utils
{

class TextWrapper
{
public:
    // Room for labels of up to `length` bytes, here and in `text`.
    void Reserve(Engine::Text& text, std::size_t length);
    void Wrap(Engine::Text& text, std::string_view label, float width);

private:
    std::string wrapped;
    std::string line;
    std::string candidate;
};

} // namespace Korvale::Library::Utils
