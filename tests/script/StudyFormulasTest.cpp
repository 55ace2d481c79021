/*
 * Loads formulas and conditions into programs and runs them over small surveys, one record at a
 * time. Reset chooses the target question and the starting point, WriteBack moves to the next
 * record, and Execute computes that record's value. With WriteBack(true) the answers go straight
 * into the question; with false they wait in the table's results until they are applied, stored
 * elsewhere or used to infer a question type.
 */
#include "script/language/BasicErrors.h"
#include "core/text/StdString.h"
#include "script/language/BasicFormulas.h"
#include "script/language/BasicTokens.h"
#include "script/runtime/BasicVariable.h"
#include "script/samples/SampleConditions.h"
#include "survey/NewQuestion.h"
#include "tests/script/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Joins the codes with single blanks and shows an end of line as \n, so the expected text does not
// depend on the spacing of the source.
std::string CodesOf(const Basic& program)
{
    std::string out;
    for (const BasicCode* code : program)
    {
        if (!out.empty())
            out += " ";
        out += code->type == TokenEndOfLine ? std::string("\\n") : ToStdString(code->text);
    }
    return out;
}

} // namespace

TEST(StudyFormulas, FormulaGetsThePrefixOnlyWithoutStatementAssignment)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        const char* codes;
    };
    // An equals sign inside parentheses is a comparison, so "Si(Q1 = 1, 2, 3)" still gets the
    // prefix. An assignment that opens a statement, after a line break or a colon as well, leaves
    // the text as it is.
    const Case cases[] = {
        {"Q1 + Q2", "V = ", "V = Q1 + Q2"},
        {"X = Q1 + 1\nV = X * 2", "", "X = Q1 + 1 \\n V = X * 2"},
        {"Si(Q1 = 1, 2, 3)", "V = ", "V = Si ( Q1 = 1 , 2 , 3 )"},
        {"x = 1 : V = x", "", "x = 1 : V = x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        QuorinBasic program;
        // The starting value proves that LoadFormula writes the prefix even when it is empty.
        String prefix = "unset";
        Basic::LoadFormula(program, c.text, &prefix);
        EXPECT_EQ(ToStdString(prefix), c.prefix);
        EXPECT_EQ(CodesOf(program), c.codes);
    }
}

TEST(StudyFormulas, ConditionalFormulaRuns)
{
    StudySurvey s;
    QuorinBasic program;
    // Answers compare with texts (a number would be a type mismatch).
    Basic::LoadFormula(program, "Si(Q1 = \"1\", 2, 3)");
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(s.q3, -1);
    // WriteBack is called before each run and once more after the last one; that final call stores
    // the last record's value and ends the loop.
    while (table.WriteBack(true))
        ASSERT_EQ(Basic::Execute(program, table, -1), 0);
    // Q1 holds 1, 1, 2, 3, 0: the first two records satisfy the condition, and the fifth, whose
    // code is 0, takes the other branch like the rest.
    const int expected[] = {2, 2, 3, 3, 3};
    for (int r = 0; r < 5; r++)
        EXPECT_EQ(s.q3->GetClosedAnswer(r, 0), expected[r]) << r;
}

TEST(StudyFormulas, OptionsValueGivesModeAndScales)
{
    struct Case
    {
        int options;
        int mode;
        bool scales;
    };
    // In these cases the units digit is the mode and an added ten turns the scales off: 12 gives
    // mode 2 without scales, 3 gives mode 3 with them.
    const Case cases[] = {{12, 2, false}, {3, 3, true}, {0, 0, true}, {10, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(MissingModeOfOptions(c.options), c.mode);
        EXPECT_EQ(ScalesAsNumbersOfOptions(c.options), c.scales);
    }
}

TEST(StudyFormulas, WriteBackStartsRecordsAndStopsAtTheEnd)
{
    // A survey without records refuses the first WriteBack, so the usual loop never runs a program
    // on it.
    Survey empty;
    QuorinBasicVariables none(&empty, nullptr, nullptr, 1, true);
    none.Reset(nullptr, -1);
    EXPECT_FALSE(none.WriteBack(true));

    StudySurvey s;
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
    table.Reset(s.q1, -1);
    // The first call only takes position on record 0, as no result exists yet. Five runs follow,
    // and the call after the fifth returns false.
    EXPECT_TRUE(table.WriteBack(true));
    EXPECT_EQ(table.currentRecord, 0);
    int runs = 0;
    do
        runs++;
    while (table.WriteBack(true));
    EXPECT_EQ(runs, 5);
    // Nothing was assigned: the answers stay.
    EXPECT_EQ(s.q1->GetClosedAnswer(3, 0), 3);
}

TEST(StudyFormulas, DeferredWritingKeepsOneResultPerRecordWithMarkersForSkipped)
{
    Survey survey;
    survey.SetRecordCount(100);
    Question* x = AddQuestion(survey, TypeNumeric, "X");
    Question* y = AddQuestion(survey, TypeNumeric, "Y");
    for (int r = 0; r < 100; r++)
        x->SetNumericValue(r, r, 0);
    QuorinBasic program;
    Basic::LoadFormula(program, "X * 2");
    QuorinBasicVariables table(&survey, nullptr, nullptr, 1, true);
    table.Reset(y, -1);
    while (table.WriteBack(false))
    {
        // Odd records are passed over without a run, yet each still gets an entry, so an index in
        // results remains the record's number.
        if (table.currentRecord % 2 == 0) // a sample that takes the even records
        {
            ASSERT_EQ(Basic::Execute(program, table, -1), 0);
        }
    }
    ASSERT_EQ(table.results.size(), 100u);
    // Record 4 holds X = 4 and gives "8"; record 5 was skipped and holds the marker instead of a
    // value.
    EXPECT_EQ(ToStdString(table.results[4]->values.GetAt(0)), "8");
    EXPECT_EQ(ToStdString(table.results[5]->values.GetAt(0)), "\x07");
    // Nothing reaches Y before ApplyResults, which then writes the 8 and leaves the skipped record
    // missing instead of storing its marker.
    EXPECT_TRUE(y->IsMissing(4, false));
    table.ApplyResults();
    EXPECT_EQ(y->GetNumericValue(4, -1), 8);
    EXPECT_TRUE(y->IsMissing(5, false));
}

TEST(StudyFormulas, StoreResultsCopiesValuesLabelsAndOptions)
{
    StudySurvey s;
    Question* target = AddQuestion(s.survey, TypeClosed, "Target", "a");
    QuorinBasic program;
    Basic::LoadFormula(program, "Si(Q1 = \"a\", \"a\", \"neuf\")");
    // Mode 2 without scales is what StoreResults later records in the target as OptionsBasic 12.
    QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 2, false);
    // The run is set on the text question, but its results are deferred and then stored in Target.
    table.Reset(s.text, -1);
    while (table.WriteBack(false))
        ASSERT_EQ(Basic::Execute(program, table, -1), 0);
    Question made(&s.survey);
    // This question supplies the full category list; Target starts with "a" alone and takes over
    // "neuf" as its second category.
    made.SetModalities(SplitDistinctTokens("a;neuf"));
    String script = "Si(Q1 = \"a\", \"a\", \"neuf\")";
    table.StoreResults(made, *target, &script);
    EXPECT_EQ(ToStdString(JoinStrings(target->GetModalities())), "a ; neuf");
    EXPECT_EQ(target->GetRecord().OptionsBasic, 12);
    // Q1 is "a" in record 0, hence code 1; in record 2 it is "b", so the script gives "neuf", code
    // 2.
    EXPECT_EQ(target->GetClosedAnswer(0, 0), 1);
    EXPECT_EQ(target->GetClosedAnswer(2, 0), 2);
    EXPECT_EQ(ToStdString(*target->GetRecord().Basic), ToStdString(script));
}

TEST(StudyFormulas, ConditionValues)
{
    struct Case
    {
        const char* condition;
        bool holds;
    };
    // Being non-zero is not enough to hold: 0.5 does not, nor does 3000000000, which exceeds a
    // signed 32-bit integer. A text that reads as a number counts as that number, and a division
    // by zero makes the condition false.
    const Case cases[] = {
        {"\"2\"", true}, {"0.5", false}, {"1 / 0", false}, {"2.0", true}, {"0", false},
        {"\"x\"", false}, {"Q1 = 1", true}, {"Q1 <> \"1\"", false}, {"Q1 <> 1", false},
        {"Q2 Parmi \"1;3\" Et Q1 = \"a\"", true}, {"3000000000", false},
    };
    StudySurvey s;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        // Record 0 has "a" for both Q1 and Q2, which is why the combined condition holds.
        EXPECT_EQ(EvaluateProfileCondition(s.survey, &s.statistics, nullptr, 0, c.condition), c.holds);
    }
}

TEST(StudyFormulas, SingleExpressions)
{
    struct Case
    {
        const char* text;
        bool single;
    };
    // A colon or line break between statements ends the single expression, but a colon inside
    // quotes does not, and an empty text passes.
    const Case cases[] = {
        {"Q1 <> 1 Et [Age] > 18", true},
        {"1 : AvecEnquête \"x.que\"", false},
        {"Q1 = 1\nx = 2", false},
        {"Pour i = 1 A 9999 : x = i : Suivant", false},
        {"\"a:b\" = T", true},
        {"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsSingleExpression(Literal(c.text)), c.single);
    }
}

TEST(StudyFormulas, ExecuteMakesTheTableCurrentAndNests)
{
    StudySurvey s;
    QuorinBasicVariables outer(&s.survey, &s.statistics, nullptr, 1, true);
    // There is no target question here, and the record index 2 is what Observation() reports as 3.
    // The profile counts the records whose Q1 is not 1, the last three, so the value is 3 * 10 + 3
    // = 33.
    outer.Reset(nullptr, 2);
    EXPECT_EQ(Basic::GetCurrentTable(), nullptr);
    // NombreObservations with a profile runs the profile's condition inside this run.
    EXPECT_EQ(Evaluate(outer, "NombreObservations(\"Q1 <> \\\"1\\\"\") * 10 + Observation()"), "1:33");
    EXPECT_EQ(Basic::GetCurrentTable(), nullptr);
}

TEST(StudyFormulas, ResultQuestionInferredFromTheValues)
{
    struct Case
    {
        const char* formula;
        unsigned type;
    };
    // Numbers give a numeric question, a few repeated words a closed one, and a text in date form
    // a date.
    const Case cases[] = {
        {"[Age] * 2", TypeNumeric},
        {"Si(Q1 = \"a\", \"oui\", \"non\")", TypeClosed},
        {"\"01/02/2020\"", TypeDate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formula);
        StudySurvey s;
        QuorinBasic program;
        Basic::LoadFormula(program, c.formula);
        QuorinBasicVariables table(&s.survey, &s.statistics, nullptr, 1, true);
        table.Reset(s.text, -1);
        // Deferred writing keeps the text question unchanged while the values collect in the table
        // for the inference.
        while (table.WriteBack(false))
            ASSERT_EQ(Basic::Execute(program, table, -1), 0);
        NewQuestion made;
        table.InferResultQuestion(made, nullptr);
        EXPECT_EQ(made.GetType(), c.type);
        NewQuestion forTarget;
        // When a target question is given, its own type wins: Q1 is closed, so the result is
        // closed even for numbers and dates.
        table.InferResultQuestion(forTarget, s.q1);
        EXPECT_EQ(forTarget.GetType(), static_cast<unsigned>(TypeClosed));
    }
}
