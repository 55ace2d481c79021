/*
 * Checks how quotas sort survey records into cells, count them, compare a cell's count with its
 * target and save their settings. The fixture's quota holds question names, so a test first has
 * GetQuestions look them up in the survey, then hands the resulting list to GetQuotaCell for one
 * record or to CountCells for the whole sample. IsExceeded and GetCounts take the survey itself.
 * The last test writes a quota in the keyed and XML forms and reads both back.
 */
#include "study/profiles/Quotas.h"

#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

using namespace studytest;

namespace
{

// Sex of 2 categories and Class of 3, then a multiple question of 3.
class QuotasTest : public ::testing::Test
{
protected:
    QuotasTest()
    {
        survey.SetRecordCount(0);
        sex = AddQuestion(survey, TypeClosed, "Sexe", "h;f");
        age = AddQuestion(survey, TypeClosed, "Classe", "jeune;moyen;vieux");
        many = AddQuestion(survey, TypeMultiple, "Choix", "a;b;c", 3);
        AddQuestion(survey, TypeNumeric, "Revenu");
        quota.variables.Add("Sexe");
        quota.variables.Add("Classe");
        // One target for each of the 2 x 3 = 6 cells, in cell order.
        for (int i = 0; i < 6; i++)
            quota.values.Add(10);
        quota.link = "complet.htm";
        quota.enabled = 1;
    }

    // Appends n observations with these codes.
    void AddAnswers(int n, int sexCode, int ageCode)
    {
        for (int i = 0; i < n; i++)
        {
            // The new record's index is needed at once, as both codes must land in the same
            // record.
            const int o = survey.InsertRecord(-1);
            sex->SetClosedAnswer(o, sexCode, 0);
            age->SetClosedAnswer(o, ageCode, 0);
        }
    }

    StudyEnvironment environment;
    Survey survey;
    Question* sex;
    Question* age;
    Question* many;
    Quotas quota;
};

} // namespace

TEST_F(QuotasTest, CellsAreMixedRadixWithTheFirstQuestionSlowest)
{
    Questions questions;
    quota.GetQuestions(survey, questions);
    ASSERT_EQ(questions.GetCount(), 2);
    struct Case
    {
        int sexCode;
        int ageCode;
        // The cell is (sexCode - 1) * 3 + (ageCode - 1), so {2, 3} gives 1 * 3 + 2 = 5. A code of
        // 0 means no answer, and one missing answer is enough to give -1.
        int cell;
    } cases[] = {{1, 1, 0}, {1, 3, 2}, {2, 1, 3}, {2, 3, 5}, {0, 1, -1}, {2, 0, -1}};
    for (const Case& c : cases)
    {
        // Records pile up from case to case: the one just added is the last, and the six together
        // feed the counts below.
        SCOPED_TRACE(c.cell);
        AddAnswers(1, c.sexCode, c.ageCode);
        EXPECT_EQ(GetQuotaCell(questions, survey.GetRecordCount() - 1), c.cell);
    }
    Array<int> counts;
    quota.CountCells(questions, counts);
    ASSERT_EQ(counts.GetCount(), 6);
    EXPECT_EQ(counts[3], 1);
    // Four of the six records have a cell; the two with a missing answer are in no count.
    EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5], 4);
}

TEST_F(QuotasTest, ExcessIsStrictlyMoreThanTheTarget)
{
    struct Case
    {
        const char* name;
        int answers;
        int enabled;
        bool exceeded;
    } cases[] = {{"eleven of ten", 11, 1, true}, {"ten of ten", 10, 1, false}, {"disabled", 11, 0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the eleven records of the first case would stay and push the second over
        // its target.
        survey.SetRecordCount(0);
        // Codes 2 and 1 put these records in cell 3, whose target is 10. The record asked about is
        // itself part of the count.
        AddAnswers(c.answers, 2, 1);
        quota.enabled = c.enabled;
        String link;
        EXPECT_EQ(quota.IsExceeded(survey, survey.GetRecordCount() - 1, link), c.exceeded);
        EXPECT_EQ(ToStdString(link), c.exceeded ? "complet.htm" : "");
    }
}

TEST_F(QuotasTest, CodesOutsideTheCategoriesAreNotCounted)
{
    AddAnswers(12, 2, 1);
    // A damaged answer file can hold any code; GetClosedAnswer reads it as none.
    const int o = survey.InsertRecord(-1);
    // Put through the cell formula, code 7 would give 6 * 3 + 0 = 18, far past the six counts.
    sex->SetClosedAnswer(o, 7, 0);
    age->SetClosedAnswer(o, 1, 0);
    Questions questions;
    quota.GetQuestions(survey, questions);
    Array<int> counts;
    quota.CountCells(questions, counts);
    EXPECT_EQ(counts.GetCount(), 6);
    EXPECT_EQ(counts[3], 12);
    String link;
    // The answer depends on the record's own cell: this one has none, while record 0 sits in cell
    // 3 with 12 records against 10.
    EXPECT_FALSE(quota.IsExceeded(survey, o, link));
    EXPECT_TRUE(quota.IsExceeded(survey, 0, link));
}

TEST_F(QuotasTest, MultipleQuestionPlacedByItsFirstCitedCode)
{
    Quotas byChoice;
    byChoice.variables.Add("Choix");
    byChoice.variables.Add("Revenu"); // not closed: defines no cell
    // No question has this name, so it is passed over and the list keeps just the multiple
    // question.
    byChoice.variables.Add("Absente");
    Questions questions;
    byChoice.GetQuestions(survey, questions);
    ASSERT_EQ(questions.GetCount(), 1);
    const int o = survey.InsertRecord(-1);
    // Code 3 is cited first, so the cell is 3 - 1 = 2; taking the lowest code instead would give
    // 0.
    many->SetClosedAnswer(o, 3, 0);
    many->SetClosedAnswer(o, 1, 1);
    const int none = survey.InsertRecord(-1);
    EXPECT_EQ(GetQuotaCell(questions, o), 2);
    EXPECT_EQ(GetQuotaCell(questions, none), -1);
}

TEST_F(QuotasTest, TargetsAndCountsOnlyWithCells)
{
    AddAnswers(2, 1, 2);
    Questions questions;
    Array<int> targets;
    Array<int> counts;
    quota.GetCounts(survey, questions, targets, counts);
    EXPECT_EQ(targets.GetCount(), 6);
    // Sex 1 and class 2 give cell 0 * 3 + 1 = 1.
    EXPECT_EQ(counts[1], 2);
    Quotas empty;
    Questions none;
    Array<int> noTargets;
    Array<int> noCounts;
    empty.GetCounts(survey, none, noTargets, noCounts);
    // Without variables there are no cells, and the sum is 0 just when both arrays are empty.
    EXPECT_EQ(noTargets.GetCount() + noCounts.GetCount(), 0);
}

TEST_F(QuotasTest, KeyedAndXMLFormsRoundTripAndNoVariableWritesNothing)
{
    String keyed;
    String xml;
    {
        // The writers live in this inner block, so they are gone before the strings are read.
        BufferOutputStream keyedOutput(keyed);
        PropertyOutputStream stream(keyedOutput);
        String version;
        stream.WriteVersion(version);
        quota.WriteProperties(stream);
        BufferOutputStream xmlOutput(xml);
        XMLPropertyWriter writer(xmlOutput, false);
        quota.WriteXML(writer);
    }
    EXPECT_EQ(KeyedBody(keyed), "Quotas\r\n\tVariables=Sexe;Classe\r\n\tValeurs=10;10;10;10;10;10\r\n\tLien=complet.htm\r\n\tActif=1\r\nFin\r\n");
    EXPECT_NE(XMLBody(xml).find("<quotas enable=\"1\">"), std::string::npos) << XMLBody(xml);

    Quotas fromKeyed;
    BufferInputStream keyedInput(keyed);
    PropertyInputStream stream(keyedInput);
    String version;
    ASSERT_TRUE(stream.ReadVersion(version));
    // ReadProperties expects the stream to stand on the section's opening line, so the version
    // line is left behind first.
    stream.NextLine();
    ASSERT_TRUE(fromKeyed.ReadProperties(stream));
    Quotas fromXML;
    BufferInputStream xmlInput(xml);
    XMLPropertyReader reader(xmlInput);
    // Nodes are offered one by one until ReadXML accepts its own; if none fits, the loop ends with
    // the document and the checks below fail.
    while (reader.ReadNode() && !fromXML.ReadXML(reader))
    {
    }
    for (const Quotas* read : {&fromKeyed, &fromXML})
    {
        EXPECT_EQ(read->variables.GetCount(), 2);
        EXPECT_EQ(read->values.GetCount(), 6);
        EXPECT_EQ(ToStdString(read->link), "complet.htm");
        EXPECT_EQ(read->enabled, 1);
    }

    Quotas none;
    // A target, a link and the enabled flag are set, yet without a variable neither form may write
    // anything.
    none.values.Add(3);
    none.link = "x";
    none.enabled = 1;
    String nothing;
    {
        BufferOutputStream output(nothing);
        PropertyOutputStream keyedWriter(output);
        none.WriteProperties(keyedWriter);
        XMLPropertyWriter writer(output, false);
        none.WriteXML(writer);
    }
    EXPECT_EQ(XMLBody(nothing), "");
}
