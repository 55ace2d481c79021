// The form dialogs read their sheet back from its copy before printing and
// when another view replaces it: the question objects are new ones then, and
// the form goes on on them.
#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/FormModifyDialog.h"
#include "forms/dialogs/sheet/SheetActionsDialog.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "platform/win/Menus.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "shell/app/ProgramValues.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/View.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "script/study/StudyVariableComputation.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "survey/hooks/VariableComputation.h"
#include "tests/support/SurveyAnswers.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace platform;

using formstest::AnswerNextDialog;
using formstest::PressButton;

// The sheet laid out as a dialog that takes it over lays it out.
void SheetCopyLayOut(Sheet& sheet)
{
    // The objects are marked first so that Recalculate lays them out again. Texts are compared
    // before and after a dialog, and a sheet not laid out beforehand could differ by its layout
    // alone.
    sheet.MarkObjectsForLayout();
    (void)sheet.Recalculate(false);
}

// The sheet written out as text serves as its fingerprint: two equal texts mean that the sheet
// came back as it was, even though its objects are new ones.
std::string SheetCopyText(Sheet& sheet)
{
    String text;
    sheet.WriteToString(text, false, false);
    return formstest::Str(text);
}

// A modification form checked once it is up; what it prints is recorded
// with the sheet's text at that moment.
class SheetCopyModify : public FormModifyDialog
{
public:
    using FormModifyDialog::FormModifyDialog;
    std::function<void(SheetCopyModify&)> check;
    // The sheet's text and profile are taken at the moment of printing, because the dialog puts
    // its own profile back afterwards.
    struct Printed
    {
        PrintRanges observations;
        bool copy;
        std::string sheetText;
        std::string profile;
    };
    std::vector<Printed> printed;
    int Record() const { return record; }
    // Compares addresses without following the pointer given, so it can be asked about a question
    // whose object has since been replaced.
    bool Owns(const InputObject* question)
    {
        const auto& objects = GetSheet().GetObjects();
        return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == question; });
    }

protected:
    bool OnInitDialog() override
    {
        const bool result = FormModifyDialog::OnInitDialog();
        if (check)
            check(*this);
        // The check may already have ended the dialog; if not, it is cancelled here so that
        // DoModal returns.
        if (!IsDialogEnded(Window::GetHandle()))
            EndDialog(IDCANCEL);
        return result;
    }
    // Replaces the actual printing by a record of the call. The second set of ranges is not kept.
    void PrintChosen(const PrintRanges& observations, const PrintRanges&, bool copy) override
    {
        printed.push_back({observations, copy, SheetCopyText(GetSheet()), formstest::Str(GetSheet().profile.expression)});
    }
};

// The page viewer, checked once it is up.
using SheetCopyViewer = formstest::CheckedDialog<SheetDialog>;

// A study of three observations with two screen forms: "A" asks q1 and q2
// and has a shape that goes to the view "B", which asks q2 and c.
class FormSheetCopyTest : public formstest::FormsTest
{
protected:
    // The order matters: object kinds are registered first, then the database and its questions
    // are made, then the forms that name those questions, and last the shape attached to form A.
    void SetUp() override
    {
        FormsTest::SetUp();
        // Before the sheets are made: they take their default style objects from the registered kinds.
        RegisterResultCardKinds();
        RegisterQuestionObjectKinds();
        RegisterDrawnObjectKinds();
        resources::RegisterSuiteResources();
        (void)RegisterStandardControls();
        InstallSheetObjectRoles();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        // A program-wide value, set here so that the forms behave the same whatever ran before.
        GetProgramValues().interviewMode = false;
        formstest::MakeStudyDatabase(study);
        Survey& data = *study.database;
        data.SetRecordCount(3);
        q1 = studytest::AddQuestion(data, TypeClosed, "q1", "a;b;c");
        q2 = studytest::AddQuestion(data, TypeClosed, "q2", "a;b;c");
        c = studytest::AddQuestion(data, TypeClosed, "c", "a;b;c");
        formA = formstest::AddScreenForm(study, "A", {"q1", "q2"});
        formB = formstest::AddScreenForm(study, "B", {"q2", "c"});
        std::unique_ptr<Object> made = MakeObject(KindShape, formA);
        ASSERT_TRUE(made);
        Object* shape = made.get();
        // The sheet takes ownership; the raw pointer taken just before stays usable because the
        // object itself does not move.
        formA->AttachObject(std::move(made));
        // Clicks at (450, 30) fall inside this rectangle. The action finds its target by name, so
        // param1 must match the name given to form B above.
        shape->rect = {400, 10, 500, 60};
        shape->action = ActionGoToView;
        shape->param1 = "B";
    }
    // Echo and the prepared dialog answer live outside the fixture, so they are put back for the
    // tests that follow.
    void TearDown() override
    {
        SetMessageBoxEcho(true);
        formstest::ForgetDialogAnswer();
        FormsTest::TearDown();
    }
    // A page view "name" with a variable card on q1.
    Sheet* AddView(const char* name)
    {
        // The study's list owns the view; callers get a plain pointer that is valid as long as the
        // study keeps it.
        Sheet* view = static_cast<SheetList&>(*study.sheets).Add(std::make_unique<Sheet>(&study));
        SetLanguageText(view->names, name);
        view->kind = 0;
        view->pageCount = 1;
        std::unique_ptr<Object> made = MakeObject(KindVariableCard, view);
        // Taken before the move below, which leaves the unique_ptr empty. The cast gives null if
        // the kind made another type, and the card's fields are then left alone.
        auto* card = dynamic_cast<VariableObject*>(made.get());
        EXPECT_NE(card, nullptr);
        view->AttachObject(std::move(made));
        if (card != nullptr)
        {
            card->variableName = "q1";
            card->rect = {10, 10, 300, 200};
        }
        return view;
    }
    // Goes by the first question each object shows, so an object that shows none must not be
    // passed in.
    static std::vector<std::string> QuestionNames(const std::vector<InputObject*>& questions)
    {
        std::vector<std::string> names;
        for (const InputObject* question : questions)
            names.push_back(formstest::Str(question->GetShownQuestions().front()->GetName()));
        return names;
    }

    formstest::PlainResultsSetup resultsSetup;
    ScopedService<ResultsSetup> installedResults{&resultsSetup};
    formstest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> installedSettings{&resultSettings};
    ScopedService<ScriptHooks> scriptHooks{&GetStudyScriptHooks()};
    inputtest::QuestionStudySettings studySettings;
    inputtest::QuestionSheetSettings sheetSettings;
    ScopedService<StudySettings> studyService{&studySettings};
    ScopedService<SheetSettings> sheetService{&sheetSettings};
    // Declared after the services so that it is destroyed before them: members go in reverse
    // order, and the study's sheets may still need those services while they are taken down.
    Study study;
    Sheet* formA = nullptr;
    Sheet* formB = nullptr;
    Question* q1 = nullptr;
    Question* q2 = nullptr;
    Question* c = nullptr;
};

// Printing reads the sheet back from its copy, which replaces the objects. The test runs once for
// a print and once for an office copy, and then types into the form to show that it works on the
// new objects.
TEST_F(FormSheetCopyTest, PrintingUsesTheSheetAsTakenOverAndTheFormGoesOnOnItsNewObjects)
{
    SheetCopyLayOut(*formA);
    const std::string before = SheetCopyText(*formA);
    for (const bool copy : {false, true})
    {
        SCOPED_TRACE(copy ? "office copy" : "print");
        // Each round starts from an empty profile, the one the print must show again after the
        // dialog has set its own.
        formA->profile = Profile();
        SheetCopyModify dialog(*formA);
        dialog.check = [&](SheetCopyModify& d) {
            // A profile chosen in the dialog (as the profile button does).
            d.GetSheet().profile.expression = "q1=1";
            d.GetSheet().profile.active = 1;
            // Prepared before PrintQuestionnaires, which opens the choice dialog and does not
            // return until it is closed.
            AnswerNextDialog([](Window& choice) {
                // Checks button 5 in the radio group that runs from 3 to 7. With three records
                // this choice gives the single range 1 to 3, so ranges count observations from 1.
                choice.CheckRadio(3, 7, 5);
                PressButton(choice, IDOK);
            });
            d.PrintQuestionnaires(copy);
            ASSERT_EQ(d.printed.size(), 1u);
            EXPECT_EQ(d.printed[0].copy, copy);
            EXPECT_EQ(d.printed[0].observations, (PrintRanges{{1, 3}}));
            EXPECT_EQ(d.printed[0].sheetText, before);
            // The profile chosen in the dialog, \"q1=1\", must not reach the printed sheet, and
            // yet must be back once printing is over.
            EXPECT_EQ(d.printed[0].profile, "");
            // The dialog's profile is back; the list holds the sheet's objects as they are now.
            EXPECT_EQ(formstest::Str(d.GetSheet().profile.expression), "q1=1");
            ASSERT_EQ(QuestionNames(d.GetQuestions()), (std::vector<std::string>{"q1", "q2"}));
            for (InputObject* question : d.GetQuestions())
                EXPECT_TRUE(d.Owns(question));
            // Typing, Tab and typing again answer through them.
            d.FocusObject(d.GetQuestions()[0], false, false);
            // A digit picks the answer of that number in a closed question, so '2' gives answer 2.
            // Tab then moves on to the second question.
            d.OnSheetChar('2');
            d.OnSheetChar('\t');
            EXPECT_EQ(d.GetCurrentQuestion(), d.GetQuestions()[1]);
            d.OnSheetChar('3');
            // Leaves the last question so that its typed answer reaches the survey before the
            // survey is read; for the first one, Tab has done it.
            EXPECT_TRUE(d.LeaveQuestion(true, true));
            EXPECT_EQ(q1->GetClosedAnswer(d.Record(), 0), 2);
            EXPECT_EQ(q2->GetClosedAnswer(d.Record(), 0), 3);
            d.RestoreRecord();
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(dialog.printed.size(), 1u);
    }
}

TEST_F(FormSheetCopyTest, AQuestionnaireChoiceCancelledPrintsNothingAndKeepsTheObjects)
{
    SheetCopyModify dialog(*formA);
    dialog.check = [&](SheetCopyModify& d) {
        // A copy of the list of pointers. Equality afterwards means the very same objects, so a
        // cancelled choice must not have read the sheet back.
        const std::vector<InputObject*> kept = d.GetQuestions();
        AnswerNextDialog([](Window& choice) { PressButton(choice, IDCANCEL); });
        d.PrintQuestionnaires(false);
        EXPECT_TRUE(d.printed.empty());
        EXPECT_EQ(d.GetQuestions(), kept);
    };
    (void)dialog.DoModal(nullptr);
}

TEST_F(FormSheetCopyTest, GoingToAnotherViewCommitsTheAnswerAndBindsThatViewsQuestions)
{
    SheetCopyLayOut(*formA);
    const std::string before = SheetCopyText(*formA);
    SheetCopyModify dialog(*formA);
    dialog.check = [&](SheetCopyModify& d) {
        // Kept from before the click, so that the answers given on forms A and B are both looked
        // up in the same observation.
        const int record = d.Record();
        d.FocusObject(d.GetQuestions()[0], false, false);
        d.OnSheetChar('3');
        // Lands on the shape that goes to view B. The '3' just typed has not been confirmed by Tab
        // or by leaving the question, so the change of view has to commit it.
        d.OnSheetClick({450, 30});
        ASSERT_EQ(&d.GetSheet(), formB);
        EXPECT_EQ(q1->GetClosedAnswer(record, 0), 3);
        EXPECT_EQ(d.GetContextObject(), nullptr);
        // Form A is back as it was taken over; the list is B's.
        EXPECT_EQ(SheetCopyText(*formA), before);
        ASSERT_EQ(QuestionNames(d.GetQuestions()), (std::vector<std::string>{"q2", "c"}));
        for (InputObject* question : d.GetQuestions())
            EXPECT_TRUE(d.Owns(question));
        // The second question of form B is c, which form A does not have; an answer reaching it
        // shows that the list was bound anew.
        d.FocusObject(d.GetQuestions()[1], false, false);
        d.OnSheetChar('1');
        EXPECT_TRUE(d.LeaveQuestion(true, true));
        EXPECT_EQ(c->GetClosedAnswer(record, 0), 1);
        d.RestoreRecord();
    };
    (void)dialog.DoModal(nullptr);
}

// The same sheet is open in a window and in the dialog. When the dialog replaces the objects, the
// window must drop its pointer to the dragged one, which would otherwise point to a destroyed
// object.
TEST_F(FormSheetCopyTest, ReadingTheFormBackTellsItsWindowThatItsObjectsAreGone)
{
    SheetCopyLayOut(*formA);
    ASSERT_TRUE(ShowSheet(formA));
    View* view = FindSheetView(formA);
    ASSERT_NE(view, nullptr);
    // The form's first question object is being dragged in the form's window.
    ASSERT_FALSE(formA->GetObjects().empty());
    // Used for its address only, and before the dialog replaces the sheet's objects.
    const Object* dragged = formA->GetObjects().front().get();
    // Pressing the button over an object starts the drag; the next line makes sure the first
    // object was the one hit.
    view->LeftButtonDown({50, 50}, GestureKeys{});
    ASSERT_EQ(view->GetDragObject(), dragged);
    SheetCopyModify dialog(*formA);
    dialog.check = [&](SheetCopyModify& d) {
        AnswerNextDialog([](Window& choice) { PressButton(choice, IDOK); });
        d.PrintQuestionnaires(false);
        ASSERT_EQ(d.printed.size(), 1u);
        EXPECT_EQ(view->GetDragObject(), nullptr) << "the object read back replaced it";
    };
    (void)dialog.DoModal(nullptr);
    EXPECT_EQ(view->GetDragObject(), nullptr);
    CloseSheetView(formA);
}

// The viewer's recompute action has to work out the formula and then tell the user so, in a single
// information box.
TEST_F(FormSheetCopyTest, RecomputingFromTheViewerSaysTheVariablesAreComputed)
{
    QuorinBasic::InitializeTables();
    StudyVariableComputation computation;
    ScopedService<VariableComputation> installed(&computation);
    Question* age = studytest::AddQuestion(*study.database, TypeNumeric, "age");
    studytest::SetNumbers(*age, {20, 35, 50});
    Question* twice = studytest::AddQuestion(*study.database, TypeNumeric, "double");
    twice->SetSystemKind(SystemKindBasic);
    // Doubles each observation's age: 20, 35 and 50 give 40, 70 and 100. Record 1, the second, is
    // the one checked below.
    twice->GetRecord().Basic = String("[age] * 2");
    twice->GetRecord().OptionsBasic = 1;
    Sheet* shown = AddView("V");
    SheetCopyViewer viewer(*shown, 32883);
    viewer.SetArea({0, 0, 1000, 700});
    viewer.check = [&](SheetCopyViewer& v) {
        v.ApplyAction(SheetActionsDialog::RecomputeAction);
        EXPECT_EQ(formstest::Str(twice->GetValueText(1, -1)), "70");
        const std::vector<MessageBoxRecord> boxes = GetMessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, formstest::Str(Literal("Calcul des variables effectué.")));
        EXPECT_NE(boxes[0].type & MB_ICONINFORMATION, 0u);
    };
    (void)viewer.DoModal(nullptr);
    EXPECT_TRUE(viewer.shown);
}

// Simulating changes the view itself while it is shown. The viewer must undo this both when
// another view takes its place and when it closes.
TEST_F(FormSheetCopyTest, TheViewerLeavesEveryViewItShowedAsItWas)
{
    Sheet* first = AddView("V1");
    Sheet* second = AddView("V2");
    SheetCopyLayOut(*first);
    SheetCopyLayOut(*second);
    const std::string firstBefore = SheetCopyText(*first);
    const std::string secondBefore = SheetCopyText(*second);
    bool ran = false;
    // "Simuler": the card's profile dialog, its variable changed.
    const auto simulate = [](SheetCopyViewer& v) {
        // Has to be set up before ApplyAction, which opens the card's dialog and waits for it.
        // Another variable is selected in combo box 8 and then accepted.
        AnswerNextDialog([](Window& dialog) {
            dialog.SetComboSelection(8, 2);
            PressButton(dialog, IDOK);
        });
        v.ApplyAction(SheetActionsDialog::SimulateAction);
    };
    {
        // The block ends the viewer's life before the final comparisons, so that what its
        // destruction restores is counted too.
        SheetCopyViewer viewer(*first, 32883);
        viewer.SetArea({0, 0, 1000, 700});
        viewer.check = [&](SheetCopyViewer& v) {
            ran = true;
            simulate(v);
            // Shows that the simulation did change the view; without this, the comparison that
            // follows the switch would prove nothing.
            EXPECT_NE(SheetCopyText(*first), firstBefore);
            // "Vues": the second view of the study's views replaces the first.
            QueuePopupMenuChoice(2);
            PressButton(v, 9);
            ASSERT_EQ(&v.GetSheet(), second);
            // The first view is restored as soon as the second takes over, not when the viewer
            // closes.
            EXPECT_EQ(SheetCopyText(*first), firstBefore);
            simulate(v);
            EXPECT_NE(SheetCopyText(*second), secondBefore);
        };
        (void)viewer.DoModal(nullptr);
    }
    // The expectations above sit in a callback, so this fails the test if that callback was never
    // run.
    EXPECT_TRUE(ran);
    EXPECT_EQ(SheetCopyText(*first), firstBefore);
    EXPECT_EQ(SheetCopyText(*second), secondBefore);
}

} // namespace
