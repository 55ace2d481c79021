/*
 * Opens the append, modify and single-record forms as real modal dialogs over a small survey and
 * checks what they leave in it. A test hands its steps to a check callback, which a wrapper runs
 * inside DoModal once the dialog has initialised; results that must outlive the dialog are
 * asserted after Run returns. Fixtures build on one another, from a one-page sheet over three
 * observations to twenty observations and a clickable shape. Tests often write answers straight
 * into the survey the dialog works on. A hook library counts the calls the dialogs make into it,
 * and message boxes are answered from a queue filled beforehand.
 */
#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/dialogs/FormAppendDialog.h"
#include "forms/dialogs/FormModifyDialog.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/DrawnObjectRoles.h"
#include "shell/app/ProgramValues.h"
#include "SuiteResources.h"
#include "survey/Question.h"
#include "tests/support/StaticColour.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/support/TestOutput.h"
#include "ui/draw/Images.h"

#include <filesystem>
#include <functional>

namespace {

using namespace platform;

// An entry dialog checked once its start-up is done, then ended with a
// code unless the check ended it.
template <class Base> class DrivenEntry : public Base
{
public:
    using Base::Base;
    using Base::NextPage;
    using Base::OnCancel;
    using Base::OnOK;
    // Runs at most once, within DoModal, so a lambda may capture the test's locals by reference.
    // Left empty, the dialog just opens and closes.
    std::function<void(DrivenEntry&)> check;
    // Passed straight to EndDialog, with no call to OnOK or OnCancel from here. A test that sets
    // IDCANCEL can therefore tell its own ending from an IDOK the dialog reached by itself.
    INT_PTR press = IDOK;
    // Stays false when start-up itself ends the dialog, so a test that asserts it knows its
    // callback was reached.
    bool checked = false;

    // Zero-based: the fourth observation is record 3, while the form's label shows number 4.
    int Record() const { return this->record; }
    // Ending a modal dialog only marks it; the window lives until its message loop returns. The
    // handle can therefore still be queried inside the check.
    bool Ended() { return IsDialogEnded(this->Window::GetHandle()); }
    bool Shown(int id)
    {
        // Reads the control's own style bit. IsWindowVisible would also require visible parents,
        // and the dialog need not be on screen yet while it is initialising.
        return (GetWindowLong(this->GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool Enabled(int id) { return IsWindowEnabled(this->GetItem(id).GetHandle()); }
    // Delivers the timer message at once, so no test waits for a real delay. The idle timer and
    // the typed-number timer are both driven this way.
    void Tick() { (void)SendMessage(this->Window::GetHandle(), WM_TIMER, 1, 0); }
    // Sends the notification a button gives its parent when clicked. SendMessage is synchronous,
    // so the effects can be checked on the next line. The button's enabled state is not consulted
    // here; tests check that through Enabled.
    void Press(int id)
    {
        (void)SendMessage(this->Window::GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                          reinterpret_cast<LPARAM>(this->GetItem(id).GetHandle()));
    }

protected:
    bool OnInitDialog() override
    {
        // The base start-up comes first, so the check sees the observation, the band and the focus
        // already in place.
        const bool result = Base::OnInitDialog();
        // A start-up that ended the dialog keeps its own result code: neither the check nor the
        // default ending may run after it.
        if (Ended())
            return result;
        // Set before the call, because a failed ASSERT in the callback returns from the callback
        // alone and still counts as having run.
        checked = true;
        if (check)
            check(*this);
        // Closes a dialog the check left open, otherwise DoModal would go on waiting for input.
        // The test is needed so that a code chosen by the check is not overwritten.
        if (!Ended())
            this->EndDialog(press);
        return result;
    }
};

using DrivenAppend = DrivenEntry<FormAppendDialog>;
using DrivenModify = DrivenEntry<FormModifyDialog>;
using DrivenRecord = DrivenEntry<FormRecordDialog>;

// A one-page screen form over three observations: a key text, the closed
// questions q1, b and c on three question objects.
class FormEntryDialogsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        // Must come first: the sheet and survey used below belong to the base fixture.
        InputObjectTest::SetUp();
        resources::RegisterSuiteResources();
        parent = formstest::MakeFormWindow();
        InstallSheetObjectRoles();
        // Set before the Load below, which names the hook library without a folder.
        SetProgramFolder(HOOK_PROGRAM_FOLDER);
        // The order of these calls fixes the question indexes that tests rely on: q1 is 0, the
        // start of the routing jump, and c is 2, read back through GetQuestion(2).
        q1 = AddClosed(TypeClosed, "q1", 3);
        b = AddClosed(TypeClosed, "b", 3);
        AddClosed(TypeClosed, "c", 3);
        n = AddQuestion(TypeNumeric, "n");
        key = AddQuestion(TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
        // Distinct keys for observations 0 to 2. The interview test looks for K2 and so expects to
        // land on observation 1.
        key->SetValueText(0, "K1", -1);
        key->SetValueText(1, "K2", -1);
        key->SetValueText(2, "K3", -1);
        sheet->pageCount = 1;
        // 0 closes the form after a save, 1 starts the next observation, and 2 asks which of the
        // two to do.
        sheet->afterSaving = 0;
        sheet->confirmChanges = false;
        // Zero means no idle timer is started.
        sheet->autoCancelSeconds = 0;
        int place = 0;
        // The objects are kept in tab order, so objects[0] to objects[2] stand for q1, b and c.
        for (const char* name : {"q1", "b", "c"})
            objects.push_back(formstest::AddQuestionObject(*sheet, &survey, name, place++));
        // Program values are shared by the whole process, so a value changed by one test must be
        // set again for the next.
        GetProgramValues().interviewMode = false;
        // Mode 2 is the exclusive lock, the one under which the modify form enables its delete
        // button.
        GetProgramValues().dataLockMode = 2;
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        // This handle and the dialogs load the same library. A module is mapped once per process,
        // so the calls the dialogs make show up in the counters read here.
        ASSERT_EQ(counter.Load("TestHook.dll"), LibraryError::None);
        // The counters belong to the library, not to the fixture, and the tests compare absolute
        // counts, so they must start from zero.
        counter.GetFunction<void (*)()>("TestHookReset")();
        count = counter.GetFunction<int (*)(int)>("TestHookCount");
        lastObservation = counter.GetFunction<int (*)()>("TestHookLastObservation");
    }
    void TearDown() override
    {
        SetMessageBoxEcho(true);
        GetProgramValues().interviewMode = false;
        SetProgramFolder("");
        InputObjectTest::TearDown();
    }
    template <class Dialog> INT_PTR Run(Dialog& dialog)
    {
        // The survey and the area are given before DoModal, because start-up already creates and
        // shows an observation.
        dialog.SetSurvey(&survey);
        dialog.SetArea({0, 0, 1000, 700});
        const INT_PTR result = dialog.DoModal(parent);
        return result;
    }
    HWND parent = nullptr;
    Question* q1 = nullptr;
    Question* b = nullptr;
    Question* n = nullptr;
    // Valid for the first dialog of a test. Closing a form rebuilds the sheet's objects, so tests
    // that open several dialogs do not use these pointers.
    std::vector<InputObject*> objects;
    DynamicLibrary counter;
    // Number of calls received by the entry point with the given index. It points into the loaded
    // library, so it can be called only while counter keeps that loaded.
    int (*count)(int) = nullptr;
    int (*lastObservation)() = nullptr;
};

TEST_F(FormEntryDialogsTest, OkOnAnUnansweredObservationSavesNothing)
{
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        // The append form adds its observation while starting: with three in the survey, the new
        // one has index 3 and the count is 4 until the form closes.
        EXPECT_EQ(d.Record(), 3);
        EXPECT_EQ(survey.GetRecordCount(), 4);
        EXPECT_EQ(d.GetCurrentQuestion(), objects[0]);
        EXPECT_EQ(formstest::Str(d.GetItemText(19)), formstest::Str(Literal("Observation n°4")));
        d.OnOK();
        EXPECT_TRUE(d.Ended());
    };
    // Dropping the empty observation is not a cancel: the result is still OK, and the count falls
    // back from 4 to 3.
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(dialog.checked);
    EXPECT_EQ(survey.GetRecordCount(), 3);
    // Without a library no entry point was called.
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ(count(which), 0);
}

TEST_F(FormEntryDialogsTest, BeforeEntryRunsOnceOnTheNewObservationBeforeItShows)
{
    sheet->inputLibrary = "TestHook.dll";
    // Tells the hook to write 4 into question n of the observation it is called for.
    sheet->inputLibraryOptions = "set:n=4";
    sheet->afterSaving = 1;
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        EXPECT_EQ(count(HookLibrary::BeforeEntry), 1);
        EXPECT_EQ(lastObservation(), 3);
        EXPECT_EQ(n->GetNumericValue(3, -1), 4.0);
        // Answered, then saved: the next observation starts with its own call.
        q1->SetClosedAnswer(3, 2, 0);
        // With after-saving 1, this saves observation 3 and starts observation 4 in the same
        // dialog. The entry hook therefore reaches two calls while the save hook has had one.
        d.Finish();
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(count(HookLibrary::AfterEntry), 1);
        EXPECT_EQ(count(HookLibrary::BeforeEntry), 2);
        EXPECT_EQ(lastObservation(), 4);
        EXPECT_EQ(d.Record(), 4);
        EXPECT_EQ(survey.GetRecordCount(), 5);
        EXPECT_EQ(q1->GetClosedAnswer(3, 0), 2);
    };
    // The check leaves the dialog open, so this IDOK comes from the wrapper's default ending,
    // which also drops the empty fifth observation.
    EXPECT_EQ(Run(dialog), IDOK);
}

// A -1 from the hook before the entry, at the save or at the cancel: the
// dialog ends with Cancel, the new observation gone, the previous one kept.
struct RefusalCase
{
    // "retN=-1" makes entry point N return -1: 0 before the entry, 1 at the save, 2 at the cancel.
    const char* options;
    bool answer; // something typed before the save or the cancel
    // True leaves through Finish, false through OnCancel.
    bool viaFinish;
};

class FormEntryRefusalTest : public FormEntryDialogsTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(FormEntryRefusalTest, EndsWithCancelAndKeepsTheCount)
{
    const RefusalCase c = GetParam();
    sheet->inputLibrary = "TestHook.dll";
    sheet->inputLibraryOptions = c.options;
    // Marks the last existing observation, so that removing or overwriting it in place of the new
    // one would be noticed.
    q1->SetClosedAnswer(2, 3, 0);
    DrivenAppend dialog(*sheet);
    // If the refusal ends the dialog during start-up, the wrapper skips this callback and the two
    // flags play no part.
    dialog.check = [&](DrivenAppend& d) {
        // Gives the new observation some content. An untouched one is dropped without a save, and
        // the hook at the save would then not be put to the test.
        if (c.answer)
            b->SetClosedAnswer(d.Record(), 1, 0);
        if (c.viaFinish)
            d.Finish();
        else
            d.OnCancel();
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_EQ(survey.GetRecordCount(), 3);
    EXPECT_EQ(q1->GetClosedAnswer(2, 0), 3);
}

INSTANTIATE_TEST_SUITE_P(Hooks, FormEntryRefusalTest,
                         ::testing::Values(RefusalCase{"ret0=-1", false, false}, RefusalCase{"ret1=-1", true, true},
                                           RefusalCase{"ret2=-1", true, false}));

TEST_F(FormEntryDialogsTest, IdleDelayStartsTheTimerAndItsTickAbandons)
{
    // With 0 no timer runs and the form is closed by OK; with 2 a single tick abandons the entry.
    // Neither way keeps the new observation, so the count is 3 after both passes.
    for (const int delay : {0, 2})
    {
        sheet->autoCancelSeconds = delay;
        DrivenAppend dialog(*sheet);
        // Declared outside the callback because it is compared after the dialog has gone.
        bool running = false;
        dialog.check = [&](DrivenAppend& d) {
            running = d.IsIdleTimerRunning();
            if (running)
                d.Tick();
            else
                d.OnOK();
        };
        const INT_PTR result = Run(dialog);
        EXPECT_EQ(running, delay > 0) << delay;
        EXPECT_EQ(result, delay > 0 ? IDCANCEL : IDOK) << delay;
        EXPECT_EQ(survey.GetRecordCount(), 3) << delay;
    }
}

TEST_F(FormEntryDialogsTest, AfterSavingAskAnsweredYesStartsAnEmptyObservation)
{
    sheet->afterSaving = 2;
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        b->SetClosedAnswer(3, 1, 0);
        // Queued before the call that opens the box, since the box is answered inside Finish.
        // Without a queued answer it returns its default button.
        QueueMessageBoxAnswer(IDYES);
        d.Finish();
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(d.Record(), 4);
        EXPECT_TRUE(d.IsRecordEmpty());
        EXPECT_EQ(d.GetCurrentPage(), 0);
        // One box only: confirmChanges is off, so the save itself asked nothing.
        ASSERT_EQ(formstest::MessageBoxTexts().size(), 1u);
        EXPECT_EQ(formstest::MessageBoxTexts()[0], formstest::Str(Literal("Voulez-vous saisir un autre questionnaire ?")));
        // "No" closes, the saved one kept and the empty one dropped.
        b->SetClosedAnswer(4, 2, 0);
        QueueMessageBoxAnswer(IDNO);
        d.Finish();
        EXPECT_TRUE(d.Ended());
    };
    EXPECT_EQ(Run(dialog), IDOK);
    // Three from the fixture plus observations 3 and 4, which were both answered and saved.
    // Answering "No" prevents a further observation; it does not undo the save.
    EXPECT_EQ(survey.GetRecordCount(), 5);
}

TEST_F(FormEntryDialogsTest, ConfirmedSaveCanStayOrDropTheObservation)
{
    sheet->confirmChanges = true;
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        b->SetClosedAnswer(3, 1, 0);
        // Cancel at the confirmation returns to the entry, whereas "No" further down gives the
        // observation up and closes the form.
        QueueMessageBoxAnswer(IDCANCEL);
        d.Finish();
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(d.Record(), 3);
        EXPECT_EQ(b->GetClosedAnswer(3, 0), 1); // what was typed stays
        QueueMessageBoxAnswer(IDNO);
        d.Finish();
        EXPECT_TRUE(d.Ended());
    };
    // The form reports OK even though "No" dropped the observation; only the count shows that
    // nothing was kept.
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(survey.GetRecordCount(), 3);
}

TEST_F(FormEntryDialogsTest, TabOnTheLastSavesShiftTabOnTheFirstStays)
{
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        ASSERT_EQ(d.GetCurrentQuestion(), objects[0]);
        InjectKey(VK_SHIFT, true);
        // GetKeyState follows the messages a thread has already taken from its queue, so the
        // injected key must be pumped through before it reads as down.
        formstest::PumpForms();
        // The high bit of the returned short means "down", which makes the value negative.
        ASSERT_LT(GetKeyState(VK_SHIFT), 0);
        d.OnSheetChar('\t');
        // Shift must be up again before the plain tabs below, or they too would be taken as moves
        // backwards.
        InjectKey(VK_SHIFT, false);
        formstest::PumpForms();
        EXPECT_EQ(d.GetCurrentQuestion(), objects[0]);
        // An answer is needed for the last tab to save something; an untouched observation would
        // be dropped and the count would stay at 3.
        b->SetClosedAnswer(3, 1, 0);
        d.OnSheetChar('\t');
        d.OnSheetChar('\t');
        EXPECT_EQ(d.GetCurrentQuestion(), objects[2]);
        EXPECT_FALSE(d.Ended());
        d.OnSheetChar('\t');
        EXPECT_TRUE(d.Ended()); // after-saving 0: saved and closed
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(survey.GetRecordCount(), 4);
    EXPECT_EQ(b->GetClosedAnswer(3, 0), 1);
}

// "Save and go on" (control 20) is an icon button; its click saves the
// observation, then closes the form (after-saving 0) or starts an empty one
// on the first page (after-saving 1), which OK then drops. One dialog per
// fixture: a form's end puts its sheet back from the copy taken at its start,
// with new question objects that this fixture has not bound to its survey.
class FormEntrySaveAndGoOnTest : public FormEntryDialogsTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FormEntrySaveAndGoOnTest, IsAnIconButtonThatSavesByTheAfterSavingSetting)
{
    const bool goesOn = GetParam() == 1;
    sheet->afterSaving = GetParam();
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        ASSERT_NE(d.GetItem(20).GetHandle(), nullptr);
        // Button kinds are values within the low style bits, not separate flags, so the type is
        // masked out and compared whole.
        EXPECT_EQ(static_cast<unsigned>(GetWindowLong(d.GetItem(20).GetHandle(), GWL_STYLE)) & BS_TYPEMASK,
                  BS_OWNERDRAW);
        ASSERT_EQ(d.Record(), 3);
        b->SetClosedAnswer(3, 2, 0);
        d.Press(20);
        EXPECT_EQ(d.Ended(), !goesOn);
        EXPECT_TRUE(formstest::MessageBoxTexts().empty());
        if (!goesOn)
            return;
        EXPECT_EQ(d.Record(), 4);
        EXPECT_TRUE(d.IsRecordEmpty());
        EXPECT_EQ(d.GetCurrentPage(), 0);
        EXPECT_EQ(survey.GetRecordCount(), 5);
        // Observation 4 is still empty, so OK drops it and the count returns from 5 to 4.
        d.OnOK();
        EXPECT_TRUE(d.Ended());
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(dialog.checked);
    // Four by both routes: with 0 the form saved and closed, and with 1 the extra empty
    // observation was dropped again.
    EXPECT_EQ(survey.GetRecordCount(), 4);
    EXPECT_EQ(b->GetClosedAnswer(3, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(AfterSaving, FormEntrySaveAndGoOnTest, ::testing::Values(0, 1));

TEST_F(FormEntryDialogsTest, BandFollowsTheAfterSavingAndNoReturnSettings)
{
    // Two pages, so that the page buttons have somewhere to go.
    sheet->pageCount = 2;
    struct Case
    {
        int afterSaving;
        bool noReturn;
    };
    for (const Case c : {Case{1, false}, Case{0, true}})
    {
        sheet->afterSaving = c.afterSaving;
        sheet->noGoingBack = c.noReturn;
        DrivenAppend dialog(*sheet);
        dialog.check = [&](DrivenAppend& d) {
            // Control 1, the OK button, appears only in the mode that goes on to another
            // observation.
            EXPECT_EQ(d.Shown(1), c.afterSaving == 1);
            // Control 6 disappears when going back is forbidden; controls 7 and 4 stay in both
            // cases.
            EXPECT_EQ(d.Shown(6), !c.noReturn);
            EXPECT_TRUE(d.Shown(7));
            EXPECT_TRUE(d.Shown(4));
        };
        dialog.press = IDCANCEL;
        (void)Run(dialog);
        EXPECT_TRUE(dialog.checked);
    }
}

TEST_F(FormEntryDialogsTest, InterviewWithoutItsLibraryEndsTheMode)
{
    GetProgramValues().interviewMode = true;
    DrivenAppend dialog(*sheet);
    // Checked before Run: the constructor already looks for the library and, failing to find it,
    // switches the shared interview setting off.
    EXPECT_FALSE(dialog.IsInterview());
    EXPECT_FALSE(GetProgramValues().interviewMode);
    dialog.press = IDCANCEL;
    (void)Run(dialog);
}

TEST_F(FormEntryDialogsTest, InterviewMergesAnExistingKeyAndGoesOn)
{
    // The telephone-interview library is the tests' hook under its name.
    const std::filesystem::path folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "interview";
    std::filesystem::create_directories(folder / "Modules");
    // Overwriting lets the test run again over the folder left by an earlier run.
    std::filesystem::copy_file(std::filesystem::path(HOOK_PROGRAM_FOLDER) / "Modules" / "TestHook.so",
                               folder / "Modules" / "Brevlo.so", std::filesystem::copy_options::overwrite_existing);
    // Must precede the dialog's construction, which is when the interview library is looked for.
    // TearDown clears the folder again.
    SetProgramFolder(folder.string().c_str());
    GetProgramValues().interviewMode = true;
    // The hook enters K2, the key that observation 1 already has, so the form moves to that
    // observation instead of keeping a second one under the same key.
    sheet->inputLibraryOptions = "set:cle=K2;set:n=7";
    q1->SetClosedAnswer(1, 3, 0);
    DrivenAppend dialog(*sheet);
    ASSERT_TRUE(dialog.IsInterview());
    dialog.check = [&](DrivenAppend& d) {
        EXPECT_TRUE(d.IsMerged());
        EXPECT_EQ(d.Record(), 1);
        // The observation added at the start is gone after the merge, otherwise the count would be
        // 4.
        EXPECT_EQ(survey.GetRecordCount(), 3);
        EXPECT_EQ(n->GetNumericValue(1, -1), 7.0);
        EXPECT_EQ(q1->GetClosedAnswer(1, 0), 3); // untouched by the hook, kept
        // Saving counts no new observation and starts the next one.
        d.Finish();
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(survey.GetRecordCount(), 3);
        // The next entry calls the hook again, gets K2 again and so merges into observation 1 once
        // more. The form goes on although the sheet's after-saving setting is 0.
        EXPECT_EQ(d.Record(), 1);
    };
    dialog.press = IDCANCEL;
    (void)Run(dialog);
    EXPECT_EQ(survey.GetRecordCount(), 3);
}

// Twenty observations, all selected (the sheet has no study and no profile).
class FormModifyDialogTest : public FormEntryDialogsTest
{
protected:
    void SetUp() override
    {
        FormEntryDialogsTest::SetUp();
        survey.SetRecordCount(20);
    }
};

TEST_F(FormModifyDialogTest, StartsOnTheLastAndJumpsToTypedNumbers)
{
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        EXPECT_EQ(d.Record(), 19);
        EXPECT_EQ(formstest::Str(d.GetItemText(20)), "20");
        // Control 23 moves to the next observation and 22 to the previous one, so on the last only
        // the way back is open.
        EXPECT_FALSE(d.Enabled(23));
        EXPECT_TRUE(d.Enabled(22));
        struct Case
        {
            const char* typed;
            int expected;
        };
        // Typed numbers count from 1 and are held within the selection: "12" gives index 11, "0"
        // gives the first, and "99" gives the last, 19.
        for (const Case c : {Case{"12", 11}, Case{"0", 0}, Case{"99", 19}, Case{"3", 2}})
        {
            // Setting the text starts the timer as typing does; the form moves only when the timer
            // fires, so a number can be typed digit by digit.
            d.SetItemText(20, String(c.typed));
            EXPECT_TRUE(d.IsNumberTimerRunning()) << c.typed;
            d.Tick();
            EXPECT_EQ(d.Record(), c.expected) << c.typed;
            EXPECT_FALSE(d.IsNumberTimerRunning()) << c.typed;
        }
        // The buttons move through the selection.
        d.Press(21);
        // From index 2, control 21 goes to the first observation, 23 to the next and 24 to the
        // last.
        EXPECT_EQ(d.Record(), 0);
        EXPECT_FALSE(d.Enabled(21) || d.Enabled(22));
        d.Press(23);
        EXPECT_EQ(d.Record(), 1);
        d.Press(24);
        EXPECT_EQ(d.Record(), 19);
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(dialog.checked);
}

TEST_F(FormModifyDialogTest, TheTypedObservationNumberIsBlue)
{
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        // The colour the dialog gives an edit of its band when that paints.
        const auto editColour = [&](int id) {
            auto dc = DeviceContext::CreateForBitmap(Bitmap::Create(2, 2));
            // Starts from black, so a blue read back afterwards can only have been set by the
            // dialog.
            dc->SetTextColor(0x000000);
            const LRESULT coloured = SendMessage(d.Window::GetHandle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                                                 reinterpret_cast<LPARAM>(d.GetItem(id).GetHandle()));
            // A zero reply means the dialog supplied no brush; the value returned then matches no
            // real colour, so the comparison fails.
            return coloured ? dc->GetTextColor() : 0xFFFFFFFFu;
        };
        // Colour values hold blue in the high byte, then green, then red, so 0xFF0000 is pure
        // blue.
        EXPECT_EQ(editColour(20), 0xFF0000u);
        EXPECT_EQ(StaticTextColour(d.Window::GetHandle(), d.GetItem(19).GetHandle()), 0xFF0000u);
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(dialog.checked);
}

TEST_F(FormModifyDialogTest, TheMovesAndDeleteAreIconButtons)
{
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        for (int id : {21, 22, 23, 24, 25})
        {
            ASSERT_NE(d.GetItem(id).GetHandle(), nullptr) << id;
            EXPECT_EQ(static_cast<unsigned>(GetWindowLong(d.GetItem(id).GetHandle(), GWL_STYLE)) & BS_TYPEMASK,
                      BS_OWNERDRAW)
                << id;
        }
        // Counterpart to the loop above: the owner-drawn style must not spread to the buttons that
        // carry text.
        EXPECT_NE(static_cast<unsigned>(GetWindowLong(d.GetItem(10).GetHandle(), GWL_STYLE)) & BS_TYPEMASK,
                  BS_OWNERDRAW)
            << "the text button stays as it is";
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(dialog.checked);
    // Save and go on, then first, previous, next, last and delete.
    for (unsigned icon : {33121u, 33122u, 33123u, 33124u, 33125u, 33126u})
    {
        const auto picture = LoadIconBitmap(icon, 32, 32);
        ASSERT_NE(picture, nullptr) << icon;
        EXPECT_EQ(picture->Width(), 32) << icon;
    }
}

TEST_F(FormModifyDialogTest, DeletionNeedsTheExclusiveLockAndAsksFirst)
{
    GetProgramValues().dataLockMode = 1;
    DrivenModify shared(*sheet);
    // Lock mode 1 leaves the delete button, control 25, disabled.
    shared.check = [&](DrivenModify& d) { EXPECT_FALSE(d.Enabled(25)); };
    (void)Run(shared);
    GetProgramValues().dataLockMode = 2;
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        EXPECT_TRUE(d.Enabled(25));
        // Cancel is the default answer.
        d.Press(25);
        EXPECT_EQ(survey.GetRecordCount(), 20);
        const std::vector<MessageBoxRecord> boxes = GetMessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, formstest::Str(Literal("Supprimer cette observation ?")));
        EXPECT_EQ(MessageBoxDefault(boxes[0].type), IDCANCEL);
        // Deleting the last makes the one before current.
        QueueMessageBoxAnswer(IDOK);
        d.Press(25);
        EXPECT_EQ(survey.GetRecordCount(), 19);
        // With twenty observations, index 19 was current; once it is deleted the last index is 18.
        EXPECT_EQ(d.Record(), 18);
    };
    (void)Run(dialog);
}

TEST_F(FormModifyDialogTest, OneObservationDisablesTheMovesAndTabStaysOnTheLast)
{
    // Replaces the twenty set by the fixture, leaving a single observation that is both first and
    // last.
    survey.SetRecordCount(1);
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        for (const int id : {21, 22, 23, 24})
            EXPECT_FALSE(d.Enabled(id)) << id;
        d.FocusObject(objects[2], false, false);
        // Tab on the last question would normally go on to the next observation; there is none, so
        // focus and record stay put.
        d.OnSheetChar('\t');
        EXPECT_EQ(d.GetCurrentQuestion(), objects[2]);
        EXPECT_EQ(d.Record(), 0);
    };
    (void)Run(dialog);
}

TEST_F(FormModifyDialogTest, TabPastTheLastQuestionShowsTheNextObservation)
{
    DrivenModify dialog(*sheet);
    dialog.check = [&](DrivenModify& d) {
        // The form opens on the last observation, so it first goes to index 0 to have a next one.
        d.Press(21);
        d.FocusObject(objects[2], false, false);
        d.OnSheetChar('\t');
        EXPECT_EQ(d.Record(), 1);
        EXPECT_EQ(d.GetCurrentQuestion(), objects[0]);
    };
    (void)Run(dialog);
}

struct RoutingCase
{
    // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
    const char* how;
    // Both the setting applied to the sheet and the expected outcome: the form ends by itself
    // exactly when routing is on.
    bool routing;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    void (*act)(DrivenModify&);
};

// One case a test: each dialog reads the fixture's sheet back when it goes.
class FormRoutingTest : public FormModifyDialogTest, public ::testing::WithParamInterface<RoutingCase>
{
};

TEST_P(FormRoutingTest, RoutingToTheEndFinishesOnTabEnterAndTheNextPage)
{
    const RoutingCase& c = GetParam();
    JumpRecord toEnd;
    // The jump leaves from question 0, which is q1, and has neither a condition nor a target
    // question, so it leads to the end of the form.
    toEnd.Depart = 0;
    toEnd.Arrivee = -1;
    toEnd.Type = JumpWithoutCondition | JumpWithoutTarget;
    survey.GetHeader().jumps = {toEnd};
    sheet->pageCount = 2;
    sheet->enableRouting = c.routing;
    DrivenModify dialog(*sheet);
    // Any IDOK must then come from the form finishing by itself, not from the wrapper's default
    // ending.
    dialog.press = IDCANCEL;
    dialog.check = [&](DrivenModify& d) {
        d.FocusObject(objects[0], false, false);
        q1->SetClosedAnswer(d.Record(), 2, 0);
        c.act(d);
        EXPECT_EQ(d.Ended(), c.routing);
        if (!c.routing)
        {
            // With routing off the jump is ignored, and Tab goes to the next question, b.
            EXPECT_EQ(d.GetCurrentQuestion(), objects[1]);
        }
    };
    // Finished as the OK button does: the observation is kept and the dialog ends with OK.
    EXPECT_EQ(Run(dialog), c.routing ? IDOK : IDCANCEL);
    // The answer stays in both outcomes: a routed form saved it, and an unrouted one was closed by
    // the wrapper without the restoring cancel.
    EXPECT_EQ(q1->GetClosedAnswer(19, 0), 2);
}

INSTANTIATE_TEST_SUITE_P(Moves, FormRoutingTest,
                         ::testing::Values(RoutingCase{"Tab", true, [](DrivenModify& d) { d.OnSheetChar('\t'); }},
                                           RoutingCase{"Enter", true, [](DrivenModify& d) { d.OnSheetChar('\r'); }},
                                           RoutingCase{"NextPage", true, [](DrivenModify& d) { d.Press(7); }},
                                           RoutingCase{"TabWithoutRouting", false,
                                                       [](DrivenModify& d) { d.OnSheetChar('\t'); }}),
                         [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.how); });

TEST_F(FormModifyDialogTest, SavingIsAskedOnlyWithConfirmChanges)
{
    for (const bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm);
        sheet->confirmChanges = confirm;
        // Each pass compares the whole list of boxes, so those of the previous pass must not
        // remain.
        ClearMessageBoxLog();
        // The stored answer before the form opens, and the one "No" must bring back.
        q1->SetClosedAnswer(0, 1, 0);
        DrivenModify dialog(*sheet);
        dialog.check = [&](DrivenModify& d) {
            // The form opens on observation 19, so it moves to observation 0 before changing the
            // answer there.
            d.Press(21);
            q1->SetClosedAnswer(0, 3, 0);
            if (confirm)
                QueueMessageBoxAnswer(IDNO);
            // Leaving the changed observation for the next one is what triggers the save, with or
            // without the question.
            d.Press(23);
            EXPECT_EQ(d.Record(), 1);
        };
        (void)Run(dialog);
        const std::vector<std::string> asked = formstest::MessageBoxTexts();
        const std::vector<std::string> expected =
            confirm ? std::vector<std::string>{formstest::Str(Literal("Enregistrer les modifications ?"))}
                    : std::vector<std::string>{};
        EXPECT_EQ(asked, expected);
        // "No" puts the observation back; without the question it is saved.
        EXPECT_EQ(q1->GetClosedAnswer(0, 0), confirm ? 1 : 3);
    }
}

TEST_F(FormModifyDialogTest, RecordFormShowsItsObservationAndCancelRestoresIt)
{
    q1->SetClosedAnswer(4, 2, 0);
    DrivenRecord dialog(*sheet, 4);
    dialog.check = [&](DrivenRecord& d) {
        EXPECT_EQ(d.Record(), 4);
        EXPECT_EQ(formstest::Str(d.GetItemText(19)), formstest::Str(Literal("Observation n°5")));
        q1->SetClosedAnswer(4, 3, 0);
        // The change was written straight into the survey, with no key pressed, and is still
        // noticed.
        EXPECT_TRUE(d.IsRecordModified());
        d.OnCancel();
        EXPECT_FALSE(d.Ended()); // the band is shown: the dialog stays
        // Cancel put back 2, the answer held when the form opened, but did not close it, so the
        // same form can go on to save a new answer.
        EXPECT_EQ(q1->GetClosedAnswer(4, 0), 2);
        q1->SetClosedAnswer(4, 1, 0);
        d.Finish();
        EXPECT_TRUE(d.Ended());
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(q1->GetClosedAnswer(4, 0), 1);
}

} // namespace

#include "objects/ObjectFactory.h"
#include "objects/drawn/DrawnObjectKinds.h"

namespace {

// "Autre action" on a shape of the record form: PendantSaisie of the named library.
class FormOtherActionTest : public FormModifyDialogTest
{
protected:
    Object* AddActionShape(const char* parameters)
    {
        // The shape kind must be registered before MakeObject is asked for one.
        RegisterDrawnObjectKinds();
        std::unique_ptr<Object> made = MakeObject(KindShape, sheet.get());
        EXPECT_TRUE(made);
        // The raw pointer is taken before ownership passes to the sheet. It lets a test adjust the
        // shape afterwards, as the missing-library test does with param1.
        Object* shape = made.get();
        sheet->AttachObject(std::move(made));
        // The tests click at (450, 30), which lies inside this rectangle.
        shape->rect = {400, 10, 500, 60};
        shape->action = ActionEntryLibrary;
        shape->param1 = "TestHook.dll";
        shape->param2 = parameters;
        return shape;
    }
};

TEST_F(FormOtherActionTest, AppliesTheRecordAndRefocusesTheQuestion)
{
    AddActionShape("set:n=5");
    // A value different from the hook's 5, so the change made by the click can be seen.
    n->SetNumericValue(3, 1.0, -1);
    DrivenRecord dialog(*sheet, 3);
    dialog.check = [&](DrivenRecord& d) {
        // Focus is put on b, not on the first question, to show that it returns to where it was
        // and not to the start.
        d.FocusObject(objects[1], false, false);
        d.OnSheetClick({450, 30});
        EXPECT_EQ(count(HookLibrary::DuringEntry), 1);
        EXPECT_EQ(lastObservation(), 3);
        EXPECT_EQ(n->GetNumericValue(3, -1), 5.0);
        EXPECT_EQ(d.GetCurrentQuestion(), objects[1]);
        EXPECT_FALSE(d.Ended());
        d.Finish();
    };
    EXPECT_EQ(Run(dialog), IDOK);
}

TEST_F(FormOtherActionTest, MinusOneRestoresTheObservationAndCancels)
{
    // The hook writes 5 into n and also returns -1 from entry point 3, the one called during an
    // entry, so the refusal has something to undo.
    AddActionShape("ret3=-1;set:n=5");
    n->SetNumericValue(3, 1.0, -1);
    DrivenRecord dialog(*sheet, 3);
    dialog.check = [&](DrivenRecord& d) {
        b->SetClosedAnswer(3, 2, 0); // typed before the click
        d.OnSheetClick({450, 30});
        EXPECT_TRUE(d.Ended());
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_EQ(n->GetNumericValue(3, -1), 1.0);
    // Both changes are gone, the hook's and the one made before the click: the observation is
    // restored as it was when the form opened, not as it was just before the call.
    EXPECT_EQ(b->GetClosedAnswer(3, 0), 0);
}

TEST_F(FormOtherActionTest, AMissingLibraryIsIgnored)
{
    AddActionShape("set:n=5")->param1 = "Absent.dll";
    DrivenRecord dialog(*sheet, 3);
    dialog.check = [&](DrivenRecord& d) {
        d.OnSheetClick({450, 30});
        EXPECT_FALSE(d.Ended());
        // No error box either: the click has no effect and the form can still be finished
        // normally.
        EXPECT_TRUE(GetMessageBoxLog().empty());
        d.Finish();
    };
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(count(HookLibrary::DuringEntry), 0);
}

} // namespace

namespace {

// An observation left as the entry started it (its library filled in an
// answer of the form before it showed): OK, "Terminer" and its after-saving
// modes ask nothing and create no observation, whether changes are confirmed or not.
TEST_F(FormEntryDialogsTest, AnUntouchedObservationAsksNothingAndIsNotSaved)
{
    struct Case
    {
        bool confirm;
        bool viaOk;
        int afterSaving;
    };
    // Four combinations of confirming and closing with after-saving 0, then one that asks about
    // another questionnaire. Only that last one may show a box.
    const Case cases[] = {{true, true, 0}, {true, false, 0}, {false, true, 0}, {false, false, 0}, {true, false, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.confirm) + " " + std::to_string(c.viaOk) + " " + std::to_string(c.afterSaving));
        sheet->inputLibrary = "TestHook.dll";
        // The hook fills q1, so the observation is not empty. It must count as untouched because
        // nothing changed after the hook ran.
        sheet->inputLibraryOptions = "set:q1=2";
        sheet->confirmChanges = c.confirm;
        sheet->afterSaving = c.afterSaving;
        ClearMessageBoxLog();
        DrivenAppend dialog(*sheet);
        dialog.check = [&](DrivenAppend& d) {
            ASSERT_EQ(q1->GetClosedAnswer(d.Record(), 0), 2) << "filled in before it showed";
            // The after-saving mode's question ("another one?") is answered "No".
            if (c.afterSaving == 2)
                QueueMessageBoxAnswer(IDNO);
            if (c.viaOk)
                d.OnOK();
            else
                d.Finish();
            EXPECT_TRUE(d.Ended());
        };
        EXPECT_EQ(Run(dialog), IDOK);
        EXPECT_EQ(survey.GetRecordCount(), 3);
        const std::vector<std::string> asked = formstest::MessageBoxTexts();
        // Looks for the save question by part of its text, because the after-saving box is allowed
        // in the last case and an empty log cannot be required.
        const bool askedToSave = std::any_of(asked.begin(), asked.end(), [](const std::string& text) {
            return text.find("Enregistrer la saisie") != std::string::npos;
        });
        EXPECT_FALSE(askedToSave);
    }
}

} // namespace

namespace {

// Keys alone answer the closed questions: the page has the keyboard, Space
// ticks the category under the cursor (the first one on arriving), the
// arrows move it, a digit picks its category, Tab goes to the next question.
TEST_F(FormEntryDialogsTest, KeysAloneAnswerTheClosedQuestions)
{
    // Laid out, as a shown page is before a user types.
    sheet->MarkObjectsForLayout();
    (void)sheet->Recalculate(false);
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        const int o = d.Record();
        EXPECT_EQ(GetFocus(), d.GetSheetWindow().GetHandle()) << "the keys go to the page";
        ASSERT_EQ(d.GetCurrentQuestion(), objects[0]);
        d.OnSheetChar(' ');
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 1);
        d.OnSheetChar('\t');
        ASSERT_EQ(d.GetCurrentQuestion(), objects[1]);
        // The cursor starts on category 1: Down goes to 2, Right to 3, the second Down is refused
        // at the end, and Up returns to 2, which Space then ticks.
        EXPECT_TRUE(d.OnSheetKey(VK_DOWN));
        EXPECT_TRUE(d.OnSheetKey(VK_RIGHT));
        EXPECT_FALSE(d.OnSheetKey(VK_DOWN)) << "past the last category";
        EXPECT_TRUE(d.OnSheetKey(VK_UP));
        d.OnSheetChar(' ');
        EXPECT_EQ(b->GetClosedAnswer(o, 0), 2);
        // A letter is not a navigation key, so the form reports it as not handled.
        EXPECT_FALSE(d.OnSheetKey('A'));
        d.OnSheetChar('\t');
        ASSERT_EQ(d.GetCurrentQuestion(), objects[2]);
        // A digit needs no cursor movement first: 3 ticks the third category directly.
        d.OnSheetChar('3');
        EXPECT_EQ(survey.GetQuestion(2)->GetClosedAnswer(o, 0), 3);
    };
    EXPECT_EQ(Run(dialog), IDOK);
}

} // namespace

namespace {

// The centre of category i of a question object's boxes, in sheet points.
Point CheckCentre(InputObject& object, int i)
{
    // An object whose first control is not a set of boxes gives (-1, -1) instead of a null
    // dereference.
    auto* checks = dynamic_cast<InputChecks*>(object.GetControls().at(0));
    if (checks == nullptr)
        return {-1, -1};
    const Rect box = checks->GetCheck(i).rect;
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// The keyboard and the mouse agree: a click moves the keyboard's row, a key
// on the ticked category of a single-answer question leaves it ticked, Tab
// with nothing focused starts on the page shown, and a refused box leaves
// the next page change free.
TEST_F(FormEntryDialogsTest, KeysAndClicksNeverClearAnAnswerGiven)
{
    // Three categories, of which at most two may be ticked; the third click further down goes over
    // that limit.
    Question* hobbies = AddClosed(TypeMultiple, "m", 3, 2);
    objects.push_back(formstest::AddQuestionObject(*sheet, &survey, "m", 3));
    sheet->pageCount = 2;
    // The third question on the second page.
    const int down = sheet->GetFullPageRect(1).top - sheet->GetFullPageRect(0).top;
    objects[2]->rect.Offset(0, down);
    // The rectangle, its tracking copy and the page index are changed together, before the layout
    // is redone, so that they all place the object on page 2.
    objects[2]->trackRect = objects[2]->rect;
    objects[2]->pageIndex = 1;
    sheet->MarkObjectsForLayout();
    (void)sheet->Recalculate(false);
    DrivenAppend dialog(*sheet);
    dialog.check = [&](DrivenAppend& d) {
        const int o = d.Record();
        ClearMessageBoxLog();
        // The mouse ticks the second category; Space and its digit keep it.
        d.OnSheetClick(CheckCentre(*objects[0], 1));
        ASSERT_EQ(d.GetCurrentQuestion(), objects[0]);
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 2);
        d.OnSheetChar(' ');
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 2) << "Space on the clicked category";
        d.OnSheetChar('2');
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 2) << "the digit of the ticked category";
        d.OnSheetChar('3');
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 3) << "another digit moves the answer";
        // The digit 3 also moved the cursor to row 3, so Up leads to row 2 and Space ticks
        // category 2.
        EXPECT_TRUE(d.OnSheetKey(VK_UP));
        d.OnSheetChar(' ');
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 2) << "the row follows the digit, then the arrow";
        d.OnSheetChar('\b');
        EXPECT_TRUE(q1->IsMissing(o, false)) << "the blank empties it";
        // Leaves q1 at 1 as a known value, checked again after the page change and the Tab.
        d.OnSheetChar('1');

        // A third box of a question that takes two is refused once: the page
        // changes at the first press afterwards.
        d.OnSheetClick(CheckCentre(*objects[3], 0));
        d.OnSheetClick(CheckCentre(*objects[3], 1));
        d.OnSheetClick(CheckCentre(*objects[3], 2));
        EXPECT_EQ(formstest::MessageBoxTexts(), std::vector<std::string>{"Cocher 2 cases au maximum."});
        // The refused click left the first two ticks as they were.
        EXPECT_EQ(formstest::Str(hobbies->GetValueText(o, -1)), "c1 ; c2");
        d.NextPage();
        EXPECT_EQ(d.GetCurrentPage(), 1);
        // Still the single box from the refused tick: changing the page did not raise it again.
        EXPECT_EQ(formstest::MessageBoxTexts().size(), 1u);

        // Nothing focused on page 2: Tab goes to its question, not to page 1.
        d.GetSheet().DeselectAll();
        d.OnSheetChar('\t');
        EXPECT_EQ(d.GetCurrentPage(), 1);
        EXPECT_EQ(d.GetCurrentQuestion(), objects[2]);
        // The questions on the first page are unchanged: q1 keeps its 1, and b was never answered.
        EXPECT_EQ(q1->GetClosedAnswer(o, 0), 1);
        EXPECT_EQ(b->GetClosedAnswer(o, 0), 0);
    };
    EXPECT_EQ(Run(dialog), IDOK);
}

} // namespace
