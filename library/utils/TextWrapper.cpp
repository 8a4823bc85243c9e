/*
 * Fills each line word by word for as long as the text measures it within the width. Measuring
 * means setting the candidate on the text itself, so the text shows fragments until the last
 * SetText puts the whole result there.
 */
#include "library/utils/TextWrapper.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace Korvale::Library::Utils
{

void TextWrapper::Reserve(Engine::Text& text, std::size_t length)
{
    // A wrapped label is never longer than the label: a break takes the place of a space.
    wrapped.reserve(length);
    line.reserve(length);
    candidate.reserve(length);
    text.Reserve(length);
}

void TextWrapper::Wrap(Engine::Text& text, std::string_view label, float width)
{
    wrapped.clear();
    line.clear();
    std::size_t at = 0;
    // Reaching size itself gives an empty label, or one ending in a break, a final empty word.
    while (at <= label.size())
    {
        const std::size_t end = std::min(label.find_first_of(" \n", at), label.size());
        const std::string_view word = label.substr(at, end - at);
        candidate.assign(line);
        if (!line.empty())
        {
            candidate += ' ';
        }
        candidate += word;
        text.SetText(candidate);
        // An empty line takes its word whatever the width, so an overlong word gets a line to
        // itself.
        if (!line.empty() && text.PreferredSize().x > width)
        {
            wrapped += line;
            wrapped += '\n';
            line.assign(word);
        }
        else
        {
            line.swap(candidate);
        }
        if (end < label.size() && label[end] == '\n')
        {
            wrapped += line;
            wrapped += '\n';
            line.clear();
        }
        at = end + 1;
    }
    wrapped += line;
    text.SetText(wrapped);
}

} // namespace Korvale::Library::Utils
