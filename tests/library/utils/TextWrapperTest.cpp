// Labels broken between words to fit a width as the text measures them: a line takes words while
// they fit, a word wider than the width keeps a line of its own, the label's own breaks stay, and a
// wrapper used again shows nothing of the label before.

#include "library/utils/TextWrapper.h"

#include "engine/platform/TextFile.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Korvale::Library::Utils
{
namespace
{

std::shared_ptr<const Engine::Font> LabelFont()
{
    const auto bytes = Engine::TextFile::ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!bytes)
    {
        throw std::runtime_error("The DejaVu Sans font is not installed.");
    }
    return Engine::Font::Decode(*bytes);
}

class TextWrapperTest : public testing::Test
{
protected:
    TextWrapperTest()
        : text(scene.CreateObject("Label").AddComponent<Engine::Text>())
    {
        text.SetFont(LabelFont());
    }

    float Width(std::string_view line)
    {
        text.SetText(line);
        return text.PreferredSize().x;
    }

    Testing::TestScene scene;
    Engine::Text& text;
    TextWrapper wrapper;
};

TEST_F(TextWrapperTest, BreaksBetweenWordsWhereTheNextWordWouldNotFit)
{
    struct Case
    {
        const char* name;
        const char* label;
        // The line the width is measured on, and a little more.
        const char* widthOf;
        const char* shown;
    };
    const Case cases[] = {
        {"a label that fits stays one line", "one two three", "one two three", "one two three"},
        {"the word that does not fit begins the next line", "one two three", "one two", "one two\nthree"},
        {"a word a line", "one two three", "three", "one\ntwo\nthree"},
        {"a word wider than the width keeps a line of its own", "one extraordinary two", "one",
         "one\nextraordinary\ntwo"},
        {"the label's own breaks stay", "one\ntwo three", "two three", "one\ntwo three"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float width = Width(c.widthOf) + 0.5F;
        wrapper.Wrap(text, c.label, width);
        EXPECT_EQ(text.GetText(), c.shown);
    }
}

TEST_F(TextWrapperTest, ALabelWrappedAfterALongerOneShowsOnlyItself)
{
    wrapper.Reserve(text, 64);
    wrapper.Wrap(text, "a much longer line of words than the next", Width("a much longer"));
    wrapper.Wrap(text, "short words", Width("short words") + 0.5F);
    EXPECT_EQ(text.GetText(), "short words");
    wrapper.Wrap(text, "", 100.0F);
    EXPECT_EQ(text.GetText(), "");
}

} // namespace
} // namespace Korvale::Library::Utils
