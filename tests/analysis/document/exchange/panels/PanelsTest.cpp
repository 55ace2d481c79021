/*
 * Checks how answers move between an open survey and a panel, a second survey whose records are
 * paired with the survey's by a key question. The fixtures write both surveys to disk, load each
 * into a PanelSide, run one operation and then read the files again, so that the checks see what
 * was stored and not what was left in memory. The dialog tests queue steps on a headless display
 * before they call the function that opens the dialog; the steps are taken in the order they were
 * queued, one for each dialog opened.
 */
#include "tests/analysis/document/DocumentTestSupport.h"
#include "tests/analysis/document/exchange/RecordedPassProgress.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/panels/PanelDialogs.h"
#include "analysis/document/exchange/panels/PanelDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/exchange/panels/PanelSelection.h"
#include "analysis/document/exchange/DisplayVariables.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/document/exchange/ImportMethod.h"
#include "analysis/document/selection/Selection.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace quorin;

namespace
{

// One value of a question in a test row: a category list, a number or a text.
struct CellValue
{
    // One byte for each chosen category, counted from 1; 0 stands for an empty slot.
    std::vector<unsigned char> categories;
    // 32767 is the value for a missing number, so a cell made without a number reads as absent and
    // not as 0.
    double number = 32767;
    std::string text;
};

// Writes observation rows of d (laid out, files named) with its own writer.
void AppendRow(SurveyDocument& d, const std::vector<CellValue>& row)
{
    // The record starts as zeros, so whatever a cell does not fill stays empty: Cat({}) copies no
    // byte and leaves the slots at 0.
    d.currentRecord.assign(static_cast<std::size_t>(d.recordSize), 0);
    std::string texts;
    // A row may be shorter than the questionnaire; the fields of the questions left out keep their
    // zero bytes.
    for (int q = 0; q < d.QuestionCount() && q < static_cast<int>(row.size()); q++)
    {
        const QuestionRecord& r = d.Question(q);
        unsigned char* field = d.currentRecord.data() + r.fieldOffset;
        const CellValue& v = row[static_cast<std::size_t>(q)];
        // The question's type decides where the value goes. Types 4, 8 and 7 are written into the
        // fixed field, type 8 turning a missing number into 0 and type 7 cutting the text to the
        // field's width. Type 6 takes no part of the record here and goes to the text run. Other
        // types are copied as category bytes without a bound, so a row must not list more codes
        // than the question has slots.
        if (r.Type == 4)
            answer_layout::StoreNumericField(field, r.TypeNombre, v.number);
        else if (r.Type == 8)
            answer_layout::StoreDouble(field, v.number == 32767 ? 0 : v.number);
        else if (r.Type == 7)
            std::memcpy(field, v.text.data(), std::min<std::size_t>(v.text.size(), r.fieldWidth));
        else if (r.Type == 6)
            texts += v.text + '|';
        else
            std::copy(v.categories.begin(), v.categories.end(), field);
    }
    // Each text was added with a '|' after it, and the last one becomes the end mark '*': key "AB"
    // and text "p1" give "AB|p1|", then "AB|p1*". An empty last text still counts, as in "x|*". A
    // text holding '|' or '*' itself would upset this form.
    if (!texts.empty())
        texts.back() = '*';
    d.currentTexts = texts;
    // The row is written at index observationCount, just after the last one, so a series of rows
    // relies on that count having moved on between calls. A failed assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_TRUE(WriteObservation(d, d.observationCount));
}

// These three helpers fill one part of a cell and leave the others at their absent values, which
// lets a row be written in question order without naming types.
CellValue Cat(std::vector<unsigned char> c) { return {c, 32767, ""}; }
CellValue Num(double n) { return {{}, n, ""}; }
CellValue Txt(std::string t) { return {{}, 32767, std::move(t)}; }

// Holds the two surveys and what is read back from them. The usual order is BuildPanel,
// BuildSurvey, WriteNewSurveyQuestionnaire(doc), ReadSides, the operation under test, then Reload.
// Reload opens s.que by name, so a test that leaves out the questionnaire step cannot use it.
class PanelsTest : public DocumentFixture
{
protected:
    // The panel: K the key, A a four-slot multiple, N a number, T a text.
    void BuildPanel(const std::vector<std::vector<CellValue>>& rows, int multipleSlots = 4, int keyType = 6)
    {
        // Answers 1 << 30, that is 1,073,741,824, for every path, so a check of the free space
        // gets the same figure on any machine.
        panelDoc.freeSpace = [](const std::string&) { return 1LL << 30; };
        // The order of these calls fixes the indexes the tests use: K is 0, A 1, N 2 and T 3. The
        // texts of a record are numbered apart, over the type 6 questions only: with a text key,
        // texts[i][0] is K and texts[i][1] is T.
        AppendTestQuestion(panelDoc, {.type = keyType, .name = "K"});
        AppendTestQuestion(panelDoc, {.type = 2, .maxAnswers = multipleSlots, .name = "A", .categories = "a;b;c", .categoryCount = 3});
        AppendTestQuestion(panelDoc, {.type = 4, .numberKind = 2, .name = "N"});
        AppendTestQuestion(panelDoc, {.type = 6, .name = "T"});
        panelDoc.surveyFileName = Path("panel.que");
        panelDoc.surveyName = "panel";
        panelDoc.answersFileName = Path("panel.rep");
        panelDoc.openAnswersFileName = Path("panel.ouv");
        // Questions and file names are all set before this point. AppendRow then depends on
        // recordSize and each fieldOffset being settled, so no question may be added once rows are
        // written.
        RefreshSurveyState(panelDoc);
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(panelDoc));
        for (const auto& row : rows)
            AppendRow(panelDoc, row);
    }
    // The open survey: k the key (another case), A, N and T as the panel's.
    void BuildSurvey(const std::vector<std::vector<CellValue>>& rows, int keyType = 6)
    {
        // The names k and a differ from the panel's K and A by case only, so each test that pairs
        // them also checks that case does not count. The questionnaire file is left to the caller
        // to write.
        AddQuestion({.type = keyType, .name = "k"});
        AddQuestion({.type = 2, .maxAnswers = 4, .name = "a", .categories = "a;b;c", .categoryCount = 3});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        for (const auto& row : rows)
            AppendRow(doc, row);
    }
    // The panel is loaded from its files while the survey side is taken from the open document.
    // Both must hold their rows by then, since the operations work on these two sides.
    void ReadSides()
    {
        ASSERT_TRUE(LoadPanelSide(panel, Path("panel.que")));
        ASSERT_TRUE(TakePanelSide(survey, doc));
    }
    // Reads the open survey's files again.
    void Reload()
    {
        // A new side is made each time, so nothing read earlier can hide a value that was not
        // written to disk.
        reread = std::make_unique<PanelSide>();
        ASSERT_TRUE(LoadPanelSide(*reread, Path("s.que")));
    }
    // The index q belongs to the side that is passed. The same variable can stand elsewhere in
    // another side: N is 2 in the panel but 1 in a survey made without A.
    double NumberOf(const PanelSide& side, int q, int i)
    {
        const QuestionRecord& r = side.doc.Question(q);
        return answer_layout::LoadNumericField(side.Record(i) + r.fieldOffset, r.TypeNombre);
    }

    SurveyDocument panelDoc;
    PanelSide panel;
    PanelSide survey;
    // Null until Reload has run.
    std::unique_ptr<PanelSide> reread;
};

TEST_F(PanelsTest, KeysMatchByTheirTypeRules)
{
    // Text keys: blanks around and letter case do not count.
    BuildPanel({{Txt("AB"), Cat({1}), Num(5), Txt("p1")}, {Txt("cd"), Cat({2}), Num(6), Txt("p2")}});
    BuildSurvey({{Txt("  ab "), {}, Num(32767), Txt("")}, {Txt("zz"), {}, Num(32767), Txt("")},
                 {Txt("CD"), {}, Num(32767), Txt("")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    MatchObservationsByKey(panel, survey, "K");
    // The result has one entry for each survey observation, holding the panel's record index or
    // -1. "  ab " meets "AB" at 0, "zz" meets nothing, and "CD" meets "cd" at 1.
    EXPECT_EQ((std::vector<int>{0, -1, 1}), survey.observationMatch);
    // A key missing from one side matches nothing.
    MatchObservationsByKey(panel, survey, "absent");
    // The second call replaces the whole earlier result; the 0 and 1 found before do not survive a
    // failed search.
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), survey.observationMatch);
}

// The missing value 32767 is compared like any other number. Survey observation 0 has no key and
// meets panel record 1, which has none either; observation 1 with key 7 meets record 0.
TEST_F(PanelsTest, TwoMissingNumericKeysMatchEachOther)
{
    BuildPanel({{Num(7), Cat({1}), Num(1), Txt("")}, {Num(32767), Cat({2}), Num(2), Txt("")}}, 4, 4);
    BuildSurvey({{Num(32767), {}, Num(32767), Txt("")}, {Num(7), {}, Num(32767), Txt("")}}, 4);
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    MatchObservationsByKey(panel, survey, "K");
    EXPECT_EQ((std::vector<int>{1, 0}), survey.observationMatch);
}

TEST_F(PanelsTest, CopyTakesPresentValuesOfMatchingQuestionsOnly)
{
    // The panel's A has 3 slots against the survey's 4: it is not copied.
    BuildPanel({{Txt("x"), Cat({1, 2, 0}), Num(42), Txt("from panel")}, {Txt("y"), Cat({3, 0, 0}), Num(32767), Txt("")}},
               3);
    BuildSurvey({{Txt("x"), Cat({2, 0, 0, 0}), Num(1), Txt("mine")}, {Txt("y"), Cat({1, 0, 0, 0}), Num(9), Txt("keep")},
                 {Txt("none"), Cat({}), Num(3), Txt("alone")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    // The side to be filled comes first here, and its questionMatch receives the result, whereas
    // the matching and copying calls below take the panel first. A has the same name and type on
    // both sides, but 3 slots against 4 is enough to leave it at -1.
    EXPECT_EQ(3, MatchQuestionsByName(survey, panel)); // k, N, T; not A
    EXPECT_EQ(-1, survey.questionMatch[1]);
    MatchObservationsByKey(panel, survey, "K");
    // Copying relies on both maps made above: questionMatch says which field to take and
    // observationMatch from which record. Observation 0 pairs with panel record 0, so its N goes
    // from 1 to 42 and its text from "mine" to "from panel".
    ASSERT_TRUE(CopyMatchedValues(panel, survey));
    Reload();
    EXPECT_EQ(42, NumberOf(*reread, 2, 0));
    EXPECT_EQ("from panel", reread->texts[0][1]);
    // The first slot still holds the survey's own 2, where the panel's record has 1.
    EXPECT_EQ(2, reread->Record(0)[reread->doc.Question(1).fieldOffset]); // A untouched
    // Empty panel values never overwrite.
    EXPECT_EQ(9, NumberOf(*reread, 2, 1));
    EXPECT_EQ("keep", reread->texts[1][1]);
    // An observation without a matching key keeps its values.
    EXPECT_EQ(3, NumberOf(*reread, 2, 2));
    EXPECT_EQ("alone", reread->texts[2][1]);
}

TEST_F(PanelsTest, KeyOfAnotherTypeOrMissingFromThePanelStopsThePreparation)
{
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("")}});
    BuildSurvey({{Num(1), {}, Num(2), Txt("")}}, 4);
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    // K is text in the panel and a number in the survey. A name found on neither side gives the
    // same code, while N, numeric on both, gives 0 for a usable key.
    EXPECT_EQ(13082, CheckPanelKey(panel, survey, "K"));
    EXPECT_EQ(13082, CheckPanelKey(panel, survey, "nowhere"));
    EXPECT_EQ(0, CheckPanelKey(panel, survey, "N"));
    // One message for each of the two refusals and none for the accepted key; the first one quotes
    // the key's name.
    ASSERT_EQ(2u, messages.shown.size());
    EXPECT_NE(std::string::npos, messages.shown[0].find("'K'"));
}

TEST(PanelistDraw, RestrictionKeepsExactlyTheNumberAsked)
{
    // How many flags are set at first, the number asked for, and how many must remain. Asking for
    // 0 means no restriction, and asking for as many as there are or more changes nothing, so 5
    // retained with 10 asked stays 5.
    struct Case
    {
        int retained;
        int number;
        int kept;
    };
    for (const Case c : {Case{25, 10, 10}, Case{25, 0, 25}, Case{5, 10, 5}, Case{25, 25, 25}, Case{25, 1, 1}})
    {
        std::vector<std::int32_t> flags(40, 0);
        // Spreads the set flags over the 40 places: 5 of them land on 0, 8, 16, 24 and 32. With at
        // most 40 retained, no two values of i give the same place, so exactly c.retained flags
        // are set.
        for (int i = 0; i < c.retained; i++)
            flags[static_cast<std::size_t>(i * 40 / c.retained)] = 1;
        // A fixed seed makes the draw repeat itself from run to run. The generator relies on
        // unsigned arithmetic, which wraps round on overflow instead of being undefined.
        unsigned seed = 7;
        const int answer = RandomReducePanelists(flags, c.number, [&seed] { return seed = seed * 1103515245u + 12345u; });
        EXPECT_EQ(c.kept, answer) << c.retained << " " << c.number;
        // The returned count and the flags are checked apart, since a caller may use the one or
        // the other.
        EXPECT_EQ(c.kept, std::count(flags.begin(), flags.end(), 1)) << c.retained << " " << c.number;
    }
}

TEST_F(PanelsTest, AddModeDropsPanelistsAlreadyThereAndCreationCopiesTheirValues)
{
    BuildPanel({{Txt("p1"), Cat({1}), Num(10), Txt("t1")},
                {Txt("p2"), Cat({2}), Num(20), Txt("t2")},
                {Txt("p3"), Cat({3}), Num(30), Txt("")},
                {Txt("p4"), Cat({1}), Num(40), Txt("t4")}});
    BuildSurvey({{Txt("P2"), Cat({}), Num(1), Txt("old")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    std::vector<std::int32_t> retained{1, 1, 1, 0};
    // Returns how many were dropped. The survey's "P2" meets the panel's "p2", so flag 1 is
    // cleared; p4 was not retained and its flag stays 0.
    EXPECT_EQ(1, RemoveAlreadyPresent(panel, survey, "K", retained));
    EXPECT_EQ((std::vector<std::int32_t>{1, 0, 1, 0}), retained);

    // With 0 as the last argument the new observations go after the existing ones, in panel order:
    // the survey's own P2 at 0, then p1 at 1 and p3 at 2. No MatchQuestionsByName call is made
    // here beforehand, yet N and T are filled.
    ASSERT_TRUE(AddPanelistObservations(panel, survey, retained, 0));
    Reload();
    ASSERT_EQ(3, reread->Count());
    EXPECT_EQ(1, NumberOf(*reread, 2, 0));
    EXPECT_EQ("old", reread->texts[0][1]);
    EXPECT_EQ(10, NumberOf(*reread, 2, 1));
    EXPECT_EQ("t1", reread->texts[1][1]);
    EXPECT_EQ(30, NumberOf(*reread, 2, 2));
    // p3 has an empty text in the panel, and the new observation must have an empty text too, so
    // that its run still holds one part for each text question.
    EXPECT_EQ("", reread->texts[2][1]);
}

TEST_F(PanelsTest, ReplaceModeKeepsOnlyTheNewPanelists)
{
    BuildPanel({{Txt("p1"), Cat({1}), Num(10), Txt("t1")}, {Txt("p2"), Cat({2}), Num(20), Txt("t2")}});
    BuildSurvey({{Txt("p2"), Cat({}), Num(1), Txt("old")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    std::vector<std::int32_t> retained{1, 1};
    // With 1 as the last argument the survey's observations are replaced. The old p2 with N 1 is
    // gone, and the p2 read back carries the panel's 20; since nothing is kept,
    // RemoveAlreadyPresent is not needed first.
    ASSERT_TRUE(AddPanelistObservations(panel, survey, retained, 1));
    Reload();
    ASSERT_EQ(2, reread->Count());
    EXPECT_EQ(10, NumberOf(*reread, 2, 0));
    EXPECT_EQ(20, NumberOf(*reread, 2, 1));
}

TEST(PanelTextRuns, EmptyPartsOfNewObservations)
{
    // Parts are separated by '|' and closed by '*', the same form that AppendRow builds. Two empty
    // parts still need their separator, or the reader would find one text instead of two; with no
    // text question the run is empty and has no end mark.
    EXPECT_EQ("|*", BuildPanelTextRun({"", ""}));
    EXPECT_EQ("a|b*", BuildPanelTextRun({"a", "b"}));
    EXPECT_EQ("", BuildPanelTextRun({}));
}

// Records each question with the panel's answers file as it was when asked.
class PanelPrompts : public DocumentPrompts
{
public:
    bool AskOpenLockedSurvey() override { return false; }
    bool AskYesNo(int, const char* text) override
    {
        // The text is copied into a string, so it can be checked after the caller's buffer is
        // gone.
        asked.push_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    // Refuses unless a test sets it, so an operation that asks stops at the question by default.
    bool answer = false;
};

TEST_F(PanelsTest, UpdateAsksWithThePanelPathBeforeAnyPanelFileChanges)
{
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("")}});
    BuildSurvey({{Txt("x"), Cat({}), Num(99), Txt("")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    PanelPrompts asking;
    // Declared after the object it points to, so it is destroyed first and the installed service
    // does not outlive its object.
    ScopedService<DocumentPrompts> installed(&asking);
    const std::string before = ReadFile(Path("panel.rep"));
    PanelState state;
    // Refused at the question, the update returns 0. The answers file is compared whole with the
    // copy taken before, which shows that nothing was written ahead of the answer.
    EXPECT_EQ(0, UpdatePanel(doc, state));
    ASSERT_EQ(1u, asking.asked.size());
    EXPECT_NE(std::string::npos, asking.asked[0].find(Path("panel.que")));
    EXPECT_EQ(before, ReadFile(Path("panel.rep")));

    asking.answer = true;
    EXPECT_EQ(1, UpdatePanel(doc, state));
    PanelSide after;
    ASSERT_TRUE(LoadPanelSide(after, Path("panel.que")));
    // An update goes from the survey to the panel, the opposite way to completing: the panel's N
    // was 1 and takes the survey's 99.
    EXPECT_EQ(99, NumberOf(after, 2, 0));
}

// Adds a display without a screen, so that real dialogs can run. A test queues its step first,
// because the call that opens the dialog returns only once the dialog has been closed by that
// step.
class PanelDialogsTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        // Display() casts the current display to this type without a check, so the cast holds only
        // while this one is installed.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        PanelsTest::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Sends the command a button click would send. SendMessage returns after the dialog has dealt
    // with it, so results can be read on the next line, and a dialog opened by the button runs and
    // ends within this call.
    static void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    static std::string Item(platform::HWND dialog, int id)
    {
        std::string text;
        (void)GetDlgItemString(dialog, id, &text, 1000);
        return text;
    }
    void TwoSurveys()
    {
        BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("")}});
        BuildSurvey({{Txt("x"), Cat({}), Num(2), Txt("")}});
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    }
};

TEST_F(PanelDialogsTest, TheChoiceIsCheckedAgainstTheOpenSurvey)
{
    TwoSurveys();
    // Names come in questionnaire order and in the panel's own spelling; a file that cannot be
    // read gives an empty list.
    EXPECT_EQ((std::vector<std::string>{"K", "A", "N", "T"}), ReadPanelVariableNames(Path("panel.que")));
    EXPECT_TRUE(ReadPanelVariableNames(Path("none.que")).empty());
    EXPECT_EQ(13092, ValidatePanelChoice(doc, Path("none.que"), "k"));
    // Differs from the open survey's s.que by case only and is still taken for the same file: the
    // answer is 13093 and not the 13092 given for none.que.
    std::string same = Path("S.QUE");
    EXPECT_EQ(13093, ValidatePanelChoice(doc, same, "k"));
    EXPECT_EQ(13094, ValidatePanelChoice(doc, Path("panel.que"), "nowhere"));
    // An empty key gets the same code as an unknown one, so a caller need not test for it apart.
    EXPECT_EQ(13094, ValidatePanelChoice(doc, Path("panel.que"), ""));
    EXPECT_EQ(0, ValidatePanelChoice(doc, Path("panel.que"), "K"));
}

TEST_F(PanelDialogsTest, AConfirmedChoiceIsKeptInTheSurveySettings)
{
    TwoSurveys();
    PanelState state;
    state.panelPath = Path("panel.que");
    std::string error;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        // The refused OK must leave the dialog open, since the rest of the step goes on using the
        // same window handle.
        Press(d, platform::IDOK); // no key chosen yet: refused
        error = Item(d, PanelChoiceError);
        (void)platform::SendDlgItemMessage(d, PanelChoiceKey, platform::CB_SETCURSEL, 0, 0);
        Press(d, platform::IDOK);
    });
    ASSERT_TRUE(ChoosePanel(doc, state));
    // The part looked for is plain ASCII, so the check does not depend on how the rest of the
    // message is encoded.
    EXPECT_NE(std::string::npos, error.find("n'est pas pr")) << error;
    // Entry 0 of the list is the panel's first variable, and the key is kept in the panel's
    // spelling K, not the survey's k.
    EXPECT_EQ("K", state.key);
    EXPECT_EQ(Path("panel.que"), ReadSurveySetting(doc, PanelPathSetting));
    EXPECT_EQ("K", ReadSurveySetting(doc, PanelKeySetting));
}

TEST_F(PanelDialogsTest, CancellingTheMergeChoiceLeavesPathAndSettings)
{
    TwoSurveys();
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, "/elsewhere/p.que"));
    // The whole settings file is kept for comparison, so a change to any other setting would show
    // as well.
    const std::string settings = ReadFile(Path("s.v50"));
    PanelState state;
    state.mergeMode = true;
    state.panelPath = Path("panel.que");
    std::string caption;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        char text[128] = "";
        platform::GetWindowText(d, text, static_cast<int>(sizeof text));
        caption = text;
        (void)platform::SendDlgItemMessage(d, PanelChoiceKey, platform::CB_SETCURSEL, 0, 0);
        Press(d, platform::IDCANCEL);
    });
    EXPECT_FALSE(ChoosePanel(doc, state));
    EXPECT_EQ(LoadScreenString(13095), caption);
    // A key was picked in the list before the cancel, and still neither the path nor the key of
    // the state has moved.
    EXPECT_EQ(Path("panel.que"), state.panelPath);
    EXPECT_EQ("", state.key);
    EXPECT_EQ(settings, ReadFile(Path("s.v50")));
}

TEST_F(PanelDialogsTest, TheHubWithoutAPanelOffersOnlyTheChoice)
{
    TwoSurveys();
    PanelState state;
    std::string summary;
    // The starting values are the opposite of what is expected, so the test fails if the queued
    // step does not run.
    bool complete = true, update = true, choose = false;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        summary = Item(d, PanelHubSummary);
        complete = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelHubComplete));
        update = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelHubUpdate));
        choose = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelHubChoose));
        Press(d, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowPanelHub(doc, state));
    EXPECT_EQ(LoadScreenString(13101), summary);
    EXPECT_FALSE(complete);
    EXPECT_FALSE(update);
    EXPECT_TRUE(choose);
}

// A panel not chosen yet, gone, or keyed by a variable the survey lacks:
// the choice is asked for before anything is read; cancelled, nothing is.
TEST_F(PanelDialogsTest, AMissingPanelOrKeyIsAskedForBeforeAnythingIsRead)
{
    TwoSurveys();
    const std::string before = ReadFile(Path("panel.rep"));
    struct Case
    {
        const char* what;
        std::string panel;
        std::string key;
    };
    const Case cases[] = {
        {"nothing set", "", ""},
        {"a panel file that is gone", Path("gone.que"), "K"},
        {"no key", Path("panel.que"), ""},
        {"a key the survey lacks", Path("panel.que"), "nowhere"},
    };
    for (const Case& c : cases)
    {
        // Names the case in the output of a failed check, as all four share the same lines.
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, c.panel));
        ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, c.key));
        PanelPrompts asking;
        ScopedService<DocumentPrompts> installed(&asking);
        std::string caption;
        Display().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            char text[128] = "";
            platform::GetWindowText(d, text, static_cast<int>(sizeof text));
            caption = text;
            Press(d, platform::IDCANCEL);
        });
        PanelState state;
        // The fixture's message list goes on growing from case to case, so it is emptied before
        // each one.
        messages.shown.clear();
        EXPECT_EQ(0, UpdatePanel(doc, state));
        EXPECT_EQ("Choisir un panel", caption);
        // The streamed shown[0] is evaluated only when the check fails, which is when a first
        // message exists.
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0];
        EXPECT_TRUE(asking.asked.empty());
        EXPECT_EQ(before, ReadFile(Path("panel.rep")));
    }
    // Chosen there, the operation goes on with the panel and key kept.
    PanelPrompts asking;
    ScopedService<DocumentPrompts> installed(&asking);
    // Only the path is set again. The key is still "nowhere" from the last case, so the choice
    // dialog opens once more.
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(d, PanelChoiceKey, platform::CB_SETCURSEL, 0, 0);
        Press(d, platform::IDOK);
    });
    PanelState state;
    // The result is 0 because the prompt refuses by default, but the question was reached, and the
    // key chosen on the way is already stored in the settings.
    EXPECT_EQ(0, UpdatePanel(doc, state));
    EXPECT_EQ(1u, asking.asked.size());
    EXPECT_EQ("K", ReadSurveySetting(doc, PanelKeySetting));
}

// Matching the keys and moving the values each show their wait dialog over
// the target's observations.
TEST_F(PanelDialogsTest, MatchingAndTransferShowTheirWaitDialogs)
{
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("")}, {Txt("y"), Cat({2}), Num(3), Txt("")}});
    BuildSurvey({{Txt("y"), Cat({}), Num(2), Txt("")}, {Txt("x"), Cat({}), Num(2), Txt("")}});
    ReadSides();
    // Installed after ReadSides, so the log holds just the two passes below.
    RecordedPassProgress progress;
    ScopedService<PassProgress> installed(&progress);
    MatchObservationsByKey(panel, survey, "K");
    ASSERT_TRUE(CopyMatchedValues(panel, survey));
    // Each pass reports the observation it is about to handle, counted from 0 over the survey's
    // two. The last figure is therefore 1/2, and the closing of the dialog marks the end.
    EXPECT_EQ(progress.log, (std::vector<std::string>{"open Calcul en cours...", "0/2", "1/2", "close",
                                                      "open Tranfert des valeurs en cours...", "0/2", "1/2", "close"}));
}

// The hub's explanations in the first interface colour, the choice's error
// line in the second.
TEST_F(PanelDialogsTest, TheHubTextsAndTheChoiceErrorLineAreColoured)
{
    TwoSurveys();
    // Asks the dialog for a control's colour as the control would when it is painted. The text
    // colour is first set to the marker 0x123456, and the marker is also returned when the dialog
    // gives no brush, so 0x123456 in the results means that the control was not coloured. The 2 by
    // 2 bitmap is there only to provide a device context.
    auto colourOf = [](platform::HWND d, int id) {
        auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
        dc->SetTextColor(0x123456);
        const platform::LRESULT coloured =
            platform::SendMessage(d, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                                  reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(d, id)));
        return coloured != 0 ? dc->GetTextColor() : platform::ColorRef(0x123456);
    };
    std::vector<platform::ColorRef> hub;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        for (int id : {14, 15, 16, 17, PanelHubSummary})
            hub.push_back(colourOf(d, id));
        Press(d, platform::IDCANCEL);
    });
    PanelState state;
    (void)ShowPanelHub(doc, state);
    const platform::ColorRef first = GetPaletteColor(-1);
    // The four explanation lines take the colour while the summary keeps the marker, so the dialog
    // must pick out its controls and not colour every static text.
    EXPECT_EQ(hub, (std::vector<platform::ColorRef>{first, first, first, first, 0x123456}));
    platform::ColorRef error = 0, file = 0;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        error = colourOf(d, PanelChoiceError);
        file = colourOf(d, 7);
        Press(d, platform::IDCANCEL);
    });
    EXPECT_FALSE(ChoosePanel(doc, state));
    EXPECT_EQ(GetPaletteColor(-2), error);
    EXPECT_EQ(0x123456u, file);
}

TEST(PanelVariableLines, MarksNameIndexAndTheVariablesAlreadyThere)
{
    SurveyDocument panel;
    SurveyDocument survey;
    for (const char* name : {"K", "A", "N", "T"})
        AppendTestQuestion(panel, {.type = 4, .name = name});
    for (const char* name : {"k", "n"})
        AppendTestQuestion(survey, {.type = 4, .name = name});
    std::vector<std::string> lines = BuildPanelVariableLines(panel, survey);
    ASSERT_EQ(4u, lines.size());
    // A line is a mark, two blanks, the name filled up to 500 characters, a tab and the question's
    // index. "K" is one character, hence the 499 blanks. The index after the tab is what leads
    // from a line back to its variable.
    EXPECT_EQ(std::string("\xA4  K") + std::string(499, ' ') + "\t0", lines[0]);
    EXPECT_EQ(' ', lines[1][0]);
    EXPECT_EQ('\xA4', lines[2][0]);
    EXPECT_EQ(3, PanelVariableOfLine(lines[3]));
    MarkPanelVariableLines(lines, {0, 1, 3, 9, -1}, true);
    EXPECT_EQ('\xA4', lines[0][0]); // never changes
    EXPECT_EQ('x', lines[1][0]);
    EXPECT_EQ('x', lines[3][0]);
    MarkPanelVariableLines(lines, {0, 1}, false);
    EXPECT_EQ('\xA4', lines[0][0]);
    EXPECT_EQ(' ', lines[1][0]);
    EXPECT_EQ('x', lines[3][0]);
    // Without a tab followed by a whole number that is not negative, a line has no variable and
    // gives -1. "2b" is refused entirely and not read as 2.
    for (const char* bad : {"", "x  A", "x  A\t", "x  A\t2b", "x  A\t-1"})
        EXPECT_EQ(-1, PanelVariableOfLine(bad)) << bad;
}

class ScriptedPanelFile : public FileDialogRunner
{
public:
    // Stands in for the file dialog. An empty answer plays the part of a cancelled dialog and
    // returns false; in either case the request is kept and counted, so a test can check what was
    // asked.
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        last = request;
        asked++;
        *path = answer;
        *filterIndex = 1;
        return !answer.empty();
    }
    std::string answer;
    int asked = 0;
    FileDialogRequest last;
};

// The program's side of closing and reopening: no dialog, stage kept.
class ReopeningServices : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice&) override { return false; }
    int AskYesNoCancel(const char*) override { return 1; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return 20; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
};

class PanelDocumentTest : public PanelDialogsTest
{
protected:
    void SetUp() override
    {
        PanelDialogsTest::SetUp();
        installedReopening = std::make_unique<ScopedService<SurveyOpeningServices>>(&reopening);
    }
    void TearDown() override
    {
        // Taken out before the base class tears down, in the reverse order of SetUp.
        installedReopening.reset();
        PanelDialogsTest::TearDown();
    }
    // Declared before the pointer that installs it, so it is still alive when that pointer is
    // destroyed.
    ReopeningServices reopening;
    std::unique_ptr<ScopedService<SurveyOpeningServices>> installedReopening;

    // The survey lacks A and T: k and N only.
    void SurveyWithoutAAndT()
    {
        // Only x is on both sides: y has no observation in the survey, and z below has no
        // panelist. One operation thus shows a match and a miss together.
        BuildPanel({{Txt("x"), Cat({1, 3}), Num(42), Txt("from panel")}, {Txt("y"), Cat({2}), Num(7), Txt("")}});
        AddQuestion({.type = 6, .name = "k"});
        AddQuestion({.type = 4, .numberKind = 2, .name = "N"});
        Open();
        AppendRow(doc, {Txt("x"), Num(1)});
        AppendRow(doc, {Txt("z"), Num(5)});
        ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
        doc.surveyOpen = true;
    }
    // Chooses the lines given in the variables dialog, marks them and ends with OK.
    void ChooseVariables(std::vector<int> chosen, std::string* caption = nullptr)
    {
        // The step runs after this function has returned, so the line numbers and the pointer are
        // captured by value; a reference to the parameters would be left dangling. The string
        // behind caption must live until the dialog has run.
        Display().QueueStep([chosen, caption] {
            platform::HWND d = platform::GetActiveWindow();
            if (caption != nullptr)
            {
                char text[128] = "";
                platform::GetWindowText(d, text, static_cast<int>(sizeof text));
                *caption = text;
            }
            // Lines follow the panel's question order, so 1 is A and 3 is T.
            for (int at : chosen)
                (void)SelectListItems(d, PanelVariablesList, at, true);
            Press(d, PanelVariablesMark);
            Press(d, platform::IDOK);
        });
    }
};

// "Changer..." asks for the panel's questionnaire with its own title and
// filter; the open survey's name (its exports' names) stays.
TEST_F(PanelDocumentTest, ChangingThePanelFileAsksWithItsOwnTitle)
{
    TwoSurveys();
    ScriptedPanelFile files;
    files.answer = Path("panel.que");
    ScopedService<FileDialogRunner> installed(&files);
    // Set to a known name so that the last check can tell whether asking for the panel's file has
    // replaced it.
    FileDialogs().surveyName = "s";
    std::string shown;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        Press(d, PanelChoiceChange);
        shown = Item(d, PanelChoiceFile);
        Press(d, platform::IDCANCEL);
    });
    PanelState state;
    EXPECT_FALSE(ChoosePanel(doc, state));
    ASSERT_EQ(1, files.asked);
    EXPECT_EQ("Indiquer le fichier questionnaire du panel", files.last.title);
    EXPECT_EQ("Fichiers questionnaires|*.que|", files.last.filter);
    EXPECT_EQ(Path("panel.que"), shown);
    EXPECT_EQ("s", FileDialogs().surveyName);
}

TEST_F(PanelDocumentTest, CompletingAddsTheMarkedVariablesThenCopiesTheValuesByKey)
{
    SurveyWithoutAAndT();
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    PanelState state;
    // A single step is enough: the path and the key in the settings are both usable, so the
    // variables dialog comes up without the choice dialog before it.
    ChooseVariables({1, 3});
    ASSERT_EQ(1, CompleteFromPanel(doc, state));
    Reload();
    const SurveyDocument& after = reread->doc;
    // New questions go after the survey's own, which keep their places: k 0, N 1, A 2, T 3. A
    // brings its 4 slots from the panel.
    ASSERT_EQ(4, after.QuestionCount());
    EXPECT_EQ("A", std::string(after.Question(2).Variable.Get()));
    EXPECT_EQ(4, after.Question(2).MaxReponses);
    EXPECT_EQ("T", std::string(after.Question(3).Variable.Get()));
    // Completing fills observations and adds none, so the panelist y does not turn up in the
    // survey.
    ASSERT_EQ(2, after.observationCount);
    // Observation x takes the panel's values, z (no panelist) keeps its own and empty new ones.
    EXPECT_EQ(42, NumberOf(*reread, 1, 0));
    // The panel's {1, 3} fills the first two slots in the same order.
    EXPECT_EQ(1, reread->Record(0)[after.Question(2).fieldOffset]);
    EXPECT_EQ(3, reread->Record(0)[after.Question(2).fieldOffset + 1]);
    EXPECT_EQ("from panel", reread->texts[0][1]);
    EXPECT_EQ(5, NumberOf(*reread, 1, 1));
    EXPECT_EQ(0, reread->Record(1)[after.Question(2).fieldOffset]);
    EXPECT_EQ("", reread->texts[1][1]);
}

TEST_F(PanelDocumentTest, CancellingTheVariablesChangesNothing)
{
    SurveyWithoutAAndT();
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    const std::string answers = ReadFile(Path("s.rep"));
    const std::string questionnaire = ReadFile(Path("s.que"));
    PanelState state;
    Display().QueueStep([] {
        platform::HWND d = platform::GetActiveWindow();
        (void)SelectListItems(d, PanelVariablesList, 1, true);
        // Marking alone must not touch the survey; the cancel that follows drops the marks, and
        // both files are compared whole.
        Press(d, PanelVariablesMark);
        Press(d, platform::IDCANCEL);
    });
    EXPECT_EQ(0, CompleteFromPanel(doc, state));
    EXPECT_EQ(answers, ReadFile(Path("s.rep")));
    EXPECT_EQ(questionnaire, ReadFile(Path("s.que")));
}

TEST_F(PanelDocumentTest, MergingAnotherSurveyLeavesThePanelAndItsSettings)
{
    SurveyWithoutAAndT();
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, "/elsewhere/p.que"));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "k"));
    const std::string settings = ReadFile(Path("s.v50"));
    ScriptedPanelFile files;
    ScopedService<FileDialogRunner> installed(&files);
    PanelState state;
    // The state and the settings start with the same panel and key, so any trace left by the merge
    // would show in one or the other.
    state.panelPath = "/elsewhere/p.que";
    state.key = "k";

    // No file chosen: nothing happens.
    EXPECT_EQ(0, MergeAnotherSurvey(doc, state));
    // The file dialog was asked once and gave no path. No display step is queued at this point, as
    // no other dialog is expected.
    EXPECT_EQ(1, files.asked);

    files.answer = Path("panel.que");
    std::string caption;
    // Two steps are queued for this one call: this one answers the key choice, and the one from
    // ChooseVariables answers the variables dialog opened after it.
    Display().QueueStep([] {
        platform::HWND d = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(d, PanelChoiceKey, platform::CB_SETCURSEL, 0, 0);
        Press(d, platform::IDOK);
    });
    ChooseVariables({3}, &caption);
    ASSERT_EQ(1, MergeAnotherSurvey(doc, state));
    EXPECT_EQ(LoadScreenString(13099), caption);
    // The merge works with another path and key for a while. Afterwards the state has its former
    // values again, mergeMode is off and the settings file is unchanged.
    EXPECT_EQ("/elsewhere/p.que", state.panelPath);
    EXPECT_EQ("k", state.key);
    EXPECT_FALSE(state.mergeMode);
    EXPECT_EQ(settings, ReadFile(Path("s.v50")));
    Reload();
    // The two questions k and N plus T, the only line marked. N was in the survey already and
    // still takes the panel's 42 for observation x.
    ASSERT_EQ(3, reread->doc.QuestionCount());
    EXPECT_EQ(42, NumberOf(*reread, 1, 0));
    EXPECT_EQ("from panel", reread->texts[0][1]);
}

} // namespace

namespace
{

// A filter without a complete condition: every panelist passes it.
std::unique_ptr<FilterRecord> WholePanelStratum(SurveyDocument& panelDoc)
{
    (void)NewFilter(panelDoc);
    // Moving the pointer out hands the filter to the caller and leaves pendingFilter null, so the
    // document no longer holds the filter that is being tested.
    return std::move(panelDoc.selection.pendingFilter);
}

} // namespace

TEST_F(PanelsTest, SearchingRestrictsToTheNumberAndDropsThePanelistsAlreadyThere)
{
    std::vector<std::vector<CellValue>> rows;
    // Gives p0 to p24, with each panelist's index equal to its number. The survey below holds P3
    // and p7, which leaves 23 of the 25 when those already there are dropped.
    for (int i = 0; i < 25; i++)
        rows.push_back({Txt(("p" + std::to_string(i)).c_str()), Cat({1}), Num(i), Txt("")});
    BuildPanel(rows);
    BuildSurvey({{Txt("P3"), Cat({}), Num(1), Txt("")}, {Txt("p7"), Cat({}), Num(1), Txt("")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    ReadSides();
    std::unique_ptr<FilterRecord> stratum = WholePanelStratum(panel.doc);
    struct Case
    {
        int mode;
        bool restrict;
        int number;
        int kept;
        int dropped;
        bool message;
    };
    const Case cases[] = {
        {0, true, 10, 10, 2, false}, // exactly the number asked: no message
        {0, true, 0, 23, 2, true},   // 0 keeps every one
        {0, false, 10, 23, 2, true},
        {1, false, 10, 25, 0, false}, // replacing drops none
        {1, true, -4, 25, 0, false},  // a negative number reads as 0
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.number));
        PanelSelectionSettings settings{.mode = c.mode, .restrict = c.restrict, .number = c.number};
        std::vector<std::int32_t> retained;
        // The returned flag is the case's message column, and settings.alreadyPresent receives the
        // number dropped. Those already there go before the draw is made: drawing 10 first and
        // dropping afterwards could leave fewer than the 10 expected.
        EXPECT_EQ(c.message, SearchPanelists(panel, survey, "K", *stratum, retained, settings));
        int kept = 0;
        for (std::int32_t flag : retained)
            kept += flag;
        EXPECT_EQ(c.kept, kept);
        EXPECT_EQ(c.dropped, settings.alreadyPresent);
        if (c.mode == 0)
        {
            // The flags are 0 or 1, so a sum of 0 means that neither p3 nor p7 was kept.
            EXPECT_EQ(0, retained[3] + retained[7]);
        }
    }
}

TEST_F(PanelsTest, APanelistLineShowsTheKeyThenTheShownValues)
{
    BuildPanel({{Txt("p1"), Cat({2}), Num(12.5), Txt("un   long\r\ntexte")}});
    ReadSides();
    const std::string line = BuildPanelistLine(panel, 0, {0, 3}, 0, true);
    // The text's runs of blanks and its line break each shrink to one blank, so a panelist stays
    // on one line. Question 0, the key, is in the list of shown questions too but is not repeated
    // as a value.
    EXPECT_EQ("x  p1 ; un long texte", line.substr(0, 21));
    // 3 characters for the mark and its blanks, 500 for the filled body, and 2 for the tab and the
    // one-digit index, 505 in all.
    EXPECT_EQ(3u + 500u + 2u, line.size());
    EXPECT_EQ("\t0", line.substr(line.size() - 2));
    // A panelist who is not retained has a blank in place of the x, and an empty list of questions
    // is accepted.
    EXPECT_EQ(' ', BuildPanelistLine(panel, 0, {}, 0, false)[0]);
}

// A panelist's values read as the panel holds them: the chosen categories up
// to the first empty slot, the number with its decimals, nothing for an
// absent value.
TEST_F(PanelsTest, APanelistsValuesReadAsThePanelHoldsThem)
{
    BuildPanel({{Txt("p1"), Cat({2, 3}), Num(12), Txt("")}, {Txt("p2"), Cat({}), Num(32767), Txt("")}});
    ReadSides();
    // The arguments are the question and then the record. Codes 2 and 3 are the second and third
    // of "a;b;c", and the two empty slots after them add nothing.
    EXPECT_EQ("b ; c", PanelFieldText(panel, 1, 0));
    EXPECT_EQ("12", PanelFieldText(panel, 2, 0));
    EXPECT_EQ("", PanelFieldText(panel, 1, 1));
    EXPECT_EQ("", PanelFieldText(panel, 2, 1));
    // Categories are joined by the same " ; " that separates the values, so the separators in a
    // line do not tell how many questions are shown.
    EXPECT_EQ("x  p1 ; b ; c ; 12", BuildPanelistLine(panel, 0, {1, 2}, 0, true).substr(0, 18));
}

// The selection's strata, number and panelists take the program's list font;
// cancelled, the selection is recorded as not confirmed.
TEST_F(PanelDocumentTest, TheSelectionsListsTakeTheListFont)
{
    CreateInterfaceFonts();
    CreateDocumentFonts();
    const platform::HFONT list = GetSharedFont(SharedFont::Questionnaire);
    ASSERT_NE(list, nullptr);
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("a")}});
    BuildSurvey({{Txt("X"), Cat({}), Num(9), Txt("old")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    doc.surveyOpen = true;
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    // These settings are shared by the whole program and outlast a test, so they are reset to
    // their defaults first.
    PanelSelection() = PanelSelectionSettings{};
    // Posted and not sent: the step ends at once and the selection dialog opens afterwards from
    // the message loop, where the next queued step meets it.
    Display().QueueStep([&] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, PanelHubSelect, 0);
    });
    std::vector<platform::HFONT> fonts;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        for (int id : {PanelSelectStratum, PanelSelectNumber, PanelSelectList})
            fonts.push_back(GetDlgItemFont(d, id));
        Press(d, platform::IDCANCEL);
    });
    // Set to the opposite of what is expected, so the false checked at the end must come from the
    // cancelled dialog.
    LastDialogOk() = true;
    PanelState state;
    EXPECT_EQ(0, ShowPanelHub(doc, state));
    // Done once the dialogs are closed. The comparison below looks at the handle values alone and
    // does not use the fonts.
    DeleteSharedGdi();
    EXPECT_EQ(fonts, (std::vector<platform::HFONT>{list, list, list}));
    EXPECT_FALSE(LastDialogOk());
}

TEST_F(PanelDocumentTest, SelectedPanelistsBecomeObservationsThroughTheHub)
{
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("a")},
                {Txt("y"), Cat({2}), Num(2), Txt("b")},
                {Txt("z"), Cat({3}), Num(3), Txt("c")}});
    BuildSurvey({{Txt("X"), Cat({}), Num(9), Txt("old")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    doc.surveyOpen = true;
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    PanelSelection() = PanelSelectionSettings{};
    bool selectEnabled = false;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        selectEnabled = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelHubSelect));
        (void)platform::PostMessage(d, platform::WM_COMMAND, PanelHubSelect, 0);
    });
    int listed = -1, listedAfterRemove = -1;
    std::string count, stratumName;
    bool editStratumEnabled = true;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        editStratumEnabled = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelSelectEditStratum));
        // Reads the name of the stratum that is preset, before any search is made.
        GetComboItemText(d, PanelSelectStratum, GetComboSelection(d, PanelSelectStratum), &stratumName);
        Press(d, PanelSelectSearch);
        listed = GetListCount(d, PanelSelectList);
        count = Item(d, PanelSelectCount);
        // "Oter" on the first line: that panelist is no longer retained.
        (void)SelectListItems(d, PanelSelectList, 0, true);
        Press(d, PanelSelectRemove);
        Press(d, PanelSelectShowRetained);
        listedAfterRemove = GetListCount(d, PanelSelectList);
        Press(d, platform::IDOK);
    });
    PanelState state;
    EXPECT_EQ(1, ShowPanelHub(doc, state));
    EXPECT_TRUE(selectEnabled);
    EXPECT_FALSE(editStratumEnabled); // no condition editor in this program
    EXPECT_EQ(LoadScreenString(13381), stratumName);
    EXPECT_EQ(2, listed); // x is already in the survey
    EXPECT_EQ(FillPlaceholders(LoadScreenString(13085), {"2"}), count);
    EXPECT_EQ(1, listedAfterRemove);
    Reload();
    // The survey's own X at 0 and z after it. The default settings therefore add to the survey and
    // do not replace it.
    ASSERT_EQ(2, reread->Count());
    EXPECT_EQ(9, NumberOf(*reread, 2, 0));
    EXPECT_EQ(3, NumberOf(*reread, 2, 1)); // z: y was taken off the list
    EXPECT_EQ("c", reread->texts[1][1]);
}

TEST_F(PanelDialogsTest, TheImportMethodDialogOffersTheServerOnlyWithAStudyFile)
{
    TwoSurveys();
    doc.surveyFileName = Path("s.que");
    EXPECT_EQ(Path("s.hyp"), StudyFileOfQuestionnaire(doc.surveyFileName));
    struct Case
    {
        bool study;
        int pick; // 0: OK on the preset choice
        bool cancel;
        int expected;
    };
    const Case cases[] = {
        {false, 0, false, ImportMethodText},
        {false, ImportMethodDataFile, false, ImportMethodDataFile},
        {true, ImportMethodServer, false, ImportMethodServer},
        {false, 0, true, platform::IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // The presence of the study file is what counts, so an empty one will do. Removing a file
        // that is not there is no error, and each case starts from a known state whatever the one
        // before left.
        if (c.study)
            WriteFile(Path("s.hyp"), "");
        else
            std::filesystem::remove(Path("s.hyp"));
        bool preset = false, serverEnabled = true;
        std::string dataText, fileText;
        Display().QueueStep([&] {
            platform::HWND d = platform::GetActiveWindow();
            preset = IsDlgItemChecked(d, ImportMethodText) == 1;
            (void)GetDlgItemString(d, 5, &dataText, 1024);
            (void)GetDlgItemString(d, 9, &fileText, 1024);
            serverEnabled = platform::IsWindowEnabled(platform::GetDlgItem(d, ImportMethodServer));
            // The preset method is cleared before another is checked, so that only one is chosen
            // when OK is pressed. A pick of 0 keeps the preset and shows which method OK alone
            // gives.
            if (c.pick != 0)
            {
                (void)CheckDlgItem(d, ImportMethodText, 0);
                (void)CheckDlgItem(d, c.pick, 1);
            }
            Press(d, c.cancel ? platform::IDCANCEL : platform::IDOK);
        });
        // The dialog returns the identifier of the chosen method, or IDCANCEL.
        EXPECT_EQ(c.expected, RunImportMethodDialog(doc));
        EXPECT_TRUE(preset);
        EXPECT_EQ(c.study, serverEnabled);
        // What each of the first two methods reads, as the dialog tells it.
        EXPECT_EQ(dataText, FrenchText("Un fichier (txt, xls, mdb, ...) ou une source de données ODBC va être utilisé "
                                       "pour créer de nouvelles observations ou modifier/compléter les observations "
                                       "existantes."));
        EXPECT_EQ(fileText, FrenchText("Un fichier (txt, xls, mdb, ...) ou une source de données ODBC va être analysé "
                                       "pour en déterminer la structure. Une nouvelle enquête sera créée."));
    }
}

TEST_F(PanelDialogsTest, TheDataFileMethodAsksTheMainWindowAndNothingElseStartsWithoutACompanion)
{
    TwoSurveys();
    doc.surveyOpen = true;
    EXPECT_EQ(0, RunImportMethod(doc, ImportMethodDataFile, false)); // no main window
    EXPECT_EQ(0, RunImportMethod(doc, ImportMethodText, false));     // no import tool installed
    // The import dialog can return IDCANCEL, and it is accepted here as a method that does
    // nothing, so the dialog's result can be passed on as it is.
    EXPECT_EQ(0, RunImportMethod(doc, platform::IDCANCEL, false));
}

namespace
{

// The data tools' condition editor as the panelist selection calls it.
class RecordingProfileEditor : public ObservationProfileEditor
{
public:
    // Accepts each edit without changing the stratum, so the search that follows gives the same
    // panelists as before.
    bool EditObservationProfile(SurveyDocument& description, int stratum, bool panelMode) override
    {
        calls.push_back({description.surveyFileName, stratum, panelMode});
        return true;
    }
    struct Call
    {
        // Kept as a copy, because the description passed in may be gone when the test looks at the
        // calls.
        std::string survey;
        int stratum;
        bool panelMode;
    };
    std::vector<Call> calls;
};

std::size_t CountShownValues(const std::string& line)
{
    std::size_t n = 0;
    // Goes on 3 characters after each find, the length of the separator, so none is counted twice:
    // "x  y ; 2" gives 1.
    for (std::size_t at = line.find(" ; "); at != std::string::npos; at = line.find(" ; ", at + 3))
        n++;
    return n;
}

} // namespace

TEST_F(PanelDocumentTest, TheSelectionEditsItsStratumAndChoosesTheShownVariables)
{
    BuildPanel({{Txt("x"), Cat({1}), Num(1), Txt("a")}, {Txt("y"), Cat({2}), Num(2), Txt("b")}});
    BuildSurvey({{Txt("X"), Cat({}), Num(9), Txt("old")}});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    doc.surveyOpen = true;
    ASSERT_TRUE(WriteSurveySetting(doc, PanelPathSetting, Path("panel.que")));
    ASSERT_TRUE(WriteSurveySetting(doc, PanelKeySetting, "K"));
    PanelSelection() = PanelSelectionSettings{};
    RecordingProfileEditor editor;
    // With an editor installed the stratum button is enabled; the hub test above runs without one
    // and finds it disabled.
    ScopedService<ObservationProfileEditor> installed(&editor);
    Display().QueueStep([] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, PanelHubSelect, 0);
    });
    bool editStratumEnabled = false;
    std::string lineBefore, lineAfter, countShown;
    bool byTypeShown = true;
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        editStratumEnabled = platform::IsWindowEnabled(platform::GetDlgItem(d, PanelSelectEditStratum));
        Press(d, PanelSelectEditStratum);
        Press(d, PanelSelectSearch);
        GetListItemText(d, PanelSelectList, 0, &lineBefore);
        // The variables dialog runs inside the press; its step below answers it.
        Press(d, PanelSelectEditVariables);
        GetListItemText(d, PanelSelectList, 0, &lineAfter);
        Press(d, platform::IDCANCEL);
    });
    // Queued third, before the hub is opened. It is taken while the second step is still inside
    // its press of the variables button.
    Display().QueueStep([&] {
        platform::HWND d = platform::GetActiveWindow();
        countShown = Item(d, SelectVariablesCount);
        byTypeShown = platform::IsWindowVisible(platform::GetDlgItem(d, SelectVariablesByType));
        // Clears the whole choice first, so that the single line selected next is all that is
        // shown.
        Press(d, SelectVariablesNone);
        (void)SelectListItems(d, SelectVariablesList, 2, true); // N only
        Press(d, platform::IDOK);
    });
    PanelState state;
    EXPECT_EQ(0, ShowPanelHub(doc, state));
    EXPECT_TRUE(editStratumEnabled);
    ASSERT_EQ(1u, editor.calls.size());
    EXPECT_EQ(Path("panel.que"), editor.calls[0].survey);
    EXPECT_EQ(PanelSelection().stratum, editor.calls[0].stratum);
    EXPECT_TRUE(editor.calls[0].panelMode);
    EXPECT_EQ("4", countShown); // every panel question matches one of the survey
    EXPECT_FALSE(byTypeShown);
    EXPECT_NE(std::string::npos, lineBefore.find(" ; b")); // the text and the categories shown at first
    // The only panelist left is y, since x is already in the survey, and the mark, the key and one
    // separator make up these 7 characters.
    EXPECT_EQ("x  y ; ", lineAfter.substr(0, 7));
    // The line is cut at its last tab, which leaves out the index, and a single separator means
    // that N alone is shown.
    EXPECT_EQ(1u, CountShownValues(lineAfter.substr(0, lineAfter.rfind('\t'))));
    EXPECT_EQ(std::string::npos, lineAfter.find(" ; b"));
}

TEST_F(PanelsTest, SurveySettingsAreMadeOnlyToHoldAValueAndShareTheSurveysMode)
{
    BuildSurvey({});
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    // Gives the questionnaire a known mode, so the mode expected for the settings file does not
    // depend on the umask of the run.
    ASSERT_EQ(0, ::chmod(doc.surveyFileName.c_str(), 0644));
    const std::string settings = Path("s.v50");
    // An empty value is what a missing key reads as.
    EXPECT_TRUE(WriteSurveySetting(doc, "weight", ""));
    // The write reports success although no file is made, and reading from the file that is not
    // there gives an empty value and no failure.
    EXPECT_FALSE(PathExists(settings));
    EXPECT_EQ("", ReadSurveySetting(doc, "weight"));
    ASSERT_TRUE(WriteSurveySetting(doc, "weight", "N"));
    EXPECT_EQ("N", ReadSurveySetting(doc, "weight"));
    struct stat info;
    ASSERT_EQ(0, ::stat(settings.c_str(), &info));
    // The mask keeps the permission bits and leaves out the file type that st_mode also holds.
    EXPECT_EQ(0644u, info.st_mode & 0777);
    // Once there, an emptied key is written as any other.
    ASSERT_TRUE(WriteSurveySetting(doc, "weight", ""));
    EXPECT_EQ("", ReadSurveySetting(doc, "weight"));
    EXPECT_NE(ReadFile(settings).find("weight="), std::string::npos);
}
