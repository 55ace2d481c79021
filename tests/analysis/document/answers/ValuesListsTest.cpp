/*
 * Checks how stored answers become values, codes and texts, and how questions are filtered,
 * listed, named and laid out in grid headers. Most tests add questions, open the survey, write
 * bytes into a zeroed record at a question's field and compare what the functions return. List
 * switches, type filters, languages and the program folder are shared state outside the document,
 * so a test that changes them must leave them as later tests expect.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/Dates.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

class ValuesListsTest : public DocumentFixture
{
protected:
    // The list switches are global; a test that turns numbering or tags on would otherwise change
    // the labels seen by the next one.
    void TearDown() override
    {
        ListSwitches() = QuestionListSwitches{};
        DocumentFixture::TearDown();
    }
    // A record of zeros means no category chosen in closed questions. The first question's field
    // starts at byte 16. The size comes from the document, so call this after Open.
    std::vector<unsigned char> Record() const { return std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize), 0); }
};

// The three slots are bytes 16 to 18, holding 3, 0 and 5: the sum is 8 and the empty slot adds
// nothing. With no slot filled the result is 32767, the no-answer value, rather than 0.
TEST_F(ValuesListsTest, MultipleAnswersSumTheirCategoryValues)
{
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "a;b;c;d;e", .categoryCount = 5});
    Open();
    std::vector<unsigned char> r = Record();
    r[16] = 3;
    r[18] = 5;
    EXPECT_EQ(GetAnswerValue(doc, 0, r.data()), 8);
    EXPECT_EQ(GetAnswerValue(doc, 0, Record().data()), 32767);
    EXPECT_EQ(GetAnswerValue(doc, 4, r.data()), 0) << "no such question";
    // With category values switched on, the weights count.
    for (int i = 1; i <= 5; i++)
        doc.Question(0).Ponderations[static_cast<std::size_t>(i)] = 10.0 * i;
    doc.categoryValuesOn = true;
    EXPECT_EQ(GetAnswerValue(doc, 0, r.data()), 80);
    // An empty later slot adds nothing but its separator.
    EXPECT_EQ(FormatAnswer(doc, 0, 0, r.data(), 200), "c ;  ; e");
}

TEST_F(ValuesListsTest, NumericFieldsAndClasses)
{
    AddQuestion({.type = 4, .numberKind = 1, .name = "N"});
    Open();
    QuestionRecord& q = doc.Question(0);
    // Four classes need three bounds, stored from index 1. A bound belongs to the class above it:
    // 10 is already class 2, while 5 and -5 both fall in class 1 and 99 in the last one.
    q.NbModalites = 4;
    q.Classes[1] = 10;
    q.Classes[2] = 20;
    q.Classes[3] = 30;
    std::vector<unsigned char> r = Record();
    struct Case
    {
        int stored;
        int code;
        std::string text;
    };
    // The stored value 32767 stands for no answer: code 0, text "-", and the question counts as
    // unanswered.
    const Case cases[] = {{5, 1, "5"}, {10, 2, "10"}, {25, 3, "25"}, {99, 4, "99"}, {32767, 0, "-"}, {-5, 1, "-5"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        answer_layout::StoreInt16(r.data() + 16, static_cast<std::int16_t>(c.stored));
        EXPECT_EQ(GetAnswerCode(doc, 0, 0, r.data(), false), c.code);
        std::string text;
        ASSERT_TRUE(FormatNumericAnswer(doc, 0, r.data(), text));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(IsQuestionAnswered(doc, 0, 0, r.data()), c.stored != 32767);
    }
}

TEST_F(ValuesListsTest, CategoryLabelsAndAnswerTexts)
{
    // The blanks around the semicolons are there on purpose: labels must come back trimmed.
    AddQuestion({.type = 1, .name = "C", .categories = "Oui ; Non ;Peut-\xEAtre", .categoryCount = 3});
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "A;B;" "Une tr\xE8s longue modalit\xE9", .categoryCount = 3});
    Open();
    EXPECT_EQ(GetCategoryLabel(doc, 0, 1), "Oui");
    EXPECT_EQ(GetCategoryLabel(doc, 0, 2), "Non");
    EXPECT_EQ(GetCategoryLabel(doc, 0, 3), "Peut-\xEAtre");
    EXPECT_EQ(GetCategoryLabel(doc, 0, 5), "???");
    EXPECT_EQ(GetCategoryLabel(doc, 0, 0), "Non r\xE9ponse");
    EXPECT_EQ(GetCategoryLabel(doc, 9, 1), "???");

    std::vector<unsigned char> r = Record();
    // The single-choice question C takes one byte at 16, so the three slots of M start at 17.
    r[17] = 1;
    r[18] = 2;
    EXPECT_EQ(FormatAnswer(doc, 1, 0, r.data(), 200), "A ; B ; ");
    r[19] = 3;
    // The full text is longer than 12 characters; the three dots must fit inside the limit, not
    // come on top of it.
    std::string cut = FormatAnswer(doc, 1, 0, r.data(), 12);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_LE(cut.size(), 12u);

    // Values that reach 100% or 1000 are shown as above the largest figure that fits: the result
    // is exactly as long as the input, 6 and 4 characters here.
    EXPECT_EQ(CapHundredPercent("100.0%"), ">99.9%");
    EXPECT_EQ(CapHundredPercent("1000"), ">999");
    EXPECT_EQ(CapHundredPercent("99.5%"), "99.5%");
    EXPECT_EQ(ShowZeroAsBelowUnit("0.0"), "<0.1");
    EXPECT_EQ(ShowZeroAsBelowUnit("0.5"), "0.5");
}

TEST_F(ValuesListsTest, ListsShowTheAdmittedQuestionsInOrder)
{
    AddQuestion({.type = 1, .name = "A"});
    AddQuestion({.type = 4, .name = "AGE"});
    AddQuestion({.type = 4, .name = "B"});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    // The first argument picks the filter and the second is a mask of types; 8 admits the type 4
    // questions, so AGE and B remain.
    SetQuestionTypeFilter(0, 8);
    QuestionList list;
    FillQuestionList(doc, list);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"AGE", "B"}));
    // List positions are counted among admitted questions only: position 1 is B, which is question
    // 2 of the document. A position past the end gives -1.
    EXPECT_EQ(QuestionFromListPosition(doc, 1), 2);
    EXPECT_EQ(QuestionFromListPosition(doc, 2), -1);
    // The order of these calls matters: command 8 returns -1 before command 4 has run and 0 after
    // it, and command 16 empties the list.
    EXPECT_EQ(ApplyListSelectionCommand(list, 8), -1);
    EXPECT_EQ(ApplyListSelectionCommand(list, 4), 2);
    EXPECT_EQ(ApplyListSelectionCommand(list, 8), 0);
    EXPECT_EQ(ApplyListSelectionCommand(list, 16), 0);
    EXPECT_TRUE(list.lines.empty());

    ListSwitches().listNumbering = true;
    ListSwitches().listTypeTags = true;
    // Labels number questions from 1, padded to two characters, and the tag follows the number.
    EXPECT_EQ(GetQuestionListLabel(doc, 1), " 2 (ON). AGE");
    ListSwitches().listTypeTags = false;
    EXPECT_EQ(GetQuestionListLabel(doc, 1), " 2. AGE");
    EXPECT_STREQ(QuestionTypeTag(8), "OD");

    // A hidden question in the table: nothing is selected.
    SetQuestionTypeFilter(0, 255);
    doc.Question(2).Cachee = 1;
    ListSwitches().hideHiddenQuestions = true;
    // The list was emptied above and the filter has changed, so it is filled again: A, AGE and T,
    // without the hidden B.
    FillQuestionList(doc, list);
    int count = 2;
    // Question 2 has no line in the list, and that one miss cancels the whole request: AGE is not
    // selected either, and count, which the call updates, drops from 2 to 0.
    SelectQuestionsInList(doc, list, {1, 2}, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ApplyListSelectionCommand(list, 0), 0);
    SelectQuestionsInList(doc, list, {0, 3}, count);
    EXPECT_EQ(count, 2);
    // Flags follow list lines, not question numbers: question 3 is the third line because B is
    // left out.
    EXPECT_EQ(list.selected, (std::vector<bool>{true, false, true}));
}

TEST_F(ValuesListsTest, QuestionsListedUnderAMaskLeaveTheFiltersAsTheyWere)
{
    AddQuestion({.type = 1, .name = "A"});
    AddQuestion({.type = 4, .name = "AGE"});
    AddQuestion({.type = 6, .name = "T"});
    Open();
    SetQuestionTypeFilter(1, 1); // the combos show closed questions only
    // The mask given here takes the place of filter 1 for this call only. The ListedQuestions
    // check below proves it, as it still returns the closed question alone.
    EXPECT_EQ(ListedQuestionsOfTypes(doc, 1, AllButTextQuestionTypes), (std::vector<int>{0, 1}));
    EXPECT_EQ(ListedQuestionsOfTypes(doc, 1, 8), (std::vector<int>{1}));
    EXPECT_EQ(ListedQuestions(doc, 1), (std::vector<int>{0}));
    // TearDown resets the list switches, which do not include the type filters, so the filter is
    // opened again here.
    SetQuestionTypeFilter(1, 255);
}

TEST_F(ValuesListsTest, ListLabelOfTheFirstQuestionWithTags)
{
    AddQuestion({.type = 4, .name = "AGE"});
    Open();
    ListSwitches().listNumbering = true;
    ListSwitches().listTypeTags = true;
    EXPECT_EQ(GetQuestionListLabel(doc, 0), " 1 (ON). AGE");
}

TEST_F(ValuesListsTest, ComboRowsByAdmittedQuestions)
{
    struct Case
    {
        int questions;
        int admitted;
        int rows;
    };
    // The row count depends on the total as well as on the admitted questions: 12 admitted give 15
    // rows among 35 questions but 10 among 25. Two admitted questions still get 5 rows.
    const Case cases[] = {{35, 12, 15}, {2, 2, 5}, {25, 12, 10}, {8, 5, 6}, {30, 25, 15}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.questions);
        doc.questions.clear();
        doc.runtime.clear();
        // The first questions are of type 4, which mask 8 admits, and the rest are closed ones
        // that only raise the total.
        for (int i = 0; i < c.questions; i++)
            AddQuestion({.type = i < c.admitted ? 4 : 1});
        SetQuestionTypeFilter(1, 8);
        EXPECT_EQ(QuestionComboRows(doc), c.rows);
    }
}

TEST_F(ValuesListsTest, UniqueNames)
{
    struct Case
    {
        std::vector<std::string> others;
        std::string name;
        std::string expected;
    };
    const std::string forty(40, 'X');
    // A taken name gets a number, and a number already at its end is counted up: Q9 skips the
    // taken Q10 and becomes Q11. A 40-character name loses its last character to make room for the
    // digit. KEY is changed even with no other question, and comparison ignores case.
    const Case cases[] = {
        {{"Q"}, "Q", "Q1"},
        {{"Q9", "Q10"}, "Q9", "Q11"},
        {{}, "KEY", "vKey"},
        {{forty}, forty, std::string(39, 'X') + "1"},
        {{}, "", "VARIABLE_1"},
        {{"a"}, "A", "A1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        doc.questions.clear();
        doc.runtime.clear();
        for (const std::string& other : c.others)
            AddQuestion({.name = other.c_str()});
        QuestionRecord record;
        record.Variable.Set(c.name.c_str());
        record.Libelle.Set(c.name.c_str());
        MakeQuestionNameUnique(doc, record);
        EXPECT_EQ(std::string(record.Variable.Get()), c.expected);
        if (!c.name.empty())
        {
            EXPECT_EQ(std::string(record.Libelle.Get()), c.expected) << "a label equal to the name follows it";
        }
    }
    // The document still holds the last case's question "a"; the search ignores the blanks around
    // the name.
    EXPECT_EQ(FindQuestionByName(doc, "  a "), 0);
}

TEST_F(ValuesListsTest, GridHeaderColumnsByType)
{
    AddQuestion({.type = 1, .name = "S", .categoryCount = 12});
    AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categoryCount = 3});
    AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
    AddQuestion({.type = 4, .numberKind = 4, .name = "D"});
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 7, .name = "C"});
    AddQuestion({.type = 8, .name = "Dt"});
    Open();
    struct Case
    {
        GridHeaderSettings grid;
        const char* line;
    };
    // The column width applies to S and T, but S never gets narrower than its highest category
    // number: 12 needs two characters even at width 1. M keeps 5 characters unless
    // fixedClosedWidth is set, while numbers and dates keep their own widths. A single current
    // question is written without padding or tab, and an unknown one gives an empty line.
    const Case cases[] = {
        {{.allQuestions = true, .columnWidth = 4}, "S   \tM    \tN    \tD           \tT   \tC    \tDt        \t"},
        {{.allQuestions = true, .columnWidth = 3, .fixedClosedWidth = true},
         "S  \tM  \tN    \tD           \tT  \tC    \tDt        \t"},
        {{.allQuestions = true, .columnWidth = 1}, "S \tM    \tN    \tD           \tT\tC    \tDt        \t"},
        {{.allQuestions = false, .currentQuestion = 1}, "M"},
        {{.allQuestions = false, .currentQuestion = 9}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(BuildGridHeaderLine(doc, c.grid), c.line);
    }
}

TEST_F(ValuesListsTest, GridHeaderWidensToTheQuestionNumberAndStopsNearItsLimit)
{
    for (int i = 0; i < 12; i++)
        AddQuestion({.type = 6, .name = "T"});
    Open();
    std::string line = BuildGridHeaderLine(doc, {.allQuestions = true, .columnWidth = 1});
    EXPECT_EQ(line.substr(0, 6), "T \tT \t");
    // Question number 12 needs two characters, so each column is two wide plus its tab: 12 x 3 =
    // 36.
    EXPECT_EQ(line.size(), 12u * 3u);
    doc.questions.clear();
    doc.runtime.clear();
    for (int i = 0; i < 4000; i++)
        AddQuestion({.type = 8, .name = "D"});
    Open();
    line = BuildGridHeaderLine(doc, {.allQuestions = true, .columnWidth = 4});
    // A date column takes 10 characters and a tab. The line stops at the first column that passes
    // 31,980: 2,908 x 11 = 31,988, far short of the 4,000 questions. The remainder check shows
    // that no column is cut in half.
    EXPECT_GT(line.size(), 31980u);
    EXPECT_LE(line.size(), 31980u + 11u);
    EXPECT_EQ(line.size() % 11, 0u);
}

// The count of selected items is a screen text: singular up to one, plural above, in the screen language.
TEST_F(ValuesListsTest, TheSelectionCountIsAScreenText)
{
    EXPECT_EQ("0 \xE9l\xE9ment s\xE9lectionn\xE9", SelectionCountText(0));
    EXPECT_EQ("1 \xE9l\xE9ment s\xE9lectionn\xE9", SelectionCountText(1));
    EXPECT_EQ("2 \xE9l\xE9ments s\xE9lectionn\xE9s", SelectionCountText(2));
    const std::string programBefore = Paths().programFolder;
    const LanguageState languagesBefore = Languages();
    std::filesystem::create_directories(Path("program"));
    // The entry pairs the French singular and plural with their translations, and "#" marks the
    // place of the number.
    WriteFile(Path("program/QuorinEN.txt"),
              "h\r\n\"# \xE9l\xE9ment s\xE9lectionn\xE9|# \xE9l\xE9ments s\xE9lectionn\xE9s\"\t# item selected|# items selected\r\n");
    Paths().programFolder = Path("program");
    FreeTranslationTables();
    ResetLanguages();
    Languages().screenLanguage = 1;
    // Both texts are fetched first and compared only after languages, tables and folder are
    // restored, so a failed check leaves nothing changed for other tests.
    const std::string one = SelectionCountText(1);
    const std::string three = SelectionCountText(3);
    Languages() = languagesBefore;
    FreeTranslationTables();
    Paths().programFolder = programBefore;
    BuildFoldingTables(false, false); // loading a table left the shared folding case-sensitive
    EXPECT_EQ("1 item selected", one);
    EXPECT_EQ("3 items selected", three);
}

// A date answer is written by its question's own date mask.
TEST_F(ValuesListsTest, DateAnswersAreWrittenByTheirQuestionsMask)
{
    AddQuestion({.type = 8, .name = "D"});
    Open();
    double may15 = 0;
    ASSERT_EQ(ParseDateText("15/05/2010", 1, &may15), 0);
    struct Case
    {
        int kind;
        double value;
        const char* text;
    };
    // Dates are stored in days, with the time as a fraction: 10.5 / 24 is 10:30 and an added 0.5
    // is noon. The same day shows as a full date or as month and year, depending only on the kind.
    const Case cases[] = {
        {1, may15, "15/05/2010"},
        {2, may15, "05/2010"},
        {3, 10.5 / 24, "10h30"},
        {4, 10.5 / 24, "10:30:00"},
        {5, may15 + 0.5, "15/05/2010 12:00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        doc.Runtime(0).dateFormatKind = c.kind;
        std::vector<unsigned char> r = Record();
        // The value goes in as a double at the question's own offset, which is known once the
        // survey is open.
        answer_layout::StoreDouble(r.data() + doc.Question(0).fieldOffset, c.value);
        EXPECT_EQ(FormatAnswer(doc, 0, 0, r.data(), 200), c.text);
    }
}
