/*
 * Checks how observations are numbered and cut into parts, first as plain lists of values and then
 * as new variables written to the answers file. The fixture has one code question G whose texts
 * form the runs; the tests fill it, adjust the settings and call the calculation or the function
 * that adds the variable. ObservationNumbers and PartNumbers return values without adding a
 * question, while NumberObservations and MakeParts return the index of the new question.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/numbering/Numbering.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsTestSupport.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// Value found in the new numeric field of an observation that received no number.
constexpr std::int32_t None = 32767;

// A code question G whose texts delimit the runs.
class NumberingTest : public ToolsFixture
{
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        AddQuestion({.type = 7, .name = "G", .codeLength = 4});
        Open();
    }
    // Appends one observation per text to what is already there, then prepares the document for
    // reading; a test that needs a fresh set must empty the file first.
    void Observations(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            AppendObservation(RecordBuilder(doc).Code(0, text).Fields());
        PrepareObservations(doc);
    }
    // All the texts are equal, so the n observations form a single run.
    void Blank(int n) { Observations(std::vector<std::string>(static_cast<std::size_t>(n), "x")); }
    std::int32_t Stored(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        // A record of the wrong length gives -1 instead of being read past its end, and -1 matches
        // none of the expected values.
        return record.size() == static_cast<std::size_t>(doc.recordSize)
                   ? answer_layout::LoadInt32(record.data() + doc.Question(q).fieldOffset)
                   : -1;
    }
};

TEST_F(NumberingTest, OverAllOnlyTheSelectedObservationsAreNumbered)
{
    Blank(6);
    doc.selection.filterActive = true;
    doc.filterMask.assign(6, 0);
    // Observations 1 and 4 pass the filter. They get 1 and 2, so the count advances on selected
    // observations only and not on positions.
    doc.filterMask[1] = doc.filterMask[4] = 1;
    // With the name marked as given, the default name is used and the test queues no dialog step.
    Pipeline().nameGiven = true;
    const int q = NumberObservations(doc);
    ASSERT_EQ(q, 1);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "NUMERO");
    EXPECT_EQ(doc.Question(q).Type, 4);
    EXPECT_EQ(doc.Question(q).TypeNombre, 2);
    const std::int32_t expected[] = {None, 1, None, None, 2, None};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(Stored(i, q), expected[i]) << i;
}

TEST_F(NumberingTest, ForEachValueTheRankRestartsInEveryRunIgnoringCase)
{
    struct Case
    {
        std::vector<std::string> texts;
        std::vector<std::int32_t> ranks;
    };
    // Ranks start at 0 and only neighbours are compared. In the first case C, C, c is one run (0,
    // 1, 2), D restarts at 0, and the C that follows starts again at 0 although C was seen before.
    const Case cases[] = {
        {{"C", "C", "c", "D", "C", "C"}, {0, 1, 2, 0, 0, 1}},
        {{"A", "a", "B", "B", "B", "A"}, {0, 1, 0, 1, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.texts.size());
        // The count and the file go together: both are reset so that the next case starts from no
        // observations.
        doc.observationCount = 0;
        std::remove(doc.answersFileName.c_str());
        Observations(c.texts);
        NumberingSettings s;
        s.overAll = false;
        s.groupingQuestion = 0;
        EXPECT_EQ(ObservationNumbers(doc, s), c.ranks);
    }
}

TEST_F(NumberingTest, PartsCutTheObservationsIntoEqualRuns)
{
    struct Case
    {
        std::vector<std::string> texts;
        bool overAll;
        int parts;
        std::vector<std::int32_t> values;
    };
    const std::vector<std::string> ten(10, "x");
    const std::vector<std::string> nine(9, "y");
    // The part size is the run length divided by the part count, rounded down, and the last part
    // takes the rest. Ten in 3 parts gives 3, 3 and 4; nine in 4 gives 2, 2, 2 and 3. Without
    // overAll each run is cut on its own: two a's are too few for 3 parts and all stay in part 1,
    // then seven b's give 2, 2 and 3. Two observations in 5 parts likewise stay in part 1.
    const Case cases[] = {
        {ten, true, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 3}},
        {nine, false, 4, {1, 1, 2, 2, 3, 3, 4, 4, 4}},
        {{"a", "a", "b", "b", "b", "b", "b", "b", "b"}, false, 3, {1, 1, 1, 1, 2, 2, 3, 3, 3}},
        {{"a", "a"}, false, 5, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parts);
        doc.observationCount = 0;
        std::remove(doc.answersFileName.c_str());
        Observations(c.texts);
        NumberingSettings s;
        s.overAll = c.overAll;
        s.partCount = c.parts;
        EXPECT_EQ(PartNumbers(doc, s), c.values);
    }
}

TEST_F(NumberingTest, ThePartsVariableIsClosedWithOneCategoryPerPart)
{
    Blank(10);
    // Numbering() holds the settings that MakeParts reads, unlike the calculations above, which
    // take theirs as an argument.
    Numbering().numberObservations = false;
    Numbering().partCount = 3;
    Pipeline().nameGiven = true;
    const int q = MakeParts(doc);
    ASSERT_EQ(q, 1);
    EXPECT_EQ(std::string(doc.Question(q).Variable.Get()), "PARTIES");
    EXPECT_EQ(doc.Question(q).Type, 1);
    EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "Partie_1 ; Partie_2 ; Partie_3 ;");
    const std::vector<unsigned char> last = Record(9);
    ASSERT_EQ(last.size(), static_cast<std::size_t>(doc.recordSize));
    // A closed answer is one byte holding the category number, so the tenth observation, in the
    // last part, reads 3.
    EXPECT_EQ(last[static_cast<std::size_t>(doc.Question(q).fieldOffset)], 3);
    // Ten parts need two digits, so the numbers are padded to Partie_01, whereas three parts above
    // give Partie_1. The search from position 0 tests for a prefix.
    EXPECT_EQ(PartCategories(10).rfind("Partie_01 ; Partie_02 ;", 0), 0u);
    EXPECT_NE(PartCategories(10).find("Partie_10 ;"), std::string::npos);
}

// The names, labels and the category prefix are paper texts.
TEST_F(NumberingTest, TheNewVariablesAreNamedInThePaperLanguage)
{
    // The keys are the French texts that the code asks for. The prefix is translated without its
    // number, which is why Partie_ alone is enough to give Part_1 and Part_2.
    const EnglishPaperTable english(folder, {{"NUMERO", "NUMBER"},
                                             {FrenchText("Numéro de l'observation"), "Observation number"},
                                             {"PARTIES", "PARTS"},
                                             {"Mise en parties des observations", "Observations in parts"},
                                             {"Partie_", "Part_"}});
    Blank(4);
    Pipeline().nameGiven = true;
    const int numbered = NumberObservations(doc);
    ASSERT_GE(numbered, 0);
    EXPECT_EQ(std::string(doc.Question(numbered).Variable.Get()), "NUMBER");
    EXPECT_EQ(std::string(doc.Question(numbered).Libelle.Get()), "Observation number");
    // The second variable is added to the same survey, after the numbering one, so its own
    // returned index is used below.
    Numbering().partCount = 2;
    const int parts = MakeParts(doc);
    ASSERT_GE(parts, 0);
    EXPECT_EQ(std::string(doc.Question(parts).Variable.Get()), "PARTS");
    EXPECT_EQ(std::string(doc.Question(parts).Libelle.Get()), "Observations in parts");
    EXPECT_EQ(std::string(doc.Question(parts).Modalites.Get()), "Part_1 ; Part_2 ;");
    // The pipeline is shared state, so the flag is put back.
    Pipeline().nameGiven = false;
}

TEST_F(NumberingTest, PartCountsOutsideOneTo255AreRefused)
{
    EXPECT_EQ(CheckPartCount(0), FrenchText("Le nombre de parties doit être au moins 1."));
    // Both accepted bounds and both nearest refused values are tried; the upper one, 255, is also
    // the largest number that fits the single byte of a closed answer.
    EXPECT_FALSE(CheckPartCount(256).empty());
    EXPECT_EQ(CheckPartCount(1), "");
    EXPECT_EQ(CheckPartCount(255), "");
    Blank(2);
    Numbering().partCount = 256;
    // The refusal comes back as -1 and must leave the questionnaire with G alone.
    EXPECT_EQ(MakeParts(doc), -1);
    EXPECT_EQ(doc.QuestionCount(), 1);
}

} // namespace
