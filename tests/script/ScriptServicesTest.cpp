/*
 * Checks survey conditions, answer formats, dictionary keys and compound tables once the script
 * services are installed. The fixture installs them before each test body and withdraws the
 * formula engine afterwards, while the study's script hooks stay in place. Most tests then build a
 * StudySurvey of five records, put a pattern or formula into it, and compare the outcome with
 * values worked out from its fixed answers.
 */
#include "core/que/QuestionnaireRecords.h"
#include "script/ScriptServices.h"
#include "script/study/StudyScriptHooks.h"
#include "stats/StatisticCompound.h"
#include "stats/hooks/FormulaEngine.h"
#include "survey/files/Dictionary.h"
#include "core/Service.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Installs the script's services for one test and removes them afterwards.
class ScriptServices : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so this installation makes up
    // for the removal done by the previous test's destructor.
    ScriptServices() { InstallScriptServices(); }
    ~ScriptServices() override
    {
        // The study support keeps its script hooks for the other tests.
        Service<FormulaEngine>::Install(nullptr);
    }
};

// The sample holds this single condition, so the records it accepts depend on nothing else.
FilterRecord OneCondition(const FilterCondition& condition)
{
    FilterRecord record;
    record.conditions.push_back(condition);
    return record;
}

} // namespace

TEST_F(ScriptServices, InstalledHooksServeTheSurveyAndTheStatistics)
{
    ASSERT_NE(Service<FormulaEngine>::Find(), nullptr);
    // The addresses are compared: the installed hooks must be the very object that the study
    // support hands out.
    EXPECT_EQ(Service<ScriptHooks>::Find(), &GetStudyScriptHooks());
}

TEST_F(ScriptServices, SurveyConditionsMatchTextsAndNumberLists)
{
    StudySurvey s;
    s.text->SetValueText(0, "oui merci", -1);
    s.text->SetValueText(1, "non", -1);
    FilterCondition text;
    text.Operateur = -1;
    // Variable is the question's position counted from zero in the order StudySurvey adds them: 6
    // is T, and 4 below is Age.
    text.Variable = 6;
    text.Compris = 1;
    text.Parmi.Set("ou.*");
    FilterCondition list;
    list.Operateur = -1;
    list.Variable = 4;
    list.Compris = -1;
    list.Numerique = 1;
    // The list mixes a range and a single number. Ages 20 and 35 fall within the range and 50 is
    // named; 17 is below the range and the third record has no age.
    list.Parmi.Set("[18-40];50");
    FilterRecord textSample = OneCondition(text);
    FilterRecord listSample = OneCondition(list);
    std::string textRecords;
    std::string listRecords;
    for (int r = 0; r < 5; r++)
    {
        // Accepted records are noted by their number counted from one. With five records each
        // number is one digit, so "124" reads as records 1, 2 and 4.
        if (s.survey.RecordMatchesSample(textSample, r))
            textRecords += std::to_string(r + 1);
        if (s.survey.RecordMatchesSample(listSample, r))
            listRecords += std::to_string(r + 1);
    }
    EXPECT_EQ(textRecords, "1");
    EXPECT_EQ(listRecords, "124"); // Age 20 35 - 50 17
}

TEST_F(ScriptServices, FormattedAnswersAreValidated)
{
    StudySurvey s;
    s.survey.GetHeader().Version = 5000;
    Question* code = AddQuestion(s.survey, TypeCode, "K");
    // An empty text from ValidateValueText means that the answer is accepted. "12a" has the right
    // length and fails only on its last character.
    code->GetRecord().Format.Set("[0-9]{3}");
    EXPECT_TRUE(code->ValidateValueText(0, "123", -1, true, nullptr).IsEmpty());
    EXPECT_FALSE(code->ValidateValueText(0, "12a", -1, true, nullptr).IsEmpty());
}

TEST_F(ScriptServices, DictionaryPatternKeysMatch)
{
    // The key is matched as a pattern from the start of the word: "XAB" contains AB but does not
    // begin with it, so it is refused.
    Dictionary dictionary(String("AB.*=premier\nZ=dernier\n"), false);
    EXPECT_TRUE(dictionary.ContainsMatchingKey("ABCD"));
    EXPECT_FALSE(dictionary.ContainsMatchingKey("XAB"));
}

TEST_F(ScriptServices, CompoundTableFormulaCellsAreComputed)
{
    StudySurvey s;
    Statistics list;
    // Q1 holds 1, 1, 2, 3, 0. This row takes the first two records and the next row the third and
    // fourth, so both cells count 2 and give 2 * 10 + 0 = 20. The fifth record belongs to neither
    // row.
    Sample* first = list.GetSample(s.survey, "Q1 = 1", -1);
    Sample* other = list.GetSample(s.survey, "Q1 Parmi \"2;3\"", -1);
    Sample* all = list.GetSample(s.survey, "", -1);
    Samples rows;
    rows.Add(first);
    rows.Add(other);
    Samples columns;
    columns.Add(all);
    Strings rowLabels;
    rowLabels.Add("un");
    rowLabels.Add("autres");
    Strings columnLabels;
    columnLabels.Add("tous");
    Samples none;
    StatisticCompound::Context context;
    context.survey = &s.survey;
    StatisticCompound* table = GetStatisticCompound(list, none, rows, columns, rowLabels, columnLabels,
                                                    StatisticRules(), StatisticRules(),
                                                    "NombreObservations() * 10 + Somme(\"[Age]\")", true, true,
                                                    context);
    ASSERT_NE(table, nullptr);
    // No current record: Somme gives 0, NombreObservations counts the cell.
    EXPECT_EQ(table->GetCells()(0, 0), 20);
    EXPECT_EQ(table->GetCells()(1, 0), 20);
}

// A text cell whose formula turns a real into text writes it with the
// decimals the card hands over, not with the value's own digits.
TEST_F(ScriptServices, CompoundTextCellsWriteRealsWithTheCardsDecimals)
{
    StudySurvey s;
    Strings rowLabels;
    rowLabels.Add("tous");
    Strings columnLabels;
    columnLabels.Add("tous");
    Samples none;
    struct Case
    {
        int decimals;
        const char* expected;
    };
    for (const Case& c : {Case{2, "3.33"}, Case{0, "3"}, Case{4, "3.3333"}})
    {
        SCOPED_TRACE(c.decimals);
        // A list of its own: equal statistics of one list are computed once.
        Statistics list;
        Samples rows;
        rows.Add(list.GetSample(s.survey, "", -1));
        Samples columns;
        columns.Add(list.GetSample(s.survey, "", -1));
        StatisticCompound::Context context;
        context.survey = &s.survey;
        // The decimals reach the formula through this field: 10 / 3 is written 3.33 for 2, 3 for 0
        // and 3.3333 for 4.
        context.second = c.decimals;
        StatisticCompound* table = GetStatisticCompound(list, none, rows, columns, rowLabels, columnLabels,
                                                        StatisticRules(), StatisticRules(), "\"\" & (10 / 3)", false,
                                                        true, context);
        ASSERT_NE(table, nullptr);
        // The count is asserted first because the next line reads the first cell text directly.
        ASSERT_EQ(table->GetCellTexts().GetCount(), 1);
        String text = *table->GetCellTexts()[0];
        // The decimal separator may be a comma, so it is brought to a point before the comparison.
        text.ReplaceChar(',', '.');
        EXPECT_EQ(std::string(text.GetText()), c.expected);
    }
}
