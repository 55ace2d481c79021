/*
 * Checks the parts of the form dialogs that need no window: scroll arithmetic, the numbers chosen
 * for printing, the anomalies of a form, saving and restoring a sheet, and the dispatch of clicks.
 * The scrolling and printing tests work on plain values, while the others place or build objects
 * on the survey and sheet of InputObjectTest. Several tests run a table of cases in one loop,
 * where a trace or message names the failing row. The click tests see their effect through a
 * target that writes the calls it gets into a string.
 */
#include "InputObjectTestSupport.h"

#include "forms/dialogs/FormAnalysis.h"
#include "forms/dialogs/FormClickActions.h"
#include "forms/dialogs/printing/FormPrintChoice.h"
#include "forms/dialogs/sheet/SheetCopy.h"
#include "forms/dialogs/sheet/SheetScrolling.h"

#include "platform/win/WinConstants.h"
#include "survey/Question.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

TEST(SheetScrolling, PageNarrowerThanTheWindowIsCentred)
{
    SheetScrolling s;
    // The arguments are window width and height, page width and height, then header height. The
    // page leaves 800 - 600 = 200 free across, half of it on the left, hence an origin of -100.
    // Downwards 1000 - 600 = 400 is left to scroll, and a line step is a tenth of the window.
    s.Update(800, 600, 600, 1000, 0);
    EXPECT_EQ(s.originX, -100);
    EXPECT_EQ(s.originY, 0);
    EXPECT_EQ(s.limitX, 0);
    EXPECT_EQ(s.limitY, 400);
    EXPECT_EQ(s.lineX, 80);
    EXPECT_EQ(s.lineY, 60);
    // A short page with a skin header is centred vertically.
    s.Update(800, 600, 1000, 400, 50);
    EXPECT_EQ(s.originX, 0);
    // The header counts in the height: 600 - (400 + 50) = 150 is free, and half of that lies
    // above.
    EXPECT_EQ(s.originY, -75);
    EXPECT_EQ(s.limitX, 200);
    EXPECT_EQ(s.limitY, 0);
    // A tall page with a skin header starts above the header.
    s.Update(800, 600, 600, 1000, 30);
    EXPECT_EQ(s.originY, -30);
    EXPECT_EQ(s.limitY, 430);
}

TEST(SheetScrolling, ScrollingStopsAtBothEnds)
{
    SheetScrolling s;
    s.Update(800, 600, 600, 1000, 0);
    // The rows share one SheetScrolling, so each starts where the previous one ended and their
    // order matters. 500 stops at 399, one short of the limit 400, and -20 stops at 0. The move is
    // the old position minus the new one: 0 to 399 gives -399. Asking for 120 again moves nothing
    // and returns false.
    struct Case
    {
        int wanted;
        int position;
        int moved;
    } cases[] = {{500, 399, -399}, {-20, 0, 399}, {120, 120, -120}, {120, 120, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wanted);
        int dx = 0;
        int dy = 0;
        EXPECT_EQ(s.ScrollTo(0, c.wanted, dx, dy), c.moved != 0);
        EXPECT_EQ(s.positionY, c.position);
        EXPECT_EQ(s.originY, c.position);
        EXPECT_EQ(dy, c.moved);
        EXPECT_EQ(dx, 0);
        // The bar without a limit keeps its position and the centred origin.
        EXPECT_EQ(s.originX, -100);
    }
}

TEST(SheetScrolling, LineStepsAreATenthBothWays)
{
    SheetScrolling s;
    s.Update(800, 600, 600, 3000, 0);
    int dx = 0;
    int dy = 0;
    (void)s.ScrollTo(0, 300, dx, dy);
    // From position 300 in a window 600 high, a line is 60 and a page 600. Page up gives 300 - 600
    // = -300, because PositionForCode does not bound its result; ScrollTo does that.
    struct Case
    {
        unsigned code;
        int expected;
    } cases[] = {{platform::SB_LINEDOWN, 360}, {platform::SB_LINEUP, 240},  {platform::SB_PAGEDOWN, 900},
                 {platform::SB_PAGEUP, -300},  {platform::SB_TOP, 0},       {platform::SB_THUMBPOSITION, 300}};
    for (const Case& c : cases)
        EXPECT_EQ(s.PositionForCode(true, static_cast<int>(c.code), 77), c.expected) << c.code;
    EXPECT_EQ(s.PositionForCode(true, platform::SB_THUMBTRACK, 77), 77);
    (void)s.ScrollTo(0, s.PositionForCode(true, platform::SB_BOTTOM, 0), dx, dy);
    // The limit is 3000 - 600 = 2400, so the bottom is position 2399.
    EXPECT_EQ(s.positionY, s.limitY - 1);
}

TEST(SheetScrolling, EnsureVisibleCentresOnlyWhatIsHidden)
{
    SheetScrolling s;
    s.Update(800, 600, 1000, 3000, 0);
    int dx = 0;
    int dy = 0;
    // Page 1 starts at 3000: a rectangle wholly visible on it stays.
    EXPECT_FALSE(s.EnsureVisible({100, 3100, 300, 3200}, 3000, dx, dy));
    EXPECT_EQ(s.positionY, 0);
    // Partly hidden below: centred.
    EXPECT_TRUE(s.EnsureVisible({100, 3550, 300, 3650}, 3000, dx, dy));
    // Relative to its page the rectangle runs from 550 to 650, past the window's 600. Its height
    // of 100 leaves 250 above and below, so the position becomes 550 - 250 = 300.
    EXPECT_EQ(s.positionY, 550 - (600 - 100) / 2);
    const Rect visible = s.GetVisibleRect(3000);
    EXPECT_EQ(3550 - visible.top, visible.bottom - 3650);
    EXPECT_EQ(s.ClientToSheet({10, 20}, 3000), (platform::Point{10, 20 + 300 + 3000}));
}

TEST(FormPrintChoice, SelectionTextAsRuns)
{
    std::vector<int> numbers = {1, 3};
    for (int n = 5; n <= 12; ++n)
        numbers.push_back(n);
    numbers.push_back(21);
    // Consecutive numbers join into one run, even when there are just two, and a lone number
    // stands by itself.
    EXPECT_STREQ(WriteNumberRuns(numbers).GetText(), "1;3;5-12;21");
    EXPECT_STREQ(WriteNumberRuns({}).GetText(), "");
    EXPECT_STREQ(WriteNumberRuns({4, 5}).GetText(), "4-5");
}

TEST(FormPrintChoice, RangesOfEachChoice)
{
    // For current index 4 of 30 observations, choice 3 gives number 5, 4 the empty questionnaire
    // written as 0, 5 the whole file, 6 the typed text and 7 the selection. For current index 1 of
    // 5 pages, 10 gives page 2, 11 gives no range, and 12 uses the typed text.
    struct Case
    {
        int observations;
        int pages;
        const char* typed;
        PrintRanges observationRanges;
        PrintRanges pageRanges;
    } cases[] = {
        {3, 11, "", {{5, 5}}, {}},
        {4, 10, "", {{0, 0}}, {{2, 2}}},
        {5, 12, "", {{1, 30}}, {}},
        {6, 12, "2;5-7", {{2, 2}, {5, 7}}, {{2, 2}}},
        {6, 11, "0;29-31;40", {}, {}},
        {7, 11, "", {{1, 1}, {3, 3}, {5, 12}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.observations);
        FormPrintChoice choice;
        choice.observations = c.observations;
        choice.pages = c.pages;
        // The same text serves both lists, each bounded by its own count: 5-7 is kept for 30
        // observations but dropped for 5 pages. A run that passes the bound is dropped whole, so
        // 29-31 does not shrink to 29-30.
        choice.typedObservations = c.typed;
        choice.typedPages = c.typed;
        choice.selection = "1;3;5-12";
        EXPECT_EQ(choice.GetObservationRanges(4, 30), c.observationRanges);
        EXPECT_EQ(choice.GetPageRanges(1, 5), c.pageRanges);
    }
    // Without a current observation the current questionnaire is the empty one.
    EXPECT_EQ(FormPrintChoice().GetObservationRanges(-1, 30), (PrintRanges{{0, 0}}));
    FormPrintChoice empty;
    empty.observations = FormPrintChoice::Selection;
    EXPECT_TRUE(empty.GetObservationRanges(2, 30).empty());
}

// Gives q1, q2 and q3 the survey positions 1, 2 and 3, which the expected row texts show before
// the names.
class FormAnalysisTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        InputObjectTest::SetUp();
        AddClosed(TypeClosed, "q1", 3);
        AddClosed(TypeClosed, "q2", 3);
        AddQuestion(TypeNumeric, "q3");
    }
    static std::vector<std::string> Names(const std::vector<const Question*>& list)
    {
        std::vector<std::string> names;
        for (const Question* q : list)
            names.push_back(q->GetName().GetText());
        return names;
    }
};

TEST_F(FormAnalysisTest, DuplicatesMissingAndNoSuperposedOnScreenForms)
{
    InputObject* first = AddObject({"q1"});
    InputObject* second = AddObject({"q1", "q2"});
    InputObject* third = AddObject({"q1"});
    // Equal rectangles are sure to overlap. Although q1 is asked three times, each list must name
    // it once.
    for (InputObject* o : {first, second, third})
        o->trackRect = {0, 0, 100, 100};
    FormAnalysis analysis = AnalyseForm(*sheet, survey);
    EXPECT_EQ(Names(analysis.duplicated), std::vector<std::string>{"q1"});
    EXPECT_EQ(Names(analysis.missing), std::vector<std::string>{"q3"});
    EXPECT_TRUE(analysis.superposed.empty());
    // The same objects on a printed form read by scanner overlap.
    sheet->kind = 4;
    sheet->scanner = true;
    analysis = AnalyseForm(*sheet, survey);
    EXPECT_EQ(Names(analysis.superposed), (std::vector<std::string>{"q1", "q2"}));
    const auto rows = FormAnalysisRows(analysis, *sheet, true, 0);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_STREQ(rows[1].first.GetText(), "");
    EXPECT_STREQ(rows[2].first.ToUTF8().GetText(), "Variables manquantes :");
    EXPECT_STREQ(rows[2].second.GetText(), "3. q3");
    EXPECT_STREQ(rows[3].first.ToUTF8().GetText(), "Variables dupliquées :");
    EXPECT_STREQ(rows[3].second.GetText(), "1. q1");
    EXPECT_STREQ(rows[4].second.GetText(), "1. q1, 2. q2");
}

TEST_F(FormAnalysisTest, NoAnomalyRowOnlyInPlainAnalysis)
{
    // Together the two objects ask each question once, so nothing is missing or duplicated and the
    // border is the one anomaly left.
    InputObject* table = AddObject({"q1", "q2"});
    InputObject* field = AddObject({"q3"});
    // A bordered object is an anomaly for optical reading only.
    FormAnalysis bordered = AnalyseForm(*sheet, survey);
    EXPECT_TRUE(bordered.HasOpticalAnomaly());
    EXPECT_EQ(Names(bordered.border), (std::vector<std::string>{"q1", "q2", "q3"}));
    EXPECT_TRUE(bordered.missing.empty());
    table->border.style = 0;
    field->border.style = 0;
    const FormAnalysis analysis = AnalyseForm(*sheet, survey);
    EXPECT_FALSE(analysis.HasAnomaly());
    EXPECT_FALSE(analysis.HasOpticalAnomaly());
    // The last argument is the mode: 0 adds a closing row saying that nothing was found, 1 leaves
    // it out, hence 3 rows against 2.
    const auto plain = FormAnalysisRows(analysis, *sheet, false, 0);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_STREQ(plain[2].first.ToUTF8().GetText(), "Aucune anomalie détectée.");
    EXPECT_EQ(FormAnalysisRows(analysis, *sheet, false, 1).size(), 2u);
}

} // namespace

namespace {

class SheetCopyTest : public inputtest::InputObjectTest
{
};

// Compares sheets by the text they write: the text before the changes, the one held by the copy
// and the one after Restore must agree.
TEST_F(SheetCopyTest, RestoringLeavesTheSheetAsItWas)
{
    AddClosed(TypeClosed, "q1", 3);
    AddObject({"q1"})->trackRect = {10, 20, 200, 120};
    SetLanguageText(sheet->names, "Formulaire");
    String before;
    sheet->WriteToString(before, false, false);
    SheetCopy copy;
    EXPECT_FALSE(copy.Restore(*sheet));
    copy.Take(*sheet);
    EXPECT_STREQ(copy.GetText().GetText(), before.GetText());
    // What a dialog may change: the profile, the page setting, an object.
    sheet->profile.active = 1;
    sheet->profile.expression = "q1 = 1";
    sheet->progress = 2;
    ASSERT_FALSE(sheet->GetObjects().empty());
    sheet->GetObjects().front()->trackRect = {0, 0, 5, 5};
    String changed;
    sheet->WriteToString(changed, false, false);
    // Makes sure that the changes reach the written text; otherwise the last comparison would hold
    // even if Restore did nothing.
    ASSERT_STRNE(changed.GetText(), before.GetText());
    EXPECT_TRUE(copy.Restore(*sheet));
    String after;
    sheet->WriteToString(after, false, false);
    EXPECT_STREQ(after.GetText(), before.GetText());
}

} // namespace

namespace {

// Records the calls of the click actions.
class RecordingClickTarget : public FormClickTarget
{
public:
    void PlayMedia(Object&) override { calls += "media;"; }
    void Finish() override { calls += "finish;"; }
    void Cancel() override { calls += "cancel;"; }
    void PrintRecord() override { calls += "print;"; }
    void MoveToRecord(int code, const String& key, Object&) override
    {
        calls += "record " + std::to_string(code) + " " + key.GetText() + ";";
    }
    void PreviousPage() override { calls += "back;"; }
    void NextPage() override { calls += "next;"; }
    void GoToPage(int page) override { calls += "page " + std::to_string(page) + ";"; }
    void SwitchSheet(const String& name) override { calls += std::string("view ") + name.GetText() + ";"; }
    void ToggleAnswer(Object&) override { calls += "toggle;"; }
    void RunEntryLibrary(const String& library, const String& parameters) override
    {
        calls += std::string("library ") + library.GetText() + " " + parameters.GetText() + ";";
    }
    // A semicolon ends each entry, so a single comparison checks which calls were made, how often
    // and in what order.
    std::string calls;
};

class FormClickActionsTest : public inputtest::InputObjectTest
{
};

TEST_F(FormClickActionsTest, EachCodeOnAThreePageForm)
{
    // Pages in param1 count from 1 but GoToPage counts from 0: of three pages, "3" becomes 2,
    // while "4" and "0" make no call. Actions 10 to 12 make no call on the target, nor does 13
    // without a library name. With action 0 a media object plays and a shape does nothing.
    struct Case
    {
        unsigned kind;
        int action;
        const char* param1;
        const char* param2;
        const char* expected;
    } cases[] = {
        {KindMedia, 0, "", "", "media;"},
        {KindShape, 0, "", "", ""},
        {KindShape, 1, "", "", "finish;"},
        {KindShape, 2, "", "", "cancel;"},
        {KindTextBox, 3, "", "", "print;"},
        {KindShape, 4, "2", "cle", "record 2 cle;"},
        {KindShape, 5, "", "", "back;"},
        {KindShape, 6, "", "", "next;"},
        {KindShape, 7, "3", "", "page 2;"},
        {KindShape, 7, "4", "", ""},
        {KindShape, 7, "0", "", ""},
        {KindShape, 8, "Tableaux", "", "view Tableaux;"},
        {KindShape, 9, "q1", "2", "toggle;"},
        {KindShape, 10, "page.html", "", ""},
        {KindShape, 11, "http://exemple", "", ""},
        {KindShape, 12, "select", "", ""},
        {KindExternal, 13, "Saisie.dll", "p=1", "library Saisie.dll p=1;"},
        {KindExternal, 13, "", "p=1", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        Object object(sheet.get(), c.kind);
        object.action = c.action;
        object.param1 = c.param1;
        object.param2 = c.param2;
        RecordingClickTarget target;
        RunFormClickAction(object, 3, target);
        EXPECT_EQ(target.calls, c.expected);
    }
}

} // namespace
