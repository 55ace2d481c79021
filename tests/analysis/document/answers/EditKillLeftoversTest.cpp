// An edit of an observation killed at each point of its writes (every step of
// its kept set and every rename): the next opening of the survey, under its
// lock, leaves nothing of the killed writer beside the files, the
// temporaries of the kept record and of its kept texts included.
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/StepKill.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "core/Service.h"

#include <string>
#include <utility>
#include <vector>

using namespace quorin;

namespace
{

class EditKillLeftoversTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        AddQuestion({.type = 6, .name = "T1"});
        AddQuestion({.type = 1, .name = "C", .categories = "a ; b ; c ;", .categoryCount = 3});
        Open();
        doc.surveyFolder = folder;
        WriteFile(doc.surveyFileName, "");
        for (const auto& [answer, texts] : {std::pair<int, const char*>{1, "un*"}, {2, "trois*"}})
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            fields[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = static_cast<unsigned char>(answer);
            AppendObservation(fields, texts);
        }
        ASSERT_EQ(SaveSurvey(doc), 1);
    }
    // Observation 1 edited (its answer and its text) in a child killed at point n.
    bool EditKilledAt(int n)
    {
        return KilledAtPoint(n, [this] {
            if (!ReadObservation(doc, 1))
                return false;
            doc.currentRecord[static_cast<std::size_t>(doc.Question(1).fieldOffset)] = 3;
            doc.currentTexts = "TROIS*";
            doc.currentTextsChanged = true;
            return WriteObservation(doc, 1);
        });
    }

    QuietSurveyOpening opening;
    ScopedService<SurveyOpeningServices> installedOpening{&opening};
};

TEST_F(EditKillLeftoversTest, TheNextOpeningLeavesNothingOfAKilledEdit)
{
    bool killed = true;
    int points = 0;
    for (int n = 0; killed && n < 100; n++)
    {
        SCOPED_TRACE("killed at point " + std::to_string(n));
        killed = EditKilledAt(n);
        points += killed ? 1 : 0;
        SurveyDocument reopened;
        ASSERT_EQ(LoadSurveyLocked(reopened, doc.surveyFileName), 1);
        ASSERT_EQ(reopened.observationCount, 2);
        ASSERT_TRUE(ReadObservation(reopened, 1));
        const unsigned char answer = reopened.currentRecord[static_cast<std::size_t>(reopened.Question(1).fieldOffset)];
        EXPECT_TRUE((answer == 2 && reopened.currentTexts == "trois*") ||
                    (answer == 3 && reopened.currentTexts == "TROIS*"))
            << "observation 1 reads whole: " << int(answer) << " " << reopened.currentTexts;
        EXPECT_EQ(KillLeftovers(folder), std::vector<std::string>{}) << "a killed edit's files left after the opening";
        (void)CloseSurvey(reopened);
    }
    EXPECT_FALSE(killed) << "the edit ends within the points tried";
    EXPECT_GT(points, 3);
}

} // namespace
