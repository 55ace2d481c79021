// Saving a survey without observations: the answer files are taken away, and
// one that is already gone is no failure.
#include "survey/files/DBase.h"

#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

using surveyfiles::RecordingPrompts;
using surveyfiles::TempFolder;
using surveyfiles::WriteBytes;
using surveytest::AddQuestion;

namespace
{

TEST(EmptySave, OldAnswerFilesGoWhetherOrNotTheyAreThere)
{
    struct Case
    {
        const char* what;
        bool answers; // an old .rep beside the questionnaire
        bool open;    // an old .ouv beside it
        // Selects e.qvnd instead of e.rep as the old file, and is handed on to SaveAnswers so that
        // both agree.
        bool indexed;
    } cases[] = {
        {"both files there", true, true, false},
        {"answers already gone", false, true, false},
        {"open answers already gone", true, false, false},
        {"nothing left", false, false, false},
        {"indexed file there", true, false, true},
        {"indexed file already gone", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::string path = dir.File("e.que");
        std::string answers = dir.File(c.indexed ? "e.qvnd" : "e.rep");
        if (c.answers)
            WriteBytes(answers, "old answers");
        if (c.open)
            WriteBytes(dir.File("e.ouv"), "old open answers");
        RecordingPrompts prompts;
        // No record count is set on this survey, so the save below has two questions and no
        // observations.
        DBase db(File(path.c_str()), "e");
        db.GetHeader().Version = 5000;
        AddQuestion(db, TypeClosed, "q", "a;b");
        AddQuestion(db, TypeText, "t");
        EXPECT_TRUE(db.SaveAnswers(File(path.c_str()), c.indexed));
        // In the rows where the old file was never written, this shows that the save does not
        // leave an empty one behind.
        EXPECT_FALSE(File(answers.c_str()).Exists());
        // Only the first two rows put an e.ouv there; in the others the check is that none gets
        // created, although the survey has a text question.
        EXPECT_FALSE(File(dir.File("e.ouv").c_str()).Exists());
        EXPECT_TRUE(prompts.Questions().empty()) << "a save that succeeds asks nothing";
    }
}

TEST(EmptySave, WholeSurveyWithoutObservations)
{
    TempFolder dir;
    std::string path = dir.File("w.que");
    RecordingPrompts prompts;
    DBase db(File(path.c_str()), "w");
    db.GetHeader().Version = 5000;
    AddQuestion(db, TypeClosed, "q", "a;b");
    // Asserted, because the file checks below say nothing about a save that failed.
    ASSERT_TRUE(db.Save());
    EXPECT_TRUE(File(path.c_str()).Exists());
    // The questionnaire is written all the same; just the answers file is left out when there are
    // no records.
    EXPECT_FALSE(File(dir.File("w.rep").c_str()).Exists());
    EXPECT_TRUE(prompts.Questions().empty());
}

} // namespace
