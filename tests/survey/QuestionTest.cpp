/*
 * Checks how a Question stores, converts, sorts and finds its values. The questions sit in a
 * Survey that sets the number of observations, so inserting, deleting or resizing records there
 * also moves the values of its questions. Values go in as codes, numbers or texts and are read
 * back in another form, which exposes the conversion rules. In the value calls the last argument
 * is mostly a position, with -1 standing for the answer as a whole.
 */
#include "survey/Question.h"

#include "SurveyTestSupport.h"
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

using surveytest::AddQuestion;

// Google Test builds a new fixture for each test, so no questions or values carry over. Four
// observations exist before a question is added, which makes 0 to 3 valid at once.
class QuestionTest : public ::testing::Test
{
protected:
    void SetUp() override { survey.SetRecordCount(4); }
    Survey survey;
};

TEST_F(QuestionTest, ClosedCodesOutsideTheCategoriesAreNoAnswer)
{
    Question* q = AddQuestion(survey, TypeClosed, "Q", "A;B;C;D;E");
    // Codes count from 1 and there are five categories, so 7 is stored as 0, no answer, and its
    // number reads as MissingNumber.
    q->SetClosedAnswer(0, 7, -1);
    EXPECT_EQ(q->GetClosedAnswer(0, -1), 0);
    EXPECT_EQ(q->GetNumericValue(0, -1), MissingNumber);
    q->SetClosedAnswer(1, 3, -1);
    EXPECT_EQ(q->GetClosedAnswer(1, 5), 3) << "one position: the position is ignored";
    EXPECT_EQ(q->GetValueText(1, -1), "C");
    // The fraction is cut, not rounded: 4.9 gives category 4, although 5 exists too.
    q->SetNumericValue(2, 4.9, -1);
    EXPECT_EQ(q->GetClosedAnswer(2, -1), 4);
    // 1e300 fits no int, and converting it directly would be undefined in C++, so the range has to
    // be tested before the conversion.
    q->SetNumericValue(3, 1e300, -1);
    EXPECT_EQ(q->GetClosedAnswer(3, -1), 0);
}

TEST_F(QuestionTest, SeveralPositionsTextsAndSums)
{
    Question* q = AddQuestion(survey, TypeMultiple, "M", "A;B;C;D");
    q->SetMaxAnswers(4);
    EXPECT_EQ(q->GetPositions(), 4);
    // With several positions the number is the sum of the codes, so an unanswered observation
    // gives 0 and not MissingNumber. IsMissing is what tells the two apart.
    EXPECT_EQ(q->GetNumericValue(0, -1), 0) << "no answer at all sums to 0";
    EXPECT_TRUE(q->IsMissing(0, false));
    EXPECT_TRUE(q->IsMissing(0, true)) << "judged by the codes whichever way it is read";
    q->SetClosedAnswer(0, 1, 0);
    // Positions 0 and 2 hold 1 and 3. The text keeps the gap as an empty entry and the sum is 1 +
    // 3 = 4.
    q->SetClosedAnswer(0, 3, 2);
    EXPECT_EQ(q->GetValueText(0, -1), "A ;  ; C");
    EXPECT_EQ(q->GetNumericValue(0, -1), 4);
    q->SetClosedAnswer(1, 1, 0);
    q->SetClosedAnswer(1, 2, 1);
    // Empty positions after the last answer add nothing to the text, unlike a gap between two
    // answers.
    EXPECT_EQ(q->GetValueText(1, -1), "A ; B");
    Array<int> codes = q->GetAnswerCodes(1);
    ASSERT_EQ(codes.GetCount(), 2);
    EXPECT_EQ(codes[1], 2);
    // An unanswered observation still yields a first code of 0, so callers cannot take an empty
    // array as the sign of no answer.
    const Array<int> second = q->GetAnswerCodes(2);
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_EQ(second[0], 0);

    // The unknown label "zz" leaves 0 in its own position, so "b" stays in position 2 and does not
    // move up.
    q->SetValueText(2, "c ; zz ; b", -1);
    EXPECT_EQ(q->GetClosedAnswer(2, 0), 3) << "labels found without regard to case";
    EXPECT_EQ(q->GetClosedAnswer(2, 1), 0);
    EXPECT_EQ(q->GetClosedAnswer(2, 2), 2);
    q->SetClosedAnswer(2, 4, -1);
    EXPECT_EQ(q->GetValueText(2, -1), "D") << "-1 clears the other positions";

    // This call accepts codes and labels mixed and skips the unknown "x" without leaving a gap,
    // unlike SetValueText. Passing false adds to the stored answers, which is why A comes third.
    q->SetClosedAnswersText(3, "2;x;C", true);
    q->SetClosedAnswersText(3, "1", false);
    EXPECT_EQ(q->GetValueText(3, -1), "B ; C ; A");
    // Categories and positions are both 4 here; passing true is what adds the second number to the
    // code.
    EXPECT_EQ(q->GetTypeCode(true), "F4.4");
    EXPECT_EQ(q->GetTypeCode(false), "F4");
}

TEST_F(QuestionTest, MaxAnswersAndTypeChangesEmptyTheValues)
{
    Question* q = AddQuestion(survey, TypeOrdered, "O", "A;B;C");
    // A count of 0 is raised to 1, so a question keeps at least one position.
    q->SetMaxAnswers(0);
    EXPECT_EQ(q->GetPositions(), 1);
    q->SetMaxAnswers(3);
    q->SetClosedAnswer(0, 2, 1);
    // Going from three positions to two drops the stored answers, even the one in position 1,
    // which would still fit.
    q->SetMaxAnswers(2);
    EXPECT_EQ(q->GetClosedAnswer(0, 1), 0);
    q->SetMaxAnswers(1000000);
    EXPECT_EQ(q->GetPositions(), MaxAnswerPositions) << "never sized beyond what an answer field holds";
    // Changing the type brings the question back to one position and leaves its observations
    // without a value.
    q->SetType(TypeNumeric);
    EXPECT_EQ(q->GetPositions(), 1);
    EXPECT_TRUE(q->IsMissing(3, false));
    EXPECT_EQ(q->GetTypeCode(true), "N2");
}

TEST_F(QuestionTest, TextCodeAndNumericFromText)
{
    Question* text = AddQuestion(survey, TypeText, "T");
    Question* code = AddQuestion(survey, TypeCode, "C");
    Question* number = AddQuestion(survey, TypeNumeric, "N");
    code->GetRecord().NbCarCode = 6;
    // Each row stores a text and reads it back as text and number. '*' and '|' become blanks and
    // outer blanks are trimmed. A code width of 6 keeps five characters, "ABCDE". A number
    // question takes the first number it finds, so "abc 12 7" gives 12, while a text question
    // still reads " 12 ans" as 12.
    struct Case
    {
        Question* q;
        const char* input;
        const char* text;
        double value;
    } cases[] = {
        {text, "a*b|c ", "a b c", MissingNumber},
        {text, " 12 ans", "12 ans", 12},
        {code, "ABCDEFGH", "ABCDE", MissingNumber},
        {number, "abc 12 7", "12", 12},
        {number, "abc", "", MissingNumber},
        {number, "1,5", "1", 1}, // storage kind 2 is an integer kind
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        c.q->SetValueText(0, c.input, -1);
        EXPECT_EQ(c.q->GetValueText(0, -1), c.text);
        // MissingNumber equals itself here, so it is an ordinary value and not a NaN.
        EXPECT_EQ(c.q->GetNumericValue(0, -1), c.value);
    }
    // Kind 4 keeps the fraction, where the rows above, in kind 2, cut "1,5" to 1.
    number->GetRecord().TypeNombre = 4;
    number->SetValueText(1, "2.5", -1);
    EXPECT_EQ(number->GetValueText(1, -1), "2.5");
    text->SetNumericValue(1, 0.25, -1);
    EXPECT_EQ(text->GetValueText(1, -1), "0.25");
    EXPECT_EQ(code->GetTypeCode(false), "C6");
}

TEST_F(QuestionTest, DatesAndTheirMissingValue)
{
    Question* q = AddQuestion(survey, TypeDate, "D");
    EXPECT_TRUE(q->GetRecord().Format.IsEmpty());
    // The question has no format yet, and the text is still read day first.
    q->SetValueText(0, "25/12/2024", -1);
    double christmas = DateTime(2024, 12, 25).ToDays();
    EXPECT_EQ(q->GetNumericValue(0, -1), christmas);
    q->GetRecord().Format.Set("jj/mm/aaaa");
    EXPECT_EQ(q->GetValueText(0, -1), "25/12/2024");
    // For a date the missing value is 0, not MissingNumber. 31/12/1899 reads back as 0 and so
    // counts as missing, just like a text that is no date.
    q->SetNumericValue(1, DateTime(1899, 12, 31).ToDays(), -1);
    EXPECT_EQ(q->GetNumericValue(1, -1), 0);
    EXPECT_TRUE(q->IsMissing(1, false));
    q->SetValueText(2, "pas une date", -1);
    EXPECT_EQ(q->GetNumericValue(2, -1), 0);
    EXPECT_TRUE(q->GetValueText(3, -1).IsEmpty());
}

TEST_F(QuestionTest, WeightsReplaceCodesWhenPresent)
{
    Question* q = AddQuestion(survey, TypeScale, "S", "a;b;c");
    QuestionRecord& r = q->GetRecord();
    // Weights are indexed by category code, from 1, so the first category weighs 10. They replace
    // the codes only once weightsPresent is set.
    r.Ponderations[1] = 10;
    r.Ponderations[2] = 0;
    r.weightsPresent = 1;
    q->SetClosedAnswer(0, 1, -1);
    EXPECT_EQ(q->GetNumericValue(0, -1), 10);
    // The second category weighs 0 and is left out of the scored ones; so is the third, whose
    // weight is not set here.
    Array<int> scored = q->GetScoredModalities();
    ASSERT_EQ(scored.GetCount(), 1);
    EXPECT_EQ(scored[0], 1);

    // More categories than the weight array holds: the last ones have no weight.
    Strings many;
    for (int i = 0; i < 300; i++)
        many.Add(std::to_string(i).c_str());
    q->SetModalities(many);
    // Code 300 remains a valid answer, but having no weight it reads as MissingNumber and does not
    // fall back to the code.
    q->SetClosedAnswer(1, 300, -1);
    EXPECT_EQ(q->GetClosedAnswer(1, -1), 300);
    EXPECT_EQ(q->GetNumericValue(1, -1), MissingNumber);
}

TEST_F(QuestionTest, ObservationsInsertDeleteAndResize)
{
    Question* q = AddQuestion(survey, TypeMultiple, "M", "A;B");
    q->SetMaxAnswers(2);
    Question* t = AddQuestion(survey, TypeText, "T");
    for (int o = 0; o < 4; o++)
    {
        // Observations 0 to 3 get the codes 1, 2, 1, 2 in position 1 and their own number as text,
        // so a shifted value shows where it came from.
        q->SetClosedAnswer(o, o % 2 + 1, 1);
        t->SetValueText(o, String(std::to_string(o).c_str()), -1);
    }
    // The new observation 1 is empty and the old one moves to 2 with its code 2 and text "1".
    survey.InsertRecord(1);
    EXPECT_EQ(survey.GetRecordCount(), 5);
    EXPECT_TRUE(q->IsMissing(1, false));
    EXPECT_EQ(q->GetClosedAnswer(2, 1), 2);
    EXPECT_EQ(t->GetValueText(2, -1), "1");
    // Everything moves down by one, so the empty observation is now 0 and the text "1" is back at
    // 1.
    survey.DeleteRecord(0);
    EXPECT_EQ(t->GetValueText(0, -1), "");
    EXPECT_EQ(t->GetValueText(1, -1), "1");
    survey.SetRecordCount(6);
    EXPECT_EQ(t->GetValueText(5, -1), "");
    EXPECT_TRUE(q->IsMissing(5, false));
}

TEST_F(QuestionTest, SortPutsMissingLastBothWays)
{
    Question* n = AddQuestion(survey, TypeNumeric, "N");
    n->GetRecord().TypeNombre = 4;
    // The fixture provides four observations and the values below need six.
    survey.SetRecordCount(6);
    // Observations 3 and 5 both hold 2, so the second key K decides between them: "b" at 3 and "a"
    // at 5.
    const double values[] = {3, MissingNumber, 1, 2, MissingNumber, 2};
    for (int o = 0; o < 6; o++)
        n->SetNumericValue(o, values[o], -1);
    Question* key = AddQuestion(survey, TypeText, "K");
    key->SetValueText(3, "b", -1);
    key->SetValueText(5, "a", -1);
    Questions keys;
    keys.Add(n);
    keys.Add(key);
    // Ascending gives 1, 2 with "a", 2 with "b", 3, hence 2, 5, 3, 0. Descending turns the second
    // key round as well, hence 0, 3, 5, 2. The missing ones, 1 and 4, stay at the end both times.
    struct Case
    {
        bool ascending;
        int expected[6];
    } cases[] = {{true, {2, 5, 3, 0, 1, 4}}, {false, {0, 3, 5, 2, 1, 4}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ascending);
        Array<int> list;
        for (int o = 0; o < 6; o++)
            list.Add(o);
        n->SortRecords(list, c.ascending, -1, &keys);
        // Only the first four places are compared exactly; the order of the two missing
        // observations between themselves is left open.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(list[i], c.expected[i]) << i;
        EXPECT_TRUE(n->IsMissing(list[4], false));
        EXPECT_TRUE(n->IsMissing(list[5], false));
    }
}

TEST_F(QuestionTest, SizesAndEntryWidths)
{
    Question* closed = AddQuestion(survey, TypeOrdered, "O", "un;deux;trois");
    closed->SetMaxAnswers(3);
    Question* number = AddQuestion(survey, TypeNumeric, "N");
    number->GetRecord().MinNombre = 0;
    number->GetRecord().MaxNombre = 1500;
    Question* code = AddQuestion(survey, TypeCode, "C");
    code->GetRecord().Format.Set("####");
    struct Case
    {
        Question* q;
        int valueSize;
        int indexedSize;
        int width;
    } cases[] = {{closed, 3, 6, 5}, {number, 4, 9, 4}, {code, 49, 8, 4}};
    // The header version is set before any size is read, so the expected sizes are those of
    // version 4000.
    survey.GetHeader().Version = 4000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.q->GetName().GetText());
        EXPECT_EQ(c.q->GetValueSize(), c.valueSize);
        EXPECT_EQ(c.q->GetIndexedValueSize(), c.indexedSize);
        EXPECT_EQ(c.q->GetEntryWidth(false), c.width);
    }
    EXPECT_EQ(closed->GetEntryWidth(true), 1);
    // The width follows the largest allowed number: 1500 needs 4 characters, and without a maximum
    // it is 5.
    number->GetRecord().MaxNombre = MissingNumber;
    EXPECT_EQ(number->GetEntryWidth(false), 5);
    // A record takes a fixed 16 plus the value size of each question: 16 + 3 + 4 + 49 = 72.
    EXPECT_EQ(survey.GetRecordSize(), 16 + 3 + 4 + 49);
}

TEST_F(QuestionTest, FindRecordWithValueIgnoresCaseAndAccents)
{
    Question* t = AddQuestion(survey, TypeText, "T");
    t->SetValueText(1, Literal("Été"), -1);
    t->SetValueText(2, "ete", -1);
    // The lowest matching observation wins. The second argument names one to leave out, so
    // excluding 1 moves the result on to 2, and -1 excludes none.
    EXPECT_EQ(t->FindRecordWithValue("ETE", -1), 1);
    EXPECT_EQ(t->FindRecordWithValue("ETE", 1), 2);
    // An empty text matches nothing, although observations 0 and 3 are empty.
    EXPECT_EQ(t->FindRecordWithValue("", -1), -1);
    EXPECT_EQ(t->FindRecordWithValue("x", -1), -1);
}

// The lookup answers what a scan of every observation answers, through the
// changes it follows itself and those after which it starts again.
TEST_F(QuestionTest, FindRecordWithValueFollowsEveryChange)
{
    Question* t = AddQuestion(survey, TypeCode, "K");
    // The reference answer: a plain walk from observation 0 that returns the first match, leaves
    // out the excepted observation and finds nothing for an empty text.
    const auto scan = [&](const String& text, int except) {
        for (int o = 0; o < survey.GetRecordCount(); ++o)
            if (o != except && !text.IsEmpty() &&
                t->GetValueText(o, -1).FromUTF8().Compare(text.FromUTF8(), false) == 0)
                return o;
        return -1;
    };
    const char* probes[] = {"AB12-CD34", "ab12-cd34", "Zz", "ete", "none", "X"};
    // The steps run in order on one survey, each starting from what the previous one left, so
    // moving one changes what the later ones test. "ab12-cd34" on the new observation 4 equals the
    // text of 0 apart from case; once 0 is replaced, the lookup has to answer 4. Observation 3
    // must still exist when the key is generated.
    const struct Step
    {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"first values", [&] { t->SetValueText(0, "AB12-CD34", -1); t->SetValueText(2, "Zz", -1); }},
        {"appended", [&] { survey.InsertRecord(survey.GetRecordCount()); }},
        {"stored on the new one", [&] { t->SetValueText(survey.GetRecordCount() - 1, "ab12-cd34", -1); }},
        {"replaced", [&] { t->SetValueText(0, Literal("Été"), -1); }},
        {"cleared", [&] { t->ClearValue(2); }},
        {"last removed", [&] { survey.DeleteRecord(survey.GetRecordCount() - 1); }},
        {"inserted in the middle", [&] { survey.InsertRecord(1); t->SetValueText(1, "X", -1); }},
        {"middle removed", [&] { survey.DeleteRecord(0); }},
        {"from a record text", [&] { survey.SetRecordFromText(2, survey.GetRecordText(0)); }},
        {"generated", [&] { t->GenerateKey(3, 7); }},
        {"counted anew", [&] { survey.SetRecordCount(2); }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        for (const char* probe : probes)
            for (int except : {-1, 0, 1})
                EXPECT_EQ(t->FindRecordWithValue(probe, except), scan(probe, except)) << probe << " " << except;
        // The last step leaves two observations, so the index falls from 3 to 1 to stay within
        // them.
        const String generated = t->GetValueText(std::min(3, survey.GetRecordCount() - 1), -1);
        EXPECT_EQ(t->FindRecordWithValue(generated, -1), scan(generated, -1));
    }
}

TEST(SplitDistinctTokens, KeepsTheLastOfEqualTokens)
{
    // In "a;b;a" the first "a" is dropped, which puts "b" in front. Blanks and tabs around a token
    // are trimmed, empty tokens vanish, and tokens differing in case both stay.
    struct Case
    {
        const char* text;
        const char* joined;
    } cases[] = {{"a;b;a", "b ; a"}, {" x ;; y\t;", "x ; y"}, {"", ""}, {"A;a", "A ; a"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JoinStrings(SplitDistinctTokens(c.text)), c.joined);
    }
}

} // namespace

namespace
{

TEST(QuestionUnknownType, HoldsNoValueAndNeverFails)
{
    Survey survey;
    survey.SetRecordCount(2);
    auto record = std::make_unique<QuestionRecord>();
    SetQuestionRecordDefaults(*record);
    record->Type = 9; // a type of a newer program
    // InsertQuestion hands the raw pointer to the survey, so the test does not delete it.
    auto* q = new Question(&survey);
    q->SetFromRecord(*record);
    survey.InsertQuestion(q, -1);
    EXPECT_EQ(q->GetType(), 0u);
    // Writing to a question without a known type is accepted and has no effect, so the reads below
    // find nothing.
    q->SetValueText(1, "x", -1);
    q->SetNumericValue(1, 3, -1);
    EXPECT_EQ(q->GetValueText(1, -1), "");
    EXPECT_EQ(q->GetNumericValue(1, -1), MissingNumber);
    EXPECT_TRUE(q->IsMissing(1, false));
    EXPECT_EQ(q->GetValueSize(), 0);
    EXPECT_EQ(q->GetTypeCode(true), "");
    // Inserting and deleting must also work with a question that stores no values: 2 + 1 - 1
    // leaves 2.
    survey.InsertRecord(0);
    survey.DeleteRecord(2);
    EXPECT_EQ(survey.GetRecordCount(), 2);
}

} // namespace
