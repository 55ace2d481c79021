// The survey database computes its scripted questions through the real
// installation of the script language, with no test double.
#include "core/text/StdString.h"
#include "script/ScriptServices.h"

#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using studytest::AddQuestion;
using studytest::SetNumbers;

namespace
{

// Every test starts with the same four records, aged 20, 35, 50 and 17, and adds its own questions
// before it asks the database to recompute.
class RecomputeVariablesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        db.SetRecordCount(4);
        age = AddQuestion(db, TypeNumeric, "Age");
        SetNumbers(*age, {20, 35, 50, 17});
    }

    // Attaches the script without running it: the question holds no computed value until
    // RecomputeVariables is called. The modalities matter for closed questions, whose list may be
    // shorter than what the script yields.
    Question* Scripted(unsigned type, const char* name, const char* script, const char* modalities = "")
    {
        Question* q = AddQuestion(db, type, name, modalities);
        q->GetRecord().Basic = Literal(script);
        q->GetRecord().OptionsBasic = 1;
        return q;
    }

    // One text per record in record order, so that a whole column compares with a literal list.
    std::vector<std::string> Texts(const Question& q) const
    {
        std::vector<std::string> out;
        for (int o = 0; o < db.GetRecordCount(); o++)
            out.push_back(ToStdString(q.GetValueText(o, -1)));
        return out;
    }

    DBase db{File("/tmp/recompute.que"), "recompute"};
    Statistics statistics;
    Question* age = nullptr;
};

TEST_F(RecomputeVariablesTest, ScriptsGiveTheirValuesAndCategories)
{
    Question* doubled = Scripted(TypeNumeric, "Double", "[Age] * 2");
    // Ages 20, 35, 50 and 17 give jeune, vieux, vieux, jeune. Only "jeune" is declared, so records
    // two and three need a category that does not exist yet.
    Question* band = Scripted(TypeClosed, "Tranche", "V = Si([Age] > 30, \"vieux\", \"jeune\")", "jeune");
    Question* plain = AddQuestion(db, TypeNumeric, "Saisie");
    SetNumbers(*plain, {1, 2, 3, 4});
    ASSERT_TRUE(db.RecomputeVariables(nullptr, &statistics, nullptr, true));
    EXPECT_EQ(Texts(*doubled), (std::vector<std::string>{"40", "70", "100", "34"}));
    // The closed question gains the category it lacked.
    EXPECT_EQ(ToStdString(JoinStrings(band->GetModalities())), "jeune ; vieux");
    EXPECT_EQ(Texts(*band), (std::vector<std::string>{"jeune", "vieux", "vieux", "jeune"}));
    EXPECT_EQ(Texts(*plain), (std::vector<std::string>{"1", "2", "3", "4"})) << "no script: left alone";
    EXPECT_EQ(ToStdString(*doubled->GetRecord().Basic), "[Age] * 2") << "the script stays as written";
}

TEST_F(RecomputeVariablesTest, OnlyTheRecordsOfTheFilterAreComputed)
{
    Question* doubled = Scripted(TypeNumeric, "Double", "[Age] * 2");
    // These starting values differ from every doubled age, so a record that was wrongly computed
    // or wrongly skipped shows up.
    SetNumbers(*doubled, {1, 2, 3, 4});
    // The sample takes records 0 and 2, which become 40 and 100; records 1 and 3 keep their 2 and
    // 4.
    Sample even(&db, String(), 0);
    for (int o = 0; o < db.GetRecordCount(); o++)
        even.SetAccepted(o, o % 2 == 0);
    ASSERT_TRUE(db.RecomputeVariables(nullptr, &statistics, &even, false));
    EXPECT_EQ(Texts(*doubled), (std::vector<std::string>{"40", "2", "100", "4"}));
}

TEST_F(RecomputeVariablesTest, AFailingScriptLeavesItsQuestionAsItWas)
{
    // Added before the valid question, so the test also shows that the computation goes on past a
    // failure. The return value is still false, although "Double" receives all its values.
    Question* broken = Scripted(TypeNumeric, "Casse", "V = [Age] +* (");
    SetNumbers(*broken, {5, 6, 7, 8});
    Question* doubled = Scripted(TypeNumeric, "Double", "[Age] * 2");
    EXPECT_FALSE(db.RecomputeVariables(nullptr, &statistics, nullptr, false));
    EXPECT_EQ(Texts(*broken), (std::vector<std::string>{"5", "6", "7", "8"}));
    EXPECT_EQ(Texts(*doubled), (std::vector<std::string>{"40", "70", "100", "34"})) << "the others are computed";
}

} // namespace
