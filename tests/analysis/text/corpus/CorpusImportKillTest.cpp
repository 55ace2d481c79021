// A corpus import killed at each step and rename of its placement: the survey's name
// holds no survey or the corpus survey whole, never a questionnaire without
// its answers or records without their texts.
#include "tests/analysis/text/corpus/CorpusTestSupport.h"
#include "tests/analysis/document/StepKill.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"

#include <filesystem>
#include <optional>

using namespace quorin;

namespace
{

// An opened survey's observations: each record and its texts.
struct OpenedCorpus
{
    std::vector<std::string> records;
    std::vector<std::string> texts;
    bool operator==(const OpenedCorpus&) const = default;
};

class KilledCorpusImportTest : public CorpusFixture
{
protected:
    // The survey at target, none when it holds none.
    std::optional<OpenedCorpus> Opened()
    {
        SurveyDocument reopened;
        reopened.freeSpace = doc.freeSpace;
        const bool there = std::filesystem::exists(target);
        const bool loaded = LoadSurvey(reopened, target) == 1;
        EXPECT_EQ(loaded, there) << "a questionnaire that does not open";
        EXPECT_EQ(KillLeftovers(folder), std::vector<std::string>{}) << "a killed writer's files left after the opening";
        if (!loaded)
            return std::nullopt;
        OpenedCorpus opened;
        for (int i = 0; i < reopened.observationCount; i++)
        {
            EXPECT_TRUE(ReadObservation(reopened, i)) << i;
            opened.records.emplace_back(reopened.currentRecord.begin(), reopened.currentRecord.end());
            opened.texts.push_back(reopened.currentTexts);
        }
        return opened;
    }
    void RemoveSurvey()
    {
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::remove(WithExtension(target, extension));
    }
};

TEST_F(KilledCorpusImportTest, AnImportKilledAtEachStepLeavesNoSurveyOrTheWholeOne)
{
    settings.cutMode = CutByLevels;
    settings.levelSeparators = {"$", "\xA7", ""};
    settings.levelCount = 2;
    settings.numberingOn = true;
    const std::string text = "un $ deux \xA7 trois $ quatre cinq \xA7 six";
    ASSERT_EQ(1, Make(text));
    const std::optional<OpenedCorpus> whole = Opened();
    ASSERT_TRUE(whole.has_value());
    ASSERT_FALSE(whole->records.empty());
    int none = 0;
    int killed = 0;
    for (int n = 0;; n++)
    {
        SCOPED_TRACE(n);
        RemoveSurvey();
        const bool died = KilledAtPoint(n, [this, &text] { return Make(text) == 1; });
        const std::optional<OpenedCorpus> opened = Opened();
        if (!opened)
            none++;
        else
            EXPECT_TRUE(*opened == *whole) << "a survey opened with other observations than the corpus's";
        if (!died)
        {
            EXPECT_TRUE(opened.has_value()) << "the import that ran to its end";
            break;
        }
        killed++;
        ASSERT_LT(n, 40) << "the import never ends";
    }
    // Killed before its questionnaire was placed: no survey of that name.
    EXPECT_GT(none, 0);
    EXPECT_GT(killed - none, 0);
}

} // namespace
