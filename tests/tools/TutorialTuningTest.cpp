// The game scene's tutorial tuning and the tutorial's score are written apart but must agree: the
// tutorial holds on its diamond in the section and at the moment the score shows it, and the hands
// demonstrate notes only in sections the tutorial has.

#include "tools/levelgen/ScoreParser.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{
namespace
{

nlohmann::json GameSceneTuning()
{
    std::ifstream file(std::string(TAVRINE_CONTENT_DIR) + "/scenes/GameScene.json");
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(TutorialTuning, TheDiamondAndTheDemonstratedSectionsAgreeWithTheTutorialsScore)
{
    const Score score = ScoreParser::ParseFile(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/tutorial.score");
    const nlohmann::json tuning = GameSceneTuning();
    int diamondSection = -1;
    for (std::size_t s = 0; s < score.sections.size(); ++s)
    {
        if (score.sections[s].diamondSeconds >= 0)
        {
            diamondSection = static_cast<int>(s);
        }
    }
    ASSERT_GE(diamondSection, 0);
    EXPECT_EQ(tuning["diamond"]["tutorialSectionIndex"].get<int>(), diamondSection);
    EXPECT_NEAR(tuning["diamond"]["tutorialEmitTime"].get<double>(),
                score.sections[static_cast<std::size_t>(diamondSection)].diamondSeconds, 1e-6);
    for (const auto& section : tuning["tutorial"]["touchableSectionIndices"])
    {
        EXPECT_LT(section.get<std::size_t>(), score.sections.size());
    }
}

} // namespace
} // namespace Korvale::Tavrine::Tools::LevelGen::Tests
