/*
 * Drives the replacement of one answer value by another, through the dialog and by calling the
 * rewrite directly. Dialog tests queue their steps first, then open the dialog, which plays them
 * in order; OK leaves the choices in the shared Replacing() settings and Cancel gives 0.
 * ReplaceValues follows the whole path from dialog to confirmation, rewrite and closing message,
 * while ReplaceInAnswers takes ready settings and returns the number of replacements, or -1 when
 * the rewrite is stopped. An empty search stands for the non-response and a star for any value,
 * the non-response included.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "platform/win/Dialogs.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

using namespace quorin;
using namespace quorin::tools;

namespace
{

// S single of five, M multiple (four answers), X numeric on 2 bytes, D date, K code, T text.
class ReplaceValuesTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // The settings outlive a dialog, and so a test: without this reset a test would start with
        // the choices of the one before.
        Replacing() = ReplaceSettings();
        AddQuestion({.type = 1, .name = "S", .categories = "a;b;c;d;e", .categoryCount = 5});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 4, .categories = "a;b;c;d;e;f;g", .categoryCount = 7});
        AddQuestion({.type = 4, .name = "X", .numberKind = 1});
        AddQuestion({.type = 8, .name = "D"});
        AddQuestion({.type = 7, .name = "K", .codeLength = 4});
        AddQuestion({.type = 6, .name = "T"});
        Open();
    }
    // 32767 for x is the non-response of X, a number on 2 bytes. D gets no value here, and the
    // star closes the text of T.
    void Observation(unsigned char s, std::vector<unsigned char> m, double x, const std::string& code = "",
                     const std::string& text = "")
    {
        AppendObservation(RecordBuilder(doc).Codes(0, {s}).Codes(1, std::move(m)).Number(2, x).Code(4, code).Fields(),
                          text + "*");
    }
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const QuestionRecord& r = doc.Question(q);
        return {record.begin() + r.fieldOffset, record.begin() + r.fieldOffset + r.fieldWidth};
    }
    std::int16_t Small(int i) { return answer_layout::LoadInt16(Field(i, 2).data()); }
    static void Type(platform::HWND dialog, int id, const char* text) { (void)platform::SetDlgItemText(dialog, id, text); }
    static std::string Text(platform::HWND dialog, int id)
    {
        char text[300] = {};
        (void)platform::GetDlgItemText(dialog, id, text, 300);
        return text;
    }
    // One variable, the texts typed, OK.
    void FillAndConfirm(int variable, const char* search, const char* replacement, bool ok = true)
    {
        // The step is played later, once the dialog is open, so everything is captured by copy.
        // Only the pointers are copied: the texts must still exist then, as literals do.
        Step([=](platform::HWND dialog) {
            (void)platform::SendDlgItemMessage(dialog, 7, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(variable), 0);
            // 21 and 22 are the search and replacement fields. The tests also use 26 for the
            // message, 10 for the range choice, and 23 and 24 for its two ends.
            Type(dialog, 21, search);
            Type(dialog, 22, replacement);
            if (ok)
                Click(dialog, platform::IDOK);
        });
    }
};

// The non-response is named by its paper text in the confirmation.
TEST_F(ReplaceValuesTest, TheConfirmationNamesTheNonResponseInThePaperLanguage)
{
    const EnglishPaperTable english(folder, {{FrenchText("Non réponse"), "No answer"}});
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    FillAndConfirm(2, "", "0");
    prompts.answers = {false};
    EXPECT_EQ(ReplaceValues(doc), 0) << "refused: nothing replaced";
    ASSERT_EQ(prompts.asked.size(), 1u);
    // rfind from position 0 can match only at the start, so this checks how the question begins
    // and leaves out the warning after it.
    EXPECT_EQ(prompts.asked[0].rfind(FrenchText("Remplacer 'No answer' par '0' dans la variable 'X'"), 0), 0u);
}

TEST_F(ReplaceValuesTest, MissingNumbersBecomeZeroAfterTheConfirmation)
{
    Observation(1, {}, 32767);
    Observation(1, {}, 4);
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    // No answer is queued for the confirmation, which then counts as accepted.
    FillAndConfirm(2, "", "0");
    EXPECT_EQ(ReplaceValues(doc), 1);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0], FrenchText("Remplacer 'Non réponse' par '0' dans la variable 'X'\r\n\r\n"
                                           "Attention, l'opération est irréversible."));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), FrenchText("2 remplacements effectués."));
    EXPECT_EQ(Small(0), 0);
    EXPECT_EQ(Small(1), 4);
    EXPECT_EQ(Small(2), 0);
    // The next reads see the new values.
    EXPECT_EQ(answer_layout::LoadInt16(GetAnswerField(doc, -1, 2) + doc.Question(2).fieldOffset), 0);
}

TEST_F(ReplaceValuesTest, ARefusedConfirmationChangesNothing)
{
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    const std::string before = ReadFile(doc.answersFileName);
    prompts.answers = {false};
    FillAndConfirm(2, "", "0");
    EXPECT_EQ(ReplaceValues(doc), 0);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
}

TEST_F(ReplaceValuesTest, TheChecksOfOkShowTheirMessageAndKeepTheDialog)
{
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    struct Case
    {
        int variable;
        const char* search;
        const char* replacement;
        const char* message;
    };
    // 0 is refused as a search in S and 256 does not fit in its byte, February has no 31st, and X
    // holds -32768 to 32767, so -40000 fails even when the search is a star.
    const Case cases[] = {
        {2, "4", "4", "Les valeurs sont identiques."},
        {0, "0", "2", "La valeur à rechercher est incorrecte."},
        {0, "2", "256", "La valeur de remplacement est incorrecte."},
        {3, "31/02/2003", "", "La valeur à rechercher est incorrecte."},
        // X is stored on two bytes: 100000 would be written as -31072.
        {2, "4", "100000", "La valeur de remplacement ne tient pas dans la variable 'X'."},
        {2, "*", "-40000", "La valeur de remplacement ne tient pas dans la variable 'X'."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        std::string shown;
        FillAndConfirm(c.variable, c.search, c.replacement);
        // Played because OK kept the dialog open: it reads the refusal, then cancels, which makes
        // the dialog return 0.
        Step([&](platform::HWND dialog) {
            shown = Text(dialog, 26);
            Click(dialog, platform::IDCANCEL);
        });
        EXPECT_EQ(ShowReplaceDialog(doc), 0);
        EXPECT_EQ(shown, FrenchText(c.message));
    }
}

// S has five categories: "2" replaced by "5", its last one, is taken by OK and
// done; so is the largest category number a closed answer holds.
TEST_F(ReplaceValuesTest, TheLastCategoryIsTakenAsTheReplacement)
{
    Observation(2, {}, 32767);
    Observation(3, {}, 32767);
    PrepareObservations(doc);
    FillAndConfirm(0, "2", "5");
    // Keeps this value if OK is accepted, as the second step is then not played. If OK is refused,
    // the step picks up the message for the failure output and closes the dialog.
    std::string shown = "(the dialog closed)";
    Step([&](platform::HWND dialog) {
        shown = Text(dialog, 26);
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ReplaceValues(doc), 1) << shown;
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), FrenchText("1 remplacements effectués."));
    EXPECT_EQ(Field(0, 0), std::vector<unsigned char>{5});
    EXPECT_EQ(Field(1, 0), std::vector<unsigned char>{3});
    // 7 is the last category of M. 255 lies beyond its categories but is accepted too: the limit
    // checked here is what one byte holds.
    for (const char* last : {"7", "255"})
    {
        SCOPED_TRACE(last);
        ReplaceSettings settings;
        settings.variable = 1;
        settings.kind = ClosedKind;
        settings.search = "1";
        settings.replacement = last;
        EXPECT_EQ(CheckReplaceTexts(doc, settings), "");
    }
}

TEST_F(ReplaceValuesTest, ADateSearchIsShownBackInItsNormalForm)
{
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    std::string shown;
    // zz is no date, so OK is refused and the dialog stays open for field 21 to be read.
    FillAndConfirm(3, "1/2/2003", "zz");
    Step([&](platform::HWND dialog) {
        shown = Text(dialog, 21);
        Click(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(ShowReplaceDialog(doc), 0);
    EXPECT_EQ(shown, "01/02/2003");
}

TEST_F(ReplaceValuesTest, ARangeMustRunFromASmallerToALargerNumber)
{
    for (int i = 0; i < 12; i++)
        Observation(1, {}, 32767);
    PrepareObservations(doc);
    std::string refused;
    // OK is held back, as the range has to be typed first.
    FillAndConfirm(2, "", "5", false);
    Step([&](platform::HWND dialog) {
        Click(dialog, 10);
        // Both ends at 10 are refused, since the first must be smaller than the second. The next
        // step puts 11 in field 24 and passes.
        Type(dialog, 23, "10");
        Type(dialog, 24, "10");
        Click(dialog, platform::IDOK);
    });
    Step([&](platform::HWND dialog) {
        refused = Text(dialog, 26);
        Type(dialog, 24, "11");
        Click(dialog, platform::IDOK);
    });
    ASSERT_EQ(ShowReplaceDialog(doc), 1);
    EXPECT_EQ(refused, FrenchText("Définir la plage des observations à modifier."));
    // The dialog left its choices in Replacing(). Observations count from 1 there and both ends
    // are included, so 10 to 11 means indexes 9 and 10: 2 replacements. The twelfth observation
    // shows that nothing beyond the range is touched.
    EXPECT_EQ(ReplaceInAnswers(doc, Replacing()), 2);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(Small(i), i == 9 || i == 10 ? 5 : 32767) << i;
}

TEST_F(ReplaceValuesTest, TheStratumChoiceLeavesTheFilterOutOfTheSelection)
{
    Observation(1, {}, 32767);
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    doc.selection.filterActive = true;
    // The filter keeps observation 0 and leaves out observation 1; the check below makes sure that
    // it acts before the dialog opens.
    doc.filterMask = {1, 0};
    ASSERT_EQ(IsObservationSelected(doc, 1), 0);
    FillAndConfirm(2, "", "5");
    ASSERT_EQ(ShowReplaceDialog(doc), 1);
    // OK switches the filter off in the document itself; no rewrite has run yet.
    EXPECT_FALSE(doc.selection.filterActive);
    EXPECT_EQ(IsObservationSelected(doc, 1), 1);
}

TEST_F(ReplaceValuesTest, ClosedAnswersFollowTheirRules)
{
    struct Case
    {
        const char* name;
        int variable;
        std::vector<unsigned char> before;
        const char* search;
        const char* replacement;
        std::vector<unsigned char> after;
        int count;
    };
    // In a multiple answer an empty search puts the replacement in the first empty position: 3 5 0
    // 0 becomes 3 5 7 0. A category is not entered twice: where the replacement is already
    // present, nothing changes and the count is 0, even with an empty position left.
    const Case cases[] = {
        {"single to non-response", 0, {3}, "3", "", {0}, 1},
        {"single not found", 0, {4}, "3", "", {4}, 0},
        {"any value", 0, {0}, "*", "2", {2}, 1},
        {"fills the first empty", 1, {3, 5, 0, 0}, "", "7", {3, 5, 7, 0}, 1},
        {"already there", 1, {3, 5, 7, 0}, "", "7", {3, 5, 7, 0}, 0},
        {"target already there", 1, {3, 5, 0, 0}, "5", "3", {3, 5, 0, 0}, 0},
        {"every occurrence", 1, {5, 2, 0, 0}, "5", "6", {6, 2, 0, 0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from no file and a count of 0, so that its single record is observation
        // 0.
        std::remove(doc.answersFileName.c_str());
        doc.observationCount = 0;
        if (c.variable == 0)
            Observation(c.before[0], {}, 32767);
        else
            Observation(1, c.before, 32767);
        PrepareObservations(doc);
        ReplaceSettings s;
        s.variable = c.variable;
        s.kind = ClosedKind;
        s.search = c.search;
        s.replacement = c.replacement;
        EXPECT_EQ(ReplaceInAnswers(doc, s), c.count);
        const std::vector<unsigned char> field = Field(0, c.variable);
        EXPECT_EQ(field, c.after);
    }
}

TEST_F(ReplaceValuesTest, AllVariablesSkipTheMarkedQuestionsAndCodesAreCut)
{
    // Y becomes question 6 and is read on 4 bytes, against 2 for X.
    AddQuestion({.type = 4, .name = "Y", .numberKind = 2});
    Open();
    AppendObservation(RecordBuilder(doc).Codes(0, {1}).Number(2, 32767).Number(6, 32767).Code(4, "ab").Fields(), "*");
    PrepareObservations(doc);
    doc.Runtime(6).selected = 1;
    ReplaceSettings s;
    s.allVariables = true;
    s.kind = NumericKind;
    s.replacement = "9";
    // X alone is counted: Y is marked as selected and keeps its value, and the other questions are
    // not of the numeric kind.
    EXPECT_EQ(ReplaceInAnswers(doc, s), 1);
    EXPECT_EQ(Small(0), 9);
    EXPECT_EQ(answer_layout::LoadInt32(Field(0, 6).data()), 32767);

    s = ReplaceSettings();
    s.variable = 4;
    s.kind = CodeKind;
    s.search = "ab";
    // Seven characters for a field of 4: the first four are kept.
    s.replacement = "abcdefg";
    EXPECT_EQ(ReplaceInAnswers(doc, s), 1);
    const std::vector<unsigned char> code = Field(0, 4);
    EXPECT_EQ(std::string(code.begin(), code.end()), "abcd");
}

TEST_F(ReplaceValuesTest, ARewriteStoppedBeforeItsEndLeavesTheOldFileWhole)
{
    Observation(1, {}, 32767);
    Observation(1, {}, 32767);
    PrepareObservations(doc);
    const std::string before = ReadFile(doc.answersFileName);
    // Returning false stops the rewrite before the new file takes the place of the old one. The
    // result is then -1, which sets it apart from 0, nothing replaced.
    doc.replacementCheck = [] { return false; };
    ReplaceSettings s;
    s.variable = 2;
    s.replacement = "0";
    EXPECT_EQ(ReplaceInAnswers(doc, s), -1);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    doc.replacementCheck = nullptr;
    EXPECT_EQ(ReplaceInAnswers(doc, s), 2);
    std::string after = ReadFile(doc.answersFileName);
    ASSERT_EQ(after.size(), before.size());
    // Only the two fields changed, byte by byte.
    int differing = 0;
    for (std::size_t k = 0; k < after.size(); k++)
        differing += after[k] != before[k] ? 1 : 0;
    // 32767 is stored as FF 7F and 0 as 00 00, so both bytes differ in each of the 2 records: 4 in
    // all.
    EXPECT_EQ(differing, 4);
}

TEST_F(ReplaceValuesTest, TextAnswersAreReplacedWholeInTheOpenAnswers)
{
    Observation(1, {}, 32767, "", "Oui");
    Observation(1, {}, 32767, "", "oui merci");
    Observation(1, {}, 32767, "", "");
    PrepareObservations(doc);
    ReplaceSettings s;
    s.variable = 5;
    s.kind = TextKind;
    // The whole text must match, but case does not count: Oui is taken, oui merci is not.
    s.search = "oui";
    s.replacement = "non";
    EXPECT_EQ(ReplaceInAnswers(doc, s), 1);
    // An empty search finds the third observation, whose text is empty.
    s.search = "";
    s.replacement = "vide";
    EXPECT_EQ(ReplaceInAnswers(doc, s), 1);
    const std::string texts = ReadFile(doc.openAnswersFileName);
    EXPECT_NE(texts.find("non*"), std::string::npos) << texts;
    EXPECT_NE(texts.find("oui merci*"), std::string::npos) << texts;
    EXPECT_NE(texts.find("vide*"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("Oui"), std::string::npos) << texts;
    // The characters that end a text in the file cannot come in with a replacement.
    s.search = "non";
    // The bar and the star are dropped, which leaves si.
    s.replacement = "s|i*";
    EXPECT_EQ(ReplaceInAnswers(doc, s), 1);
    ASSERT_TRUE(ReadObservation(doc, 0));
    EXPECT_EQ(doc.currentTexts.substr(0, 3), "si*");
    // The second text is read as well: a star let into the first one would have ended it early and
    // shifted those that follow.
    ASSERT_TRUE(ReadObservation(doc, 1));
    EXPECT_EQ(doc.currentTexts.substr(0, 10), "oui merci*");
}

} // namespace
