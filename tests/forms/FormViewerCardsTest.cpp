#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/sheet/SheetDialog.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "forms/dialogs/FormWindowServices.h"
#include "forms/dialogs/sheet/SheetActionsDialog.h"
#include "forms/pages/FormPageServices.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/Images.h"
#include "platform/media/MediaDevice.h"
#include "shell/view/ViewObjectProperties.h"
#include "study/document/DocumentDialogs.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/objects/media/FakeMediaDevice.h"
#include "SuiteResources.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Counts the property sheets asked for, and asks to be shown again a number of times.
class CardsProperties : public ViewObjectProperties
{
public:
    bool Open(Sheet&, unsigned kind, const String&) override
    {
        kinds.push_back(kind);
        // True asks to be shown again. With again at 2 the answers are true, true, false, which
        // makes three calls; the count then goes below zero and further calls stay false.
        return again-- > 0;
    }
    std::vector<unsigned> kinds;
    int again = 0;
};

using CardsViewer = formstest::CheckedDialog<SheetDialog>;

// The profile menu and dialog write a condition and answer as told.
class CardsProfileMenu : public ConstraintProfileMenu
{
public:
    // Writes the condition only when it accepts, as a cancelled menu would leave the profile
    // alone. The call is counted in both cases.
    bool EditConstraint(Profile& constraint, Survey*, Study&, Sheet&, const platform::Point&) override
    {
        ++opened;
        if (accept)
            constraint.expression = String("q1 = 1");
        return accept;
    }
    int opened = 0;
    bool accept = true;
};

// Most of the interface does nothing or answers false. The profile dialogs and the database
// properties leave a trace, so a test can tell which of them the viewer chose.
class CardsDocumentDialogs : public DocumentDialogs
{
public:
    bool RunNewViewWizard(Study&, Sheet&, const NewViewWizardPages&) override { return false; }
    bool RunNewFormWizard(Study&, Sheet&) override { return false; }
    bool RunComputationWizard(Study&, QuorinBasicVariables&, int&) override { return false; }
    void RunRecordComputation(Study&, QuorinBasicVariables&) override {}
    // Counted and then refused: the viewer is expected to use the key question's dialog instead,
    // so this count must stay 0.
    bool EditProfile(Study&, Profile&) override
    {
        ++fullDialogs;
        return false;
    }
    bool EditKeyQuestionProfile(Study&, Profile& profile, const String& question) override
    {
        started.emplace_back(question.GetText());
        // Builds the condition from the question it was given, so \"KEY\" gives \"KEY = 3\" and
        // the result shows which question the dialog started on.
        profile.expression = question + String(" = 3");
        return true;
    }
    void ShowTip(const char*) override {}
    void ShowReports(Study&) override {}
    void ShowDownload(Study&) override {}
    void ShowProfiles(Study&) override {}
    // Adds 1 when page 1 is asked for and 0 otherwise, so calls for other pages go uncounted.
    void ShowDatabaseProperties(Study&, int page, bool) override { valueLists += page == 1; }
    void ShowDatabaseRelations(Study&) override {}
    void ShowReplaceAnswers(Study&) override {}
    void ShowSheets(Study&, bool) override {}
    void ShowSetupProperties(Study&, int) override {}
    std::vector<std::string> started;
    int fullDialogs = 0;
    int valueLists = 0;
};

// Cancels the next modal dialog from a timer of its loop, keeping its caption.
std::vector<std::string>& CardsCancelledCaptions()
{
    // Static because the timer callback is a plain function with no access to the fixture. It
    // outlives a test, hence the clear in SetUp.
    static std::vector<std::string> captions;
    return captions;
}

// Runs from the message loop of the modal dialog. While no window is active it returns with the
// timer still running and tries again at the next tick.
void CardsCancelActive(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND active = GetActiveWindow();
    if (active == nullptr)
        return;
    (void)KillTimer(nullptr, id);
    // The timer is stopped before this point because cancelling may let further messages through,
    // and a second tick would then cancel another window. The caption is read first too, since the
    // window may be gone after the cancel.
    Window dialog(active);
    CardsCancelledCaptions().push_back(formstest::Str(dialog.GetText()));
    (void)SendMessage(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog.GetItem(IDCANCEL).GetHandle()));
}

// Call it just before the step that opens the dialog. The timer has no window of its own, so its
// messages are dispatched by whichever loop is running, here the one of the dialog to be
// cancelled.
void CardsCancelNextDialog()
{
    (void)SetTimer(nullptr, 0, 1, CardsCancelActive);
}

// Provides a sheet set up as a one-page view, with two closed questions and a parent window for
// the viewer.
class FormViewerCardsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        // Before the sheet is made: it takes its default style objects from the registered kinds.
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        InputObjectTest::SetUp();
        resources::RegisterSuiteResources();
        parent = formstest::MakeFormWindow();
        AddClosed(TypeClosed, "q1", 3);
        AddClosed(TypeClosed, "q2", 2);
        sheet->kind = 0;
        sheet->pageCount = 1;
        ClearMessageBoxLog();
        // Turned off for the test and on again in TearDown, because the setting is shared with
        // other tests.
        SetMessageBoxEcho(false);
        CardsCancelledCaptions().clear();
    }
    void TearDown() override
    {
        SetMessageBoxEcho(true);
        InputObjectTest::TearDown();
    }
    // The sheet owns the card; the pointer returned serves for as long as the sheet keeps that
    // object. The rectangle is set after attaching, and the point (50, 50) used by the tests lies
    // within the one they pass.
    Object* AddCard(unsigned kind, const platform::Rect& rect)
    {
        std::unique_ptr<Object> made = MakeObject(kind, sheet.get());
        EXPECT_TRUE(made);
        Object* card = made.get();
        sheet->AttachObject(std::move(made));
        card->rect = rect;
        return card;
    }
    void Run(const std::function<void(CardsViewer&)>& check) { RunOn(*sheet, check); }
    // Shows the given sheet in a viewer with a fixed area and runs the check while it is up.
    // DoModal returns once the viewer has closed, so captured locals are still alive during the
    // check.
    void RunOn(Sheet& shown, const std::function<void(CardsViewer&)>& check)
    {
        CardsViewer viewer(shown, 32883);
        viewer.SetArea({0, 0, 1000, 700});
        // Guards against a viewer that never came up, where the expectations in the check would be
        // skipped without a failure.
        bool ran = false;
        viewer.check = [&](CardsViewer& v) {
            ran = true;
            check(v);
        };
        (void)viewer.DoModal(parent);
        EXPECT_TRUE(ran);
    }

    formstest::PlainResultsSetup resultsSetup;
    ScopedService<ResultsSetup> installedResults{&resultsSetup};
    formstest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> installedSettings{&resultSettings};
    HWND parent = nullptr;
};

TEST_F(FormViewerCardsTest, VariableCardMenuMakesTheCardTheContext)
{
    AddCard(KindVariableCard, {10, 10, 300, 200});
    Run([&](CardsViewer& v) {
        EXPECT_EQ(v.GetContextObject(), nullptr);
        // The count covers the whole run of the program, so the test compares it with its earlier
        // value instead of with 1.
        const int tracked = GetTrackedPopupCount();
        // The menu is tracked inside OnSheetContextMenu, so the choice has to be waiting before
        // the call.
        QueuePopupMenuChoice(35033);
        v.OnSheetContextMenu({50, 50});
        EXPECT_EQ(GetTrackedPopupCount(), tracked + 1);
        ASSERT_NE(v.GetContextObject(), nullptr);
        EXPECT_EQ(v.GetContextObject()->GetKind(), KindVariableCard);
    });
}

TEST_F(FormViewerCardsTest, CardCommandsWorkOnlyOnTheirKind)
{
    AddCard(KindVariableCard, {10, 10, 300, 200});
    Run([&](CardsViewer& v) {
        // Even a dismissed menu makes the card under the pointer the context object, and the card
        // commands below need that.
        QueuePopupMenuChoice(0); // dismissed: nothing
        v.OnSheetContextMenu({50, 50});
        ASSERT_NE(v.GetContextObject(), nullptr);
        EXPECT_EQ(v.GetContextObject()->GetKind(), KindVariableCard);
        // A group command on a variable card changes nothing.
        EXPECT_FALSE(v.RunCardCommand(35035));
        EXPECT_FALSE(v.RunCardCommand(35036));
        // This command does belong to a variable card and reports that it was handled. No message
        // box may have come from the two refused ones either.
        EXPECT_TRUE(v.RunCardCommand(35031));
        EXPECT_TRUE(GetMessageBoxLog().empty());
    });
}

TEST_F(FormViewerCardsTest, CardPropertiesOpenForTheFirstKindPresent)
{
    CardsProperties properties;
    ScopedService<ViewObjectProperties> installed{&properties};
    AddCard(KindGroupCard, {10, 10, 300, 200});
    // Two requests to show the properties again, plus the first opening, give the three entries
    // expected below.
    properties.again = 2;
    Run([&](CardsViewer& v) {
        v.ShowCardProperties();
        // Opened again twice as asked, on group cards only.
        EXPECT_EQ(properties.kinds, (std::vector<unsigned>{KindGroupCard, KindGroupCard, KindGroupCard}));
    });
}

TEST_F(FormViewerCardsTest, TheBandsButtonsShowTheirIconsAndTheHandHasAPicture)
{
    Run([&](CardsViewer& v) {
        // The button type sits in the low bits of the window style; the mask removes the other
        // style flags before the comparison.
        const auto type = [&](int id) {
            return static_cast<unsigned>(GetWindowLong(v.GetItem(id).GetHandle(), GWL_STYLE)) & BS_TYPEMASK;
        };
        for (int id : {1, 4, 5, 6, 7, 13, 14, 15, 16, 17})
            EXPECT_EQ(type(id), BS_OWNERDRAW) << id;
        EXPECT_NE(type(9), BS_OWNERDRAW) << "the text buttons stay as they are";
    });
    // Each icon must exist in the resources and load at the size asked for; a missing one gives
    // null, and the ASSERT stops before it is used.
    for (unsigned icon : {33061u, 33062u, 33063u, 33064u, 33065u, 33114u, 33115u, 33116u, 32967u, 32960u, 32989u})
    {
        const auto picture = LoadIconBitmap(icon, 32, 32);
        ASSERT_NE(picture, nullptr) << icon;
        EXPECT_EQ(picture->Width(), 32) << icon;
    }
    EXPECT_NE(LoadPngResource(FormHandCursor), nullptr);
}

TEST_F(FormViewerCardsTest, ProfileCommandsWorkOnlyOnTheirCard)
{
    AddCard(KindVariableCard, {10, 10, 300, 200});
    Run([&](CardsViewer& v) {
        QueuePopupMenuChoice(0);
        v.OnSheetContextMenu({50, 50});
        ASSERT_NE(v.GetContextObject(), nullptr);
        // A refused command must open no dialog, which is why the cancelling timer is started only
        // after this: with nothing to close, it would stay waiting and hit a later window.
        EXPECT_FALSE(v.RunCardCommand(35028)) << "the group card's profile on a variable card";
        EXPECT_TRUE(CardsCancelledCaptions().empty());
        CardsCancelNextDialog();
        EXPECT_TRUE(v.RunCardCommand(35043));
        EXPECT_EQ(CardsCancelledCaptions(), (std::vector<std::string>{formstest::Str(Literal("Variable et profil"))}));
    });
}

TEST_F(FormViewerCardsTest, TheEndOfAVideoInThePagePlaysItAgain)
{
    Run([&](CardsViewer& v) {
        std::vector<std::string> log;
        // Writes what it is told to do into the log, which is declared first because the device
        // refers to it.
        FakeMediaDevice device(log);
        ASSERT_TRUE(device.Open("film.avi", "AVIVideo"));
        // Only a successful end reported for the device's own id starts the video again, with a
        // seek and then a play in the view. Another code, or an id 1000 higher, must cause no
        // call.
        struct Case
        {
            WPARAM code;
            unsigned device;
            std::vector<std::string> heard;
        } cases[] = {
            {MediaNotifySuccessful, device.GetId(), {"seek", "play in view"}},
            {2, device.GetId(), {}},
            {MediaNotifySuccessful, device.GetId() + 1000, {}},
        };
        for (const Case& c : cases)
        {
            // Drops what opening the device or the previous case wrote, so each case is compared
            // with its own calls alone.
            log.clear();
            (void)SendMessage(v.GetSheetWindow().GetHandle(), MM_MCINOTIFY, c.code, static_cast<LPARAM>(c.device));
            EXPECT_EQ(log, c.heard);
        }
    });
}

TEST_F(FormViewerCardsTest, TheProfileButtonMakesTheChosenProfileTheSheetsOwn)
{
    Study study;
    Sheet shown(&study);
    shown.kind = 0;
    shown.pageCount = 1;
    CardsProfileMenu menu;
    ScopedService<ConstraintProfileMenu> menuService{&menu};
    CardsDocumentDialogs dialogs;
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    RunOn(shown, [&](CardsViewer& v) {
        menu.accept = false;
        EXPECT_FALSE(v.ChooseProfile(String(), {0, 0, 10, 10}));
        // The menu service was called and refused. The profile stays inactive because the viewer
        // turns it on only when a choice is accepted.
        EXPECT_EQ(shown.profile.active, 0) << "cancelled: the sheet keeps its profile";
        menu.accept = true;
        EXPECT_TRUE(v.ChooseProfile(String(), {0, 0, 10, 10}));
        // One call cancelled and one accepted.
        EXPECT_EQ(menu.opened, 2);
        EXPECT_EQ(std::string(shown.profile.expression.GetText()), "q1 = 1");
        EXPECT_NE(shown.profile.active, 0);
        // With a key question the forms' compact profile dialog starts on it.
        EXPECT_TRUE(v.ChooseProfile(String("KEY"), {}));
        EXPECT_EQ(dialogs.started, (std::vector<std::string>{"KEY"}));
        EXPECT_EQ(std::string(shown.profile.expression.GetText()), "KEY = 3");
        // Still 2: given a key question, ChooseProfile goes to the document dialogs and leaves the
        // menu out.
        EXPECT_EQ(menu.opened, 2);
        EXPECT_EQ(dialogs.fullDialogs, 0) << "not the study's full profile dialog";
    });
    // The viewer's changes do not outlive it.
    EXPECT_EQ(shown.profile.active, 0);
}

TEST_F(FormViewerCardsTest, ActionsSimulateOnTheFirstCardAndRevertToTheCopy)
{
    Study study;
    Sheet shown(&study);
    shown.kind = 0;
    shown.pageCount = 1;
    // The text box comes first although it is no result card, so simulating has to pass over it
    // and stop at the group card. All three share one rectangle, which leaves their order in the
    // sheet to decide.
    for (unsigned kind : {KindTextBox, KindGroupCard, KindVariableCard})
    {
        std::unique_ptr<Object> made = MakeObject(kind, &shown);
        made->rect = {10, 10, 300, 200};
        shown.AttachObject(std::move(made));
    }
    CardsProfileMenu menu;
    ScopedService<ConstraintProfileMenu> menuService{&menu};
    CardsDocumentDialogs dialogs;
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    RunOn(shown, [&](CardsViewer& v) {
        CardsCancelNextDialog();
        v.ApplyAction(SheetActionsDialog::SimulateAction);
        ASSERT_NE(v.GetContextObject(), nullptr);
        EXPECT_EQ(v.GetContextObject()->GetKind(), KindGroupCard) << "the first card in the sheet's order";
        EXPECT_EQ(CardsCancelledCaptions(), (std::vector<std::string>{formstest::Str(Literal("Variables et profil"))}));

        // Makes a change to abandon: the profile becomes active here, and the revert below has to
        // clear it.
        ASSERT_TRUE(v.ChooseProfile(String(), {}));
        EXPECT_NE(shown.profile.active, 0);
        v.ApplyAction(SheetActionsDialog::RevertAction);
        EXPECT_EQ(shown.profile.active, 0) << "the simulations abandoned";
        // Reverting replaces the objects by those of the copy, so a context object kept from
        // before would point to one that is gone.
        EXPECT_EQ(v.GetContextObject(), nullptr);
    });
}

TEST_F(FormViewerCardsTest, AClickOnACardOpensItsProfileDialog)
{
    Study study;
    Sheet shown(&study);
    shown.kind = 0;
    shown.pageCount = 1;
    std::unique_ptr<Object> made = MakeObject(KindVariableCard, &shown);
    // Taken before the sheet receives the object; the check uses it both for the card's current
    // rectangle and to recognise it as the context.
    Object* card = made.get();
    shown.AttachObject(std::move(made));
    card->rect = {10, 10, 300, 200};
    CardsDocumentDialogs dialogs;
    ScopedService<DocumentDialogs> dialogsService{&dialogs};
    RunOn(shown, [&](CardsViewer& v) {
        // Laid out again when the viewer took the sheet over: its middle is clicked.
        const Point inside{(card->rect.left + card->rect.right) / 2, (card->rect.top + card->rect.bottom) / 2};
        CardsCancelNextDialog();
        v.OnSheetClick(inside);
        // The card stays the context object although its dialog was cancelled, so the command that
        // follows knows which card it is for.
        EXPECT_EQ(v.GetContextObject(), card);
        EXPECT_EQ(CardsCancelledCaptions(), (std::vector<std::string>{formstest::Str(Literal("Variable et profil"))}));
        EXPECT_TRUE(v.RunCardCommand(35020));
        // The command reached the database properties on page 1, the only page this count takes
        // in.
        EXPECT_EQ(dialogs.valueLists, 1);
    });
}

// Uses a real database with a single question, and a group card that has been given no variables
// by the test. Asking for the cube must then end in a message to the user.
TEST_F(FormViewerCardsTest, AGroupThatIsNoCubeSaysSo)
{
    Study study;
    formstest::MakeStudyDatabase(study);
    study.database->SetRecordCount(2);
    (void)studytest::AddQuestion(*study.database, TypeClosed, "q1", "a;b");
    Sheet shown(&study);
    shown.kind = 0;
    shown.pageCount = 1;
    std::unique_ptr<Object> made = MakeObject(KindGroupCard, &shown);
    Object* group = made.get();
    shown.AttachObject(std::move(made));
    group->rect = {10, 10, 300, 200};
    RunOn(shown, [&](CardsViewer& v) {
        // Taken from the card's present rectangle inside the check, because the viewer lays the
        // sheet out again when it opens and the numbers set above may have changed.
        const Point inside{(group->rect.left + group->rect.right) / 2, (group->rect.top + group->rect.bottom) / 2};
        // The same command returns false on a variable card; on a group card it is carried out,
        // and the box below is its answer.
        QueuePopupMenuChoice(35035);
        v.OnSheetContextMenu(inside);
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, formstest::Str(Literal("Ce groupe ne forme pas un cube.")));
        EXPECT_NE(GetMessageBoxLog()[0].type & MB_ICONINFORMATION, 0u);
    });
}

} // namespace
