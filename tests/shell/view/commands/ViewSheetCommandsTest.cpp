/*
 * Covers the commands that concern whole sheets: duplicating, moving to the next one, printing a
 * series of forms, publishing, exporting, importing, and bringing in questions. Pure rules are
 * tested directly with a few sheets on the stack, while commands run through a view and are judged
 * by the sheet list, the message log and the recorded dialogs. The study fixture adds a study with
 * its own form sheet and window beside the base fixture's view. Sheets refer to the study and
 * views refer to sheets, so they are taken down in the opposite order to their creation.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "core/io/InputStream.h"
#include "objects/drawn/Shape.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/sheetcmds/SheetCommandRules.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "study/Study.h"
#include "survey/files/DBase.h"

#include <set>
#include <utility>

using namespace viewcmdtest;

namespace
{

// One call of the print function, with record and page counted from 0. The defaulted comparison is
// what lets whole lists of calls be compared at once.
struct PrintCall
{
    int record;
    int page;
    bool direct;
    bool operator==(const PrintCall&) const = default;
};

// A shape that uses one question, as cards do.
class QuestionShape : public ShapeObject
{
public:
    QuestionShape(ObjectSheet* sheet, const Question* used) : ShapeObject(sheet, 0, 0), used(used) {}
    // Compares identity and not names, so two questions with equal names remain distinct. A null
    // pointer matches no question.
    bool UsesQuestion(const Question& question) const override { return &question == used; }
    const Question* used;
};

// The sheets of a study in list order; adding objects for questions attaches one shape each.
class ListedSheets : public StudySheets
{
public:
    void DeleteAll() override { list.clear(); }
    int GetCount() const override { return static_cast<int>(list.size()); }
    Sheet* GetAt(int index) const override { return list[static_cast<std::size_t>(index)]; }
    Sheet* FindByName(const String&) const override { return nullptr; }
    bool Contains(const Sheet* sheet) const override { return std::find(list.begin(), list.end(), sheet) != list.end(); }
    String GetName(const Sheet*) const override { return String(); }
    bool IsForm(const Sheet* sheet) const override { return sheet->kind == 4 || sheet->kind == 5; }
    Sheet* AppendSheet(int kind) override
    {
        // A new sheet takes its study from the first one listed, so an empty list has no study to
        // offer and yields null.
        if (list.empty())
            return nullptr;
        added.push_back(std::make_unique<Sheet>(list.front()->GetStudy()));
        added.back()->kind = kind;
        list.push_back(added.back().get());
        return added.back().get();
    }
    void Invalidate(bool) override {}
    void SetModified(Sheet*, bool) override {}
    void CollectFiles(Strings&, std::int64_t&) const override {}
    void AddObjects(Sheet& sheet, const std::vector<Question*>& questions) override
    {
        for (Question* question : questions)
        {
            if (textBoxes)
            {
                // Content that placement moves (shapes stay where they are).
                auto box = std::make_unique<LegendObject>(&sheet, unsigned{KindTextBox});
                box->rect = {0, 0, 60, 40};
                // The boxes arrive selected, unlike the shapes below.
                box->SetSelected(true);
                sheet.AttachObject(std::move(box));
                continue;
            }
            auto shape = std::make_unique<QuestionShape>(&sheet, question);
            shape->rect = {0, 0, 60, 40};
            sheet.AttachObject(std::move(shape));
        }
    }
    bool textBoxes = false;
    std::vector<Sheet*> list;
    // Holding each sheet through a pointer keeps its address stable when the vector grows, which
    // the plain pointers in the list rely on.
    std::vector<std::unique_ptr<Sheet>> added;
};

Question* AddClosedQuestion(Survey& survey, const char* name)
{
    auto* question = new Question(&survey);
    question->SetNameText(String(name));
    question->SetType(1);
    // The question is handed to the survey and nothing here deletes it; the returned pointer is
    // for looking at it only. Position -1 stands for no particular place in the list.
    survey.InsertQuestion(question, -1);
    return question;
}

// The beep handler is a plain function without state of its own, so the count lives outside it and
// a test sets it to 0 before use.
int beeps = 0;
void CountBeep() { ++beeps; }

} // namespace

TEST(SheetCommandRules, DuplicateNameAddsCopyInParentheses)
{
    PlainStudySettings settings{true};
    ScopedService<StudySettings> installed{&settings};
    Sheet sheet(nullptr);
    FitLanguageTexts(sheet.names);
    SetLanguageText(sheet.names, Literal("Résultats"));
    EXPECT_EQ(Text(MakeDuplicateSheetName(sheet)), Text(Literal("Résultats (copie)")));
}

TEST(SheetCommandRules, FormSeriesPrintsEachRecordAndPage)
{
    // Ranges are given as from-to pairs counted from 1, and the calls use indices from 0. Records
    // {1, 3} with pages {2, 2} become records 0, 1 and 2, each with page 1. An empty page list
    // gives one call per record with page -1. Only the first call of a series is not direct. With
    // 4 records and 3 pages, {0, 9} is cut to records 0 to 3 and {3, 7} to page 2, while {5, 9}
    // leaves nothing to print.
    struct Case
    {
        std::vector<int> records;
        std::vector<int> pages;
        int stopAfter; // prints before printing stops (-1 never)
        std::vector<PrintCall> calls;
    } cases[] = {
        {{1, 3}, {2, 2}, -1, {{0, 1, false}, {1, 1, true}, {2, 1, true}}},
        {{1, 3}, {2, 2}, 1, {{0, 1, false}}},
        {{2, 2}, {}, -1, {{1, -1, false}}},
        // Ranges typed too wide print what exists.
        {{0, 9}, {3, 7}, -1, {{0, 2, false}, {1, 2, true}, {2, 2, true}, {3, 2, true}}},
        {{1, 1, 4, 4}, {1, 2}, -1, {{0, 0, false}, {0, 1, true}, {3, 0, true}, {3, 1, true}}},
        {{5, 9}, {1, 1}, -1, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<PrintCall> calls;
        const int printed = PrintFormSeries(c.records, c.pages, 4, 3, [&](int record, int page, bool direct) {
            calls.push_back({record, page, direct});
            // The call is recorded before the answer is given, so with a limit of 1 the first
            // print still counts and the second never starts.
            return c.stopAfter < 0 || static_cast<int>(calls.size()) < c.stopAfter;
        });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(printed, static_cast<int>(c.calls.size()));
    }
}

TEST_F(ViewCommandsTest, ThePropertyDialogKeepsItsPageForTheRun)
{
    Open();
    // The kept page outlives a single dialog and so could carry over from an earlier test; the
    // first step needs it back at its start.
    ResetKeptSheetPropertiesPage();
    struct Step
    {
        unsigned id;
        int sheetKind;
        int closeOn; // -1 closes where it opened
        int openedOn;
        int keptAfter;
    } steps[] = {
        {35231, 0, 2, 0, 2},  // the first of a run opens page 0, closed on page 2
        {35231, 0, -1, 2, 2}, // -1 reopens the kept page
        {57605, 0, -1, 1, 1}, // page setup always opens page 1 and leaves it kept
        {35231, 0, -1, 1, 1},
        {35064, 0, 0, 2, 0},
        {35116, 4, 4, 0, 4},  // a form's dialog closed on its fifth page
        {35231, 0, -1, 2, 2}, // a view's dialog holds it to its own last page
    };
    // The steps form one sequence and cannot be reordered: the fourth opens on page 1 only because
    // page setup left that page kept in the third.
    for (const Step& s : steps)
    {
        sheet.kind = s.sheetKind;
        sheetDialogs.closeOn = s.closeOn;
        Run(s.id);
        ASSERT_FALSE(sheetDialogs.openedOn.empty());
        EXPECT_EQ(sheetDialogs.openedOn.back(), s.openedOn) << s.id;
        EXPECT_EQ(GetKeptSheetPropertiesPage(), s.keptAfter) << s.id;
    }
}

TEST(SheetCommandRules, NextSheetIsOfTheSameCategory)
{
    PlainStudySettings settings{true};
    ScopedService<StudySettings> installed{&settings};
    Sheet view1(nullptr), form1(nullptr), view2(nullptr);
    // Kind 5 makes this sheet a form, while the other two keep their initial kind and count as
    // views. The form stands between them, so the search has to step over it.
    form1.kind = 5;
    ListedSheets sheets;
    sheets.list = {&view1, &form1, &view2};
    EXPECT_EQ(NextSheetOfCategory(sheets, view1), &view2);
    EXPECT_EQ(NextSheetOfCategory(sheets, view2), &view1) << "wrapping";
    EXPECT_EQ(NextSheetOfCategory(sheets, form1), &form1) << "the only form";
}

TEST_F(ViewCommandsTest, FindingAQuestionCyclesThroughItsObjects)
{
    Open();
    Survey survey;
    Question* used = AddClosedQuestion(survey, "Q1");
    Question* unused = AddClosedQuestion(survey, "Q2");
    Object* objects[3];
    for (int i = 0; i < 3; ++i)
    {
        auto shape = std::make_unique<QuestionShape>(&sheet, used);
        shape->rect = {100 + 200 * i, 100, 150 + 200 * i, 150};
        objects[i] = shape.get();
        sheet.AttachObject(std::move(shape));
    }
    // After the third object the search begins again at the first, hence the final 0.
    for (int expected : {0, 1, 2, 0})
    {
        // The unused question comes first in the list, so the search must not give up on a
        // question without objects as long as another one has some.
        EXPECT_TRUE(view->FindQuestionObjects({unused, used}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(objects[i]->selected, i == expected) << expected;
    }
    beeps = 0;
    platform::SetBeepHandler(CountBeep);
    // With nothing to find, the call reports false, beeps once and leaves nothing selected, so the
    // object found last does not look like a result.
    EXPECT_FALSE(view->FindQuestionObjects({unused}));
    platform::SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(sheet.HasSelection());
}

TEST_F(ViewCommandsTest, PublishingAPrintedFormAsksToTreatItAsAScreenForm)
{
    Open();
    platform::SetMessageBoxEcho(false);
    for (const auto& [answer, kind] : {std::pair{platform::IDNO, 4}, std::pair{platform::IDYES, 5}})
    {
        // Set again for each answer, because Yes turns the sheet into kind 5 and the question
        // concerns kind 4.
        sheet.kind = 4;
        platform::ClearMessageBoxLog();
        // The answer is queued before the command runs, since the message box takes it while the
        // command is still at work.
        platform::QueueMessageBoxAnswer(answer);
        Run(35098);
        ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(sheet.kind, kind);
    }
    platform::ClearMessageBoxLog();
    sheet.kind = 4;
    Run(35099);
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << "saving as HTML asks nothing";
}

TEST_F(ViewCommandsTest, XmlExportWritesOneRootAndOpensTheFile)
{
    Open();
    Object* first = AddShape({100, 100, 200, 150}, true);
    Object* second = AddShape({300, 100, 400, 150}, true);
    Attach<RelationObject>(false, first, second);
    // Left unselected, like the relation above, so the sheet holds more than the two selected
    // shapes when it is exported.
    AddShape({500, 100, 600, 150}, false);
    Run(35065);
    // The export passes the path of its file to the opener, which is the only way the test learns
    // where the file was written. Without an entry the next line would read past the end.
    ASSERT_EQ(opener.opened.size(), 1u);
    const std::string& path = opener.opened[0];
    EXPECT_EQ(path.substr(path.size() - 4), ".xml");
    String bytes;
    ASSERT_TRUE(ReadFileBytes(String(path.c_str()), bytes));
    const std::string text = Text(bytes);
    // Searching backwards from position 0 can match only at the very start, so this demands the
    // byte order mark directly followed by the XML declaration.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF<?xml", 0), 0u) << text.substr(0, 40);
    const std::size_t root = text.find("<talvek");
    ASSERT_NE(root, std::string::npos);
    EXPECT_EQ(text.find("<talvek", root + 1), std::string::npos) << "one root";
    EXPECT_NE(text.find("</talvek>"), std::string::npos);
    EXPECT_EQ(Snapshots(), 0) << "an export";
}

TEST_F(ViewCommandsTest, ImportingAStudyThatDoesNotLoadSaysSo)
{
    Open();
    const std::string missing = std::string(SUITE_OUTPUT_DIR) + "/absent-study.qvnx";
    sheetDialogs.openFile = String(missing.c_str());
    platform::SetMessageBoxEcho(false);
    platform::ClearMessageBoxLog();
    Run(35248);
    // The load fails before the import dialog is reached, so no import may have been counted.
    EXPECT_EQ(sheetDialogs.imports, 0);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().text, Text(Literal("Ouverture de l'étude \"")) + missing + "\" impossible.");
}

class ViewStudyCommandsTest : public ViewCommandsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the sheet and window made below build on the
        // environment it prepares.
        ViewCommandsTest::SetUp();
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        database->SetRecordCount(3);
        study.SetDatabase(std::move(database));
        auto listed = std::make_unique<ListedSheets>();
        // The plain pointer is taken before ownership passes to the study, since the unique
        // pointer is empty after the move. It stays valid until the study's sheets are reset in
        // the tear-down.
        sheets = listed.get();
        study.sheets = std::move(listed);
        formSheet = std::make_unique<Sheet>(&study);
        formSheet->kind = 5;
        sheets->list.push_back(formSheet.get());
        formView = std::make_unique<View>(*formSheet);
        const platform::Rect area{0, 0, 800, 600};
        EXPECT_TRUE(formView->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, area, nullptr));
        formView->UpdateScrollSizes();
    }
    void TearDown() override
    {
        // The view refers to the sheet and the sheet to the study, so they go in this order.
        // Resetting the list then destroys the sheets added during the test while the study they
        // point to still exists.
        formView.reset();
        formSheet.reset();
        study.sheets.reset();
        ViewCommandsTest::TearDown();
    }

    Study study;
    Survey& survey() { return *study.GetSurvey(); }
    ListedSheets* sheets = nullptr;
    std::unique_ptr<Sheet> formSheet;
    std::unique_ptr<View> formView;
};

TEST_F(ViewStudyCommandsTest, NextSheetOnTheOnlyFormDoesNothing)
{
    // The command counts as handled although there is nowhere to go, and the form keeps its view.
    EXPECT_TRUE(RunViewCommand(*formView, 35169));
    EXPECT_EQ(formSheet->view, formView.get());
}

// "Vue suivante" is greyed on the only sheet of its category, which it could
// not leave, and enabled once another one is there.
TEST_F(ViewStudyCommandsTest, NextSheetIsGreyedOnTheOnlySheetOfItsCategory)
{
    // Each call starts from a fresh state, so an answer cannot leak from one check into the next.
    const auto enabled = [&] {
        platform::CommandState state(35169, static_cast<platform::HWND>(nullptr));
        EXPECT_TRUE(UpdateViewCommand(*formView, 35169, state));
        return state.IsEnabled();
    };
    EXPECT_FALSE(enabled()) << "the only form";
    Sheet view(&study);
    sheets->list.push_back(&view);
    EXPECT_FALSE(enabled()) << "a view is of the other category";
    Sheet secondForm(&study);
    secondForm.kind = 4;
    sheets->list.push_back(&secondForm);
    EXPECT_TRUE(enabled()) << "a second form";
    // Takes the two local sheets off the list again: they are destroyed at the end of this test,
    // while the list lives on until the tear-down.
    sheets->list.resize(1);
}

TEST_F(ViewStudyCommandsTest, DuplicatingProposesTheCopyName)
{
    FitLanguageTexts(formSheet->names);
    SetLanguageText(formSheet->names, Literal("Résultats"));
    EXPECT_TRUE(RunViewCommand(*formView, 35247));
    EXPECT_EQ(sheetDialogs.proposed, Text(Literal("Résultats (copie)")));
    EXPECT_EQ(sheets->GetCount(), 1) << "cancelled: no sheet added";
}

TEST_F(ViewStudyCommandsTest, ADuplicateOpensOnlyWhenItIsToBeActivated)
{
    sheetDialogs.acceptDuplicate = true;
    EXPECT_TRUE(RunViewCommand(*formView, 35247));
    // Stops here if no sheet was added, because the index used next would lie outside the list.
    ASSERT_EQ(sheets->GetCount(), 2);
    EXPECT_EQ(FindSheetView(sheets->GetAt(1)), nullptr) << "kept in the list, not shown";
    sheetDialogs.duplicatePlacement = 1;
    EXPECT_TRUE(RunViewCommand(*formView, 35247));
    ASSERT_EQ(sheets->GetCount(), 3);
    EXPECT_NE(FindSheetView(sheets->GetAt(2)), nullptr) << "activated: its window opens";
    // The window opened by the command shows a sheet owned by the list, so it is closed before the
    // tear-down destroys that sheet.
    CloseSheetView(sheets->GetAt(2));
}

TEST_F(ViewStudyCommandsTest, ACancelledNewQuestionTakesOnlyItsOwnObject)
{
    auto shape = std::make_unique<ShapeObject>(formSheet.get(), 0, 0);
    Object* mine = shape.get();
    shape->rect = {100, 100, 200, 150};
    formSheet->AttachObject(std::move(shape));
    // Selected beforehand on purpose: a cancel that simply removed the selected objects would take
    // this one along with the new question's.
    mine->SetSelected(true);
    const int questions = survey().GetQuestionCount();

    sheetDialogs.acceptInput = false;
    formView->InsertNewQuestion();
    EXPECT_EQ(survey().GetQuestionCount(), questions);
    ASSERT_EQ(formSheet->GetObjects().size(), 1u);
    EXPECT_EQ(formSheet->GetObjects().front().get(), mine);

    sheetDialogs.acceptInput = true;
    formView->InsertNewQuestion();
    ASSERT_EQ(survey().GetQuestionCount(), questions + 1);
    EXPECT_EQ(formSheet->GetObjects().size(), 2u);
    // Indices start at 0, so the old count is the index of the question just added at the end.
    EXPECT_EQ(survey().GetQuestion(questions)->GetType(), 1u);
    EXPECT_FALSE(mine->selected);
}

TEST_F(ViewStudyCommandsTest, VariablesDroppedAsAToolCascadeUnderTheCursor)
{
    std::vector<Question*> dropped;
    for (const char* name : {"A", "B", "C", "D"})
        dropped.push_back(AddClosedQuestion(survey(), name));
    // The cursor over the view, where the pane's drag arrives.
    ASSERT_TRUE(platform::SetCursorPos(300, 200));
    formView->DropVariables(dropped, true);
    const auto& objects = formSheet->GetObjects();
    ASSERT_EQ(objects.size(), 4u);
    for (std::size_t i = 1; i < objects.size(); ++i)
    {
        // The objects step by 10 units right and down, so the four lie at offsets 0, 10, 20 and 30
        // from the first.
        EXPECT_EQ(objects[i]->rect.left - objects[0]->rect.left, static_cast<int>(i) * 10);
        EXPECT_EQ(objects[i]->rect.top - objects[0]->rect.top, static_cast<int>(i) * 10);
        EXPECT_TRUE(objects[i]->selected);
    }
    EXPECT_NE(formView->GetDragObject(), nullptr) << "they follow the mouse until the button is released";
    const platform::Point start{objects[0]->rect.left, objects[0]->rect.top};
    // The mouse moves 51 units to the right but the objects end up 50 further, because the
    // position settles on multiples of 10. All four keep their steps, so the last is expected at
    // 30 + 50 = 80 from the start.
    formView->MouseMove({start.x + 51, start.y + 40}, GestureKeys{false, false, false, true});
    formView->LeftButtonUp({start.x + 51, start.y + 40}, {});
    EXPECT_EQ(formView->GetDragObject(), nullptr);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->rect.left - start.x, static_cast<int>(i) * 10 + 50) << "placed where released";
}

TEST_F(ViewStudyCommandsTest, VariablesDroppedByDoubleClickArePlacedByEachMethodBelowTheCards)
{
    struct Case
    {
        int method;
        bool sameTop; // rows put them side by side
    } cases[] = {{0, false}, {3, true}, {4, false}};
    formSheet->kind = 0;
    // Text boxes are used because placement moves them; plain shapes would stay piled where they
    // were attached.
    sheets->textBoxes = true;
    std::vector<Question*> dropped;
    for (const char* name : {"A", "B", "C"})
        dropped.push_back(AddClosedQuestion(survey(), name));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        while (!formSheet->GetObjects().empty())
            formSheet->RemoveObject(formSheet->GetObjects().front().get());
        // This shape is attached first and so has index 0, which is why the checks below begin at
        // 1. Its bottom edge at 150 is the limit the new boxes are measured against.
        auto shape = std::make_unique<ShapeObject>(formSheet.get(), 0, 0);
        shape->rect = {100, 100, 200, 150};
        formSheet->AttachObject(std::move(shape));
        formSheet->placementMethod = c.method;
        formView->DropVariables(dropped, false);
        const auto& objects = formSheet->GetObjects();
        ASSERT_EQ(objects.size(), 4u);
        const platform::Rect body = formSheet->GetBodyRect(0);
        // All boxes are created at the same rectangle, so three different corners prove that each
        // was moved to a place of its own.
        std::set<std::pair<int, int>> corners;
        for (std::size_t i = 1; i < objects.size(); ++i)
        {
            const platform::Rect& r = objects[i]->rect;
            corners.insert({r.left, r.top});
            // The middle of the box is compared and not its top, so a box whose upper edge reaches
            // slightly above 150 is still accepted.
            EXPECT_GE((r.top + r.bottom) / 2, 150) << "below the cards that were there";
            EXPECT_GE(r.left, body.left);
            EXPECT_LE(r.right, body.right);
            if (c.sameTop)
            {
                EXPECT_EQ(r.top, objects[1]->rect.top);
            }
        }
        EXPECT_EQ(corners.size(), 3u) << "each in its own place, not piled in an empty area";
    }
}
