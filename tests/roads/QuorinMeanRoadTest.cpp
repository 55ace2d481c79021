#include "tests/roads/QuorinRoad.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// In "Créer une variable 'MOYENNE'": the first row of the question list and
// the rows' height, in the dialog's window.
constexpr int FirstRowX = 60, FirstRowY = 40, RowHeight = 13;
// The menu "Recoder" of the main window (1600 x 1000, no window manager) and
// its item "Transformer / Combiner...".
constexpr int RecodeMenuX = 252, RecodeMenuY = 31, CombineItemX = 300, CombineItemY = 52;

int FindQuestion(const DBase& survey, const char* name)
{
    for (int q = 0; q < survey.GetQuestionCount(); ++q)
        if (ToStdString(survey.GetQuestion(q)->GetName()) == name)
            return q;
    return -1;
}

// The row of a question in the dialog's list, which shows the numeric and scale questions.
int RowOf(const DBase& survey, int question)
{
    int row = 0;
    for (int q = 0; q < question; ++q)
    {
        const int type = survey.GetQuestion(q)->GetRecord().Type;
        row += type == 4 || type == 5 ? 1 : 0;
    }
    return row;
}

class QuorinMeanRoad : public QuorinRoad
{
};

} // namespace

// The sample survey, analysis stage: "Recoder" > "Transformer / Combiner..."
// (command 76), "Combiner des variables", "MO&YENNE" on "age" and "revenu",
// named "M". The survey saved holds M, whose values are each observation's
// mean of its answered values, and their mean is R's mean of the row means
// of the same records (exported as CSV for R).
TEST_P(QuorinMeanRoad, TheMeanOfTwoNumericQuestionsIsAddedAsM)
{
    const std::string questionnaire = surveyFolder + "/enquete.que";
    int age = -1, income = -1, count = 0;
    {
        DBase sample(File(questionnaire.c_str()), "enquete");
        ASSERT_TRUE(sample.Open(0, false, nullptr));
        age = FindQuestion(sample, "age");
        income = FindQuestion(sample, "revenu");
        ASSERT_GE(age, 0);
        ASSERT_GE(income, 0);
        count = sample.GetQuestionCount();
        ASSERT_TRUE(StartQuorin({questionnaire}));
        const unsigned long main = WaitForMainWindow();
        ASSERT_NE(main, 0u) << ReadWholeFile(root + "/quorin.log");
        WindowBox panel;
        ASSERT_NE(FindHomePanel(panel), 0u) << "no home panel";
        ASSERT_TRUE(session->Activate(main));
        ASSERT_TRUE(session->Keys("ctrl+3"));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        ASSERT_TRUE(session->ClickInWindow(main, RecodeMenuX, RecodeMenuY));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Shoot("recode-menu");
        ASSERT_TRUE(session->ClickInWindow(main, CombineItemX, CombineItemY));
        ASSERT_NE(ActivateWhenShown("^Transformer / Combiner$"), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(session->Keys("Tab"));
        ASSERT_TRUE(session->Keys("space"));
        ASSERT_NE(ActivateWhenShown("^Combiner des variables$"), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(session->Keys("alt+y"));
        Shoot("chooser");
        ASSERT_TRUE(session->Keys("Return"));
        const unsigned long mean = ActivateWhenShown("^Cr.*er une variable 'MOYENNE'$");
        ASSERT_NE(mean, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (const int question : {age, income})
        {
            ASSERT_TRUE(session->ClickInWindow(mean, FirstRowX, FirstRowY + RowOf(sample, question) * RowHeight));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        Shoot("mean-questions");
        ASSERT_TRUE(session->Keys("Return"));
        ASSERT_NE(ActivateWhenShown("^Nom et description de nouvelle variable calcul.*e$"), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(session->Keys("alt+n"));
        ASSERT_TRUE(session->Keys("End shift+Home"));
        ASSERT_TRUE(session->Type("M"));
        Shoot("name");
        ASSERT_TRUE(session->Keys("Return"));
        EXPECT_TRUE(session->WaitWindowGone("^Nom et description"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Shoot("added");
        ASSERT_TRUE(session->Activate(main));
        ASSERT_TRUE(session->Keys("ctrl+q"));
        EXPECT_EQ(quorin.WaitForExit(20000), 0) << ReadWholeFile(root + "/quorin.log");
    }
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/enquete.lck"));
    const std::string changes = DescribeChanges(before, ReadFolder(surveyFolder));
    EXPECT_NE(changes.find("enquete.que changed; "), std::string::npos) << changes;
    EXPECT_NE(changes.find("enquete.rep changed; "), std::string::npos) << changes;

    DBase survey(File(questionnaire.c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), count + 1);
    const Question& m = *survey.GetQuestion(count);
    EXPECT_EQ(ToStdString(m.GetName()), "M");
    EXPECT_EQ(m.GetRecord().Type, 4);
    const std::string csv = root + "/values.csv";
    double sum = 0;
    int answered = 0;
    {
        std::ofstream out(csv);
        out << "a,b\n";
        for (int o = 0; o < survey.GetRecordCount(); o++)
        {
            for (const int q : {age, income})
            {
                const Question& question = *survey.GetQuestion(q);
                out << (question.IsMissing(o, false) ? std::string("NA")
                                                     : std::to_string(question.GetNumericValue(o, 0)))
                    << (q == age ? "," : "\n");
            }
            if (!m.IsMissing(o, false))
            {
                sum += m.GetNumericValue(o, 0);
                answered++;
            }
        }
    }
    ASSERT_GT(answered, 0);
    const std::string script =
        "d <- read.csv('" + csv + "'); cat(sprintf('%.10f', mean(rowMeans(d, na.rm = TRUE), na.rm = TRUE)))";
    const std::string result = root + "/r.txt";
    ASSERT_EQ(std::system(("Rscript -e \"" + script + "\" > " + result).c_str()), 0);
    std::ifstream in(result);
    double reference = 0;
    in >> reference;
    EXPECT_NEAR(sum / answered, reference, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinMeanRoad, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "openbox" : "bare"; });

} // namespace roads
