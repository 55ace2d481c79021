/*
 * Checks how a question's definition is cleaned, judged and compared before it replaces what the
 * document holds. Typed category text is rebuilt into a stored form with distinct labels, and the
 * resulting count feeds the later checks on answer limits. Validation reports a numeric code, 0
 * for accepted, and may also change the working record, so the tests look at both. Once answers
 * are recorded, further rules limit which edits are accepted. Tests that reach a confirmation
 * queue its answer before the call that asks.
 */
#include "analysis/design/model/QuestionDefinition.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <string>
#include <vector>

using namespace quorin;

namespace
{

// Both ends are included, so Labels(1, 3) gives "L1;L2;L3;". A start above the end gives an empty
// text.
std::string Labels(int from, int to, const char* prefix = "L")
{
    std::string text;
    for (int k = from; k <= to; k++)
        text += prefix + std::to_string(k) + ";";
    return text;
}

TEST(CategoryLabels, AreRebuiltMarkedAndCounted)
{
    struct Case
    {
        std::string typed;
        std::string stored;
        int count;
        int shortened;
    };
    const std::vector<Case> cases = {
        {"Non;Oui;non", "Non ; Oui ; non_ ;", 3, 0},
        {"x;;;y", "x ; y ;", 2, 0},
        {"b;  ;B", "b ; ??? ; B_ ;", 3, 0},
        {"a;A;a", "a ; A_ ; a__ ;", 3, 0},
        {"  un\r\ndeux\tTrois ; ", "un ; deux ; Trois ;", 3, 0},
        {"", "", 0, 0},
        {"seul", "seul ;", 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        std::string text = c.typed;
        // Starts at a value that no case expects, so the count has to be written even for the
        // empty text, where it becomes 0.
        int count = -1;
        EXPECT_EQ(NormalizeCategoryLabels(text, &count), c.shortened);
        EXPECT_EQ(text, c.stored);
        EXPECT_EQ(count, c.count);
        // The rebuilt text has to be stable: a second pass must not add underscores to A_ and a__
        // or treat the spaces around separators as new labels. This pass also shows that the count
        // may be left out.
        std::string again = text;
        (void)NormalizeCategoryLabels(again, nullptr);
        EXPECT_EQ(again, text) << "a stored text reads back unchanged";
    }
}

TEST(CategoryLabels, KeepTheFirst255LabelsWithoutCallingThemShortened)
{
    std::string text = Labels(1, 270);
    int count = 0;
    // Fifteen labels are dropped here and the result is still 0: it reports labels shortened to
    // fit the field, not those left out beyond the 255th.
    EXPECT_EQ(NormalizeCategoryLabels(text, &count), 0);
    EXPECT_EQ(count, 255);
    EXPECT_EQ(text.substr(0, 10), "L1 ; L2 ; ");
    EXPECT_NE(text.find("L255 ;"), std::string::npos);
    EXPECT_EQ(text.find("L256"), std::string::npos);
}

TEST(CategoryLabels, LongLabelsAreCutSoThatTheMarkedTextFitsTheField)
{
    struct Case
    {
        const char* what;
        bool sameLabels;
        // Minus one stands for a count that is not fixed in advance; the test then asks just for
        // more than one label.
        int expectedCount;
    };
    // 200 labels of 100 characters: twice what the field holds.
    const std::vector<Case> cases = {
        {"different labels are all kept, cut", false, 200},
        {"equal labels, whose marks alone pass the limit, lose the last ones", true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each different label begins with its number, so cutting the tail leaves it distinct.
        // Equal labels can be told apart by their underscores alone, one more for each repeat: 200
        // of them would need 0 + 1 + ... + 199 = 19900 marks.
        std::string text;
        for (int k = 0; k < 200; k++)
            text += (c.sameLabels ? std::string(100, 'a') : std::to_string(k) + std::string(97, 'a')) + ";";
        int count = 0;
        EXPECT_EQ(NormalizeCategoryLabels(text, &count), 1);
        // The limit itself is excluded. The field must then report the same length as the text,
        // which shows that storing it cut nothing more.
        EXPECT_LT(text.size(), static_cast<std::size_t>(MaxCategoriesLength));
        if (c.expectedCount > 0)
            EXPECT_EQ(count, c.expectedCount);
        else
            EXPECT_GT(count, 1);
        QuestionRecord r;
        r.Type = 1;
        r.Modalites.Set(text.c_str());
        EXPECT_EQ(r.Modalites.GetLength(), static_cast<int>(text.size())) << "the field holds it whole";
        // CheckCategories rebuilds the text again and sets NbModalites, so finding the earlier
        // count means that this second pass neither merged nor dropped a shortened label.
        EXPECT_EQ(CheckCategories(r, false), 0);
        EXPECT_EQ(r.NbModalites, count) << "the marks keep the cut labels apart";
    }
}

TEST(CategoryCheck, RefusesAnEmptyTextAndMoreLabelsThanAQuestionHolds)
{
    QuestionRecord r;
    r.Type = 1;
    r.NbModalites = 7;
    r.Modalites.Set("   ");
    EXPECT_EQ(CheckCategories(r, false), 4);
    EXPECT_EQ(CheckCategories(r, true), 0) << "a library question may have none";
    // Set again because the check just accepted for a library question may have replaced the
    // count. The refusal below must leave this 7 in place.
    r.NbModalites = 7;
    r.Modalites.Set(Labels(1, 300).c_str());
    // The check refuses 300 labels, whereas NormalizeCategoryLabels on its own keeps the first 255
    // and reports nothing. The excess therefore has to be noticed before the text is cut to 255
    // labels.
    EXPECT_EQ(CheckCategories(r, false), 12);
    EXPECT_EQ(r.NbModalites, 7) << "the count is kept";
    r.Modalites.Set("Pomme;Poire;pomme");
    EXPECT_EQ(CheckCategories(r, false), 0);
    EXPECT_STREQ(r.Modalites.Get(), "Pomme ; Poire ; pomme_ ;");
    EXPECT_EQ(r.NbModalites, 3);
}

// Provides working questions that are not yet part of the document, and starts each test with
// message box echo off and an empty log.
class QuestionDefinitionTest : public DesignFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the fixture's own preparation runs only
        // because it is called here.
        DesignFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    // NbModalites keeps its initial value whatever categories are passed. A test that needs the
    // count sets it itself or lets validation work it out.
    QuestionRecord Working(int type, const char* label, const char* name, const char* categories = "",
                           int maxAnswers = 1)
    {
        // The initial record is copied, so filling in one working question does not alter the one
        // InitQuestion points to.
        QuestionRecord w = *InitQuestion();
        w.Type = type;
        w.Libelle.Set(label);
        w.Variable.Set(name);
        w.Modalites.Set(categories);
        w.MaxReponses = maxAnswers;
        return w;
    }
};

TEST_F(QuestionDefinitionTest, NamesComeFromShortLabelsOrTheQuestionCount)
{
    AddNumbered(7);
    struct Case
    {
        std::string label;
        std::string name;
        std::string expectedName;
        int code;
    };
    // The limit lies between these two: 3 + 36 = 39 characters still make a name, while 3 + 37 =
    // 40 leave the name empty, which validation refuses with code 2.
    const std::string label39 = "x.y" + std::string(36, 'z');
    const std::string label40 = "x.y" + std::string(37, 'z');
    // A name that was typed wins over the label, and dots become underscores in both. An empty
    // label, or one made of digits such as "12", gives Q followed by the next question number:
    // seven questions exist, so Q8.
    const std::vector<Case> cases = {
        {label39, "", "x_y" + std::string(36, 'z'), 0},
        {label40, "", "", 2},
        {"", "", "Q8", 0},
        {"12", "", "Q8", 0},
        {"Age", "AGE.2", "AGE_2", 0},
        {"", "VAR", "VAR", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label + " / " + c.name);
        QuestionRecord w = Working(4, c.label.c_str(), c.name.c_str());
        // Both calls work on the same record, in this order: a name is made first where none was
        // typed, and validation then judges the result. The expected name is what the two leave
        // together.
        MakeVariableFromLabel(doc, w, false);
        EXPECT_EQ(ValidateQuestionDefinition(doc, w, QuestionEditMode{}), c.code);
        EXPECT_EQ(std::string(w.Variable.Get()), c.expectedName);
        if (c.code == 0)
        {
            EXPECT_FALSE(w.Libelle.IsEmpty()) << "an empty label takes the name";
        }
    }
}

TEST_F(QuestionDefinitionTest, ClosedQuestionsCheckTheirAnswerCounts)
{
    const std::string twenty = Labels(1, 20, "c");
    struct Case
    {
        int type;
        int maxAnswers;
        int code;
    };
    // With twenty categories, type 3 takes 15 answers but refuses 16 and 1 with code 5. Type 2 is
    // bounded by its categories, so 20 passes and 21 gives code 10, while a single answer gives
    // code 19. Type 1 accepts its single answer.
    const std::vector<Case> cases = {
        {3, 16, 5}, {3, 15, 0}, {3, 1, 5}, {2, 21, 10}, {2, 20, 0}, {2, 1, 19}, {1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " max " + std::to_string(c.maxAnswers));
        QuestionRecord w = Working(c.type, "q", "q", twenty.c_str(), c.maxAnswers);
        EXPECT_EQ(ValidateQuestionDefinition(doc, w, QuestionEditMode{}), c.code);
        // Holds for the refused cases too: the categories are counted even when the answer limit
        // is then turned down.
        EXPECT_EQ(w.NbModalites, 20);
    }
    QuestionRecord empty = Working(1, "q", "q", "");
    EXPECT_EQ(ValidateQuestionDefinition(doc, empty, QuestionEditMode{}), 4);
    const std::string all = Labels(1, 255, "c");
    // Both limits are inclusive: 255 labels are accepted, and so are as many answers as there are
    // labels.
    QuestionRecord many = Working(2, "q", "q", all.c_str(), 255);
    EXPECT_EQ(ValidateQuestionDefinition(doc, many, QuestionEditMode{}), 0) << "255 answers of 255 categories";
}

TEST_F(QuestionDefinitionTest, RecordedAnswersForbidEditsThatChangeTheStorage)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a ; b ; c ;", .categoryCount = 3});
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "M", .categories = "a ; b ; c ;", .categoryCount = 3});
    Open();
    // This count is what makes the checks treat answers as recorded; no answer is written. Setting
    // it back to 0 at the end lifts the restriction.
    doc.observationCount = 5;
    // The first value is the index of the edited question. The third, true in the last case below,
    // marks a question being appended.
    const QuestionEditMode onClosed{0, false, false};
    const QuestionEditMode onMultiple{1, false, false};
    struct Case
    {
        QuestionEditMode mode;
        int type;
        const char* categories;
        int maxAnswers;
        int code;
    };
    // The closed question may become type 5 or gain a fourth label, but turning it into type 4
    // gives code 16. Losing a label gives code 18, as a recorded answer may be the third one. The
    // multiple question may become type 3 with its 2 answers, but not with 3.
    const std::vector<Case> cases = {
        {onClosed, 4, "", 1, 16},
        {onClosed, 5, "a;b;c", 1, 0},
        {onClosed, 1, "a;b", 1, 18},
        {onClosed, 1, "a;b;c;d", 1, 0},
        {onMultiple, 3, "a;b;c", 2, 0},
        {onMultiple, 3, "a;b;c", 3, 16},
        {{0, false, true}, 4, "", 1, 0}, // appended: nothing stored yet
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode.index) + " to type " + std::to_string(c.type));
        QuestionRecord w = Working(c.type, "q", "q", c.categories, c.maxAnswers);
        EXPECT_EQ(ValidateQuestionDefinition(doc, w, c.mode), c.code);
    }
    // The result is true when exactly one of the two types is closed, in either direction. Types 1
    // and 5 both count as closed, so that change passes, as does 2 to 3. A true last argument or a
    // document without observations makes the result false.
    EXPECT_TRUE(CheckTypeChangeWithAnswers(doc, 1, 4, false));
    EXPECT_TRUE(CheckTypeChangeWithAnswers(doc, 4, 1, false));
    EXPECT_FALSE(CheckTypeChangeWithAnswers(doc, 1, 5, false));
    EXPECT_FALSE(CheckTypeChangeWithAnswers(doc, 2, 3, false));
    EXPECT_FALSE(CheckTypeChangeWithAnswers(doc, 6, 8, false)) << "neither is closed";
    EXPECT_FALSE(CheckTypeChangeWithAnswers(doc, 1, 4, true));
    doc.observationCount = 0;
    EXPECT_FALSE(CheckTypeChangeWithAnswers(doc, 1, 4, false));
}

TEST(QuestionEdits, CompatibilityTellsWhenCountsNoLongerHold)
{
    QuestionRecord stored, edited;
    bool counts = true;
    stored.Type = 2;
    stored.MaxReponses = 3;
    // Starting from a full copy makes the type the first difference between the two records. Types
    // 2 and 3 are interchangeable as long as MaxReponses agrees.
    edited = stored;
    edited.Type = 3;
    EXPECT_TRUE(IsCompatibleQuestionEdit(stored, edited, counts));
    EXPECT_TRUE(counts);
    edited.MaxReponses = 4;
    EXPECT_FALSE(IsCompatibleQuestionEdit(stored, edited, counts));
    // MaxReponses still differs, 4 against 3, but does not matter for type 4. A new MaxNombre is
    // compatible and leaves the counts valid, whereas a different TypeNombre is not compatible.
    stored.Type = edited.Type = 4;
    stored.TypeNombre = edited.TypeNombre = 2;
    edited.MaxNombre = 10;
    EXPECT_TRUE(IsCompatibleQuestionEdit(stored, edited, counts));
    EXPECT_TRUE(counts);
    edited.TypeNombre = 3;
    EXPECT_FALSE(IsCompatibleQuestionEdit(stored, edited, counts));
    stored.Type = edited.Type = 7;
    stored.NbCarCode = 5;
    edited.NbCarCode = 6;
    EXPECT_FALSE(IsCompatibleQuestionEdit(stored, edited, counts));
    // The differences left from the steps above, such as NbCarCode 5 against 6, do not make a type
    // 6 edit incompatible. The edit is accepted, yet the flag turns false: callers must read both
    // results, since a compatible edit can still make the counts out of date.
    stored.Type = 6;
    edited.Type = 6;
    EXPECT_TRUE(IsCompatibleQuestionEdit(stored, edited, counts));
    EXPECT_FALSE(counts);
}

TEST(QuestionFormats, AreClassifiedAndTheirTextsSet)
{
    struct Case
    {
        int type;
        const char* format;
        int kind;
        int fixed;
        int dateIndex;
    };
    // Type 8 formats set the date index, in either notation and either case, and unknown text
    // gives 1. For type 7, a row of # returns 11 with its length as the fixed size, so ##### gives
    // 5; "mail" in either case returns 12 and the pattern [0-9]+ returns 13. The same ##### on
    // type 4 returns 0, so the type is decided before the text.
    const std::vector<Case> cases = {
        {8, "dd/mm/yyyy hh:nn:ss", 0, 0, 5}, {8, "JJ/MM/AAAA HH:MM:SS", 0, 0, 5}, {8, "mm/aaaa", 0, 0, 2},
        {8, "hh:nn", 0, 0, 3},              {8, "n'importe", 0, 0, 1},          {7, "#####", 11, 5, 1},
        {7, "mail", 12, 0, 1},              {7, "MAIL", 12, 0, 1},              {7, "[0-9]+", 13, 0, 1},
        {7, "", 0, 0, 1},                   {4, "#####", 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        QuestionRecord r;
        r.Type = c.type;
        r.Format.Set(c.format);
        // These starting values are also the results expected when the format says nothing, so the
        // function may write them or leave them alone.
        int fixed = 0, dateIndex = 1;
        EXPECT_EQ(ClassifyFormat(r, fixed, dateIndex), c.kind);
        EXPECT_EQ(fixed, c.fixed);
        EXPECT_EQ(dateIndex, c.dateIndex);
    }
    QuestionRecord date;
    date.Type = 8;
    SetDateFormatText(date, 4);
    EXPECT_STREQ(date.Format.Get(), "hh:nn:ss");
    // Nine gives the plain date rather than keeping the hh:nn:ss set just before.
    SetDateFormatText(date, 9);
    EXPECT_STREQ(date.Format.Get(), "jj/mm/aaaa");
    QuestionRecord image;
    image.Type = 7;
    // This field separates the two type 7 records: with it set the format is emptied, and without
    // it ### stays as typed.
    image.ImageAssociee = 1;
    image.Format.Set("###");
    SetDateFormatText(image, 1);
    EXPECT_TRUE(image.Format.IsEmpty());
    QuestionRecord code;
    code.Type = 7;
    code.Format.Set("###");
    SetDateFormatText(code, 1);
    EXPECT_STREQ(code.Format.Get(), "###");
}

TEST(QuestionFormats, FixedLengthsTrimTheAnswerAndRequiredAnswersNeedControlsOn)
{
    // Eight characters with its spaces, five without: the length is compared after trimming, and
    // the caller's string is changed.
    std::string answer = "  12345 ";
    EXPECT_TRUE(CheckFixedCodeLength(5, answer));
    EXPECT_EQ(answer, "12345");
    std::string shorter = "1234";
    EXPECT_FALSE(CheckFixedCodeLength(5, shorter));
    // A fixed length of 0 accepts an answer of another length.
    std::string any = " x ";
    EXPECT_TRUE(CheckFixedCodeLength(0, any));
    QuestionRecord r;
    // Bit 0x01 makes the answer required, provided the second argument is true and the third
    // false. Bit 0x02 alone does not.
    r.Attributs = 0x01;
    EXPECT_EQ(IsAnswerRequired(r, true, false), 1);
    EXPECT_EQ(IsAnswerRequired(r, false, false), 0);
    EXPECT_EQ(IsAnswerRequired(r, true, true), 0);
    r.Attributs = 0x02;
    EXPECT_EQ(IsAnswerRequired(r, true, false), 0);
}

TEST_F(QuestionDefinitionTest, CharacteristicsAreCopiedByParts)
{
    QuestionRecord source = Working(5, "s", "S", "a ; b ;");
    source.NbModalites = 2;
    source.Ponderations[1] = 4;
    source.Attributs = 0x01 | 0x80 | 0x40;
    source.MinNombre = 3;
    source.Restriction = FilterRecord{};
    QuestionRecord target = Working(4, "t", "T");
    target.Attributs = 0x02;
    // The last argument is a set of bits that can be combined. Bit 1 brings the type and the
    // categories and leaves the values of the categories behind.
    CopyQuestionCharacteristics(source, target, 1);
    EXPECT_EQ(target.Type, 5);
    EXPECT_STREQ(target.Modalites.Get(), "a ; b ;");
    EXPECT_EQ(target.Ponderations[1], UnsetNumber) << "values are part 2";
    CopyQuestionCharacteristics(source, target, 2 | 4);
    EXPECT_EQ(target.Ponderations[1], 4);
    // The target keeps its own 0x02 and gains 0x01 and 0x80, giving 0x83. Bit 0x40 stays behind
    // until the condition it belongs to is copied.
    EXPECT_EQ(target.Attributs, 0x02 | 0x01 | 0x80) << "the condition bit is part 8";
    EXPECT_EQ(target.MinNombre, 3);
    EXPECT_FALSE(target.Restriction.has_value());
    CopyQuestionCharacteristics(source, target, 8);
    EXPECT_TRUE(target.Restriction.has_value());
    EXPECT_STREQ(target.Variable.Get(), "T") << "names never travel";
    // Copying all the parts does not make the records equal: label, name and the target's own 0x02
    // still differ.
    EXPECT_FALSE(CompareQuestionRecords(source, target));
    QuestionRecord same = source;
    EXPECT_TRUE(CompareQuestionRecords(source, same));
}

TEST_F(QuestionDefinitionTest, CountLineNamesTheCategoriesAndTheirScores)
{
    QuestionRecord w = Working(1, "q", "q");
    EXPECT_EQ(CategoryCountLine(w, "a;b;c ; "), FrenchText("3 modalités"));
    EXPECT_EQ(CategoryCountLine(w, "seule"), "");
    // The length shown is that of the typed text, separator included: 300 + 1 + 300 = 601.
    const std::string longer = std::string(300, 'a') + ";" + std::string(300, 'b');
    EXPECT_EQ(CategoryCountLine(w, longer), FrenchText("2 modalités - 601 caractères"));
    w.NbModalites = 2;
    // A value on one category is enough for the line to mention values.
    w.Ponderations[2] = 1;
    EXPECT_EQ(CategoryCountLine(w, "a;b"), FrenchText("2 modalités - valeurs associées"));
}

TEST_F(QuestionDefinitionTest, AnOtherSpecifyQuestionIsAppendedOnlyWhenAgreed)
{
    AddQuestion({.type = 1, .name = "FRUIT", .categories = "Pomme ; Autre ;", .categoryCount = 2});
    AddQuestion({.type = 4, .name = "N"});
    Open();
    doc.Question(0).Attributs = 0x02;
    // The answer has to be queued first, because the call below asks its question before it
    // returns.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(AddOtherSpecifyQuestion(doc, 0));
    EXPECT_EQ(doc.Question(0).Attributs & 0x02, 0);
    EXPECT_EQ(doc.QuestionCount(), 2);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // The refusal has cleared bit 0x02, and the second attempt still succeeds, so the bit need not
    // be set beforehand. The new question goes to the end, at index 2, which leaves the earlier
    // indices unchanged.
    ASSERT_TRUE(AddOtherSpecifyQuestion(doc, 0));
    ASSERT_EQ(doc.QuestionCount(), 3);
    EXPECT_EQ(doc.Question(2).Type, 6);
    EXPECT_EQ(std::string(doc.Question(2).Libelle.Get()), FrenchText("Si 'Autre', précisez :"));
    EXPECT_STREQ(doc.Question(2).Variable.Get(), "FRUIT_AUTRE");
}

} // namespace
