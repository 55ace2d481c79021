/*
 * Drives the coding panel through its window messages and checks both what it shows and what it
 * writes into the answer records. The fixture builds a small survey with three blank observations
 * on a headless display, and each test sets the shared coding state and hooks before opening the
 * panel. A modal run blocks its caller, so the clicks are queued beforehand as display steps: one
 * for the preparation dialog, the next for the panel. A modeless panel returns at once and is
 * driven directly, with a plain window as its workshop. Stored fields are then read back from the
 * document.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <functional>

using namespace quorin;
using platform::HWND;

namespace
{

// These indexes follow the order of the AddQuestion calls in SetUp; a question inserted there
// before another one shifts them.
constexpr int SingleCategories = 0; // C: one answer among 12
constexpr int MultipleCategories = 1; // M: 3 answers among 5
constexpr int FloatNumber = 2; // N: stored as a float

// An absent control counts as hidden, so a false result does not prove that the control exists.
bool PanelVisible(HWND dialog, int id)
{
    HWND item = platform::GetDlgItem(dialog, id);
    return item != nullptr && platform::IsWindowVisible(item);
}

std::string PanelText(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 512);
    return text;
}

// Packs the control id in the low word and the notification code in the high word, as WM_COMMAND
// expects: id 7 with code 1 gives 0x10007. The default code 0 is that of a button click.
void PanelCommand(HWND dialog, int id, unsigned code = 0)
{
    (void)platform::SendMessage(dialog, platform::WM_COMMAND,
                                static_cast<platform::WPARAM>(static_cast<unsigned>(id) | (code << 16)), 0);
}

void PanelClick(HWND dialog, int id) { (void)platform::SendDlgItemMessage(dialog, id, platform::BM_CLICK, 0, 0); }

// Clears every line first, so the final selection is exactly the given one whatever was selected
// before. Selecting from code does not notify the parent of a list box, hence the LBN_SELCHANGE
// sent by hand at the end.
void PanelSelect(HWND dialog, int list, const std::vector<int>& lines)
{
    for (int i = 0; i < GetListCount(dialog, list); i++)
        (void)SelectListItems(dialog, list, i, false);
    for (int line : lines)
        (void)SelectListItems(dialog, list, line, true);
    PanelCommand(dialog, list, platform::LBN_SELCHANGE);
}

} // namespace

// Gives each test a survey of three questions and three observations, and resets the coding state
// and hooks that live outside the fixture. Whatever a test needs in them must be set after SetUp
// and before the panel opens.
class CodingPanelWindowTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        RegisterQuorinBundle();
        // State, hooks and current answer are shared by the whole program; without this reset a
        // target or a scope left by one test would change the next.
        TheCodingState() = CodingState();
        CodingPanelServices() = CodingPanelHooks{};
        ClearCurrentAnswer();
        AddQuestion({.type = 1, .name = "C", .categories = "a;b;c;d;e;f;g;h;i;j;k;l", .categoryCount = 12});
        AddQuestion({.type = 2, .maxAnswers = 3, .name = "M", .categories = "a;b;c;d;e", .categoryCount = 5});
        AddQuestion({.type = 4, .numberKind = 3, .name = "N"});
        AddMoreQuestions();
        OpenSurvey();
        doc.surveyOpen = true;
        // The records hold only zero bytes, so each field reads 0, meaning no answer, until a test
        // codes it. This is what lets the tests prove that the other observations were left alone.
        for (int i = 0; i < 3; i++)
            AppendObservation(std::vector<unsigned char>(static_cast<std::size_t>(doc.recordSize - 16), 0));
        PrepareObservations(doc);
    }
    // Called from SetUp between the common questions and OpenSurvey, so a derived fixture can
    // append questions that are part of the opened survey. They take the indexes from 3 on. Being
    // called from SetUp and not from a constructor, the override is the one that runs.
    virtual void AddMoreQuestions() {}
    void TearDown() override
    {
        // The panel is closed before its parent window is destroyed, because closing may still
        // write the edited value and call the hooks. The hooks are emptied afterwards, as their
        // lambdas can capture locals of the finished test.
        CloseCodingPanel();
        if (workshop != nullptr)
            platform::DestroyWindow(workshop);
        CodingPanelServices() = CodingPanelHooks{};
        EntryFixture::TearDown();
    }
    // The cast holds because SetUp installs a HeadlessDisplay before any test body runs.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    void OnDialog(std::function<void(HWND)> act)
    {
        // The active window is looked up when the step runs, not when it is queued, so the step
        // receives the dialog open at that moment. Steps must be queued in the order in which the
        // dialogs will appear.
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    // The preparation continues in the target.
    void ContinueInTarget()
    {
        // Posted rather than sent, so the step returns before the dialog handles the button and
        // closes.
        OnDialog([](HWND prep) { (void)platform::PostMessage(prep, platform::WM_COMMAND, platform::IDOK, 0); });
    }
    // Reads observation i into the document's current record and returns a pointer inside it. The
    // next call replaces that record, so the bytes must be used or copied first.
    const unsigned char* Field(int q, int i)
    {
        ReadObservation(doc, i);
        return doc.currentRecord.data() + doc.Question(q).fieldOffset;
    }
    // A category field has one byte per allowed answer, holding the category number counted from
    // 1, with 0 in the unused places. For M, categories 1 and 3 read as {1, 3, 0}.
    std::vector<int> Categories(int q, int i)
    {
        const unsigned char* field = Field(q, i);
        return std::vector<int>(field, field + doc.Question(q).MaxReponses);
    }
    // A bare popup stands in as parent of the modeless panel. It is recorded in the hooks as well
    // as in the fixture, which destroys it in TearDown.
    HWND MakeWorkshop()
    {
        workshop = platform::CreateWindowEx(0, "Static", "", platform::WS_POPUP | platform::WS_VISIBLE, 0, 0, 900, 700,
                                            nullptr, nullptr, nullptr, nullptr);
        CodingPanelServices().workshop = workshop;
        return workshop;
    }
    HWND workshop = nullptr;
};

TEST_F(CodingPanelWindowTest, TheModalPanelCodesTheCurrentObservationWithItsButtons)
{
    TheCodingState().target = SingleCategories;
    // Observations are counted from 0 here but from 1 on screen, hence "n° 2" in the expected
    // caption.
    TheCodingState().currentObservation = 1;
    // Filled while the panel is open and checked after RunCodingDialog returns, when its controls
    // are gone. codeEnabledBefore starts as true, the opposite of what is expected, so that a step
    // that never ran cannot pass for a good result.
    struct Seen
    {
        bool choiceShown = false;
        bool listShown = false;
        int listLines = 0;
        std::string title;
        std::string caption;
        bool codeEnabledBefore = true;
        int buttons = 0;
        bool listHiddenWithButtons = false;
        std::string modelClass;
        std::string buttonClass;
        bool secondClickLeavesNone = false;
        bool codeEnabledAfter = false;
    } seen;
    ContinueInTarget();
    OnDialog([&seen](HWND panel) {
        seen.choiceShown = PanelVisible(panel, 31) && PanelVisible(panel, 32);
        seen.listShown = PanelVisible(panel, 6) && !PanelVisible(panel, 100);
        seen.listLines = GetListCount(panel, 6);
        seen.title = PanelText(panel, 20);
        char caption[128] = {};
        platform::GetWindowText(panel, caption, sizeof caption);
        seen.caption = caption;
        seen.codeEnabledBefore = IsDlgItemEnabled(panel, platform::IDOK) == 1;
        (void)CheckDlgItem(panel, 32, 0);
        (void)CheckDlgItem(panel, 31, 1);
        // The two calls above only change the check marks; this command is what makes the panel
        // switch from the list to the buttons.
        PanelCommand(panel, 31);
        // Category buttons have consecutive ids from 101, so the count stops at the first id
        // without a control: 101 to 112 gives 12.
        for (int id = 101; platform::GetDlgItem(panel, id) != nullptr; id++)
            seen.buttons++;
        seen.listHiddenWithButtons = !PanelVisible(panel, 6) && PanelVisible(panel, 100) && PanelVisible(panel, 112);
        char name[64] = {};
        platform::GetClassName(platform::GetDlgItem(panel, 2003), name, sizeof name);
        seen.modelClass = name;
        platform::GetClassName(platform::GetDlgItem(panel, 104), name, sizeof name);
        seen.buttonClass = name;
        // Although C takes a single answer, a second click on the checked button must clear it and
        // leave no answer at all. Button 102 is then clicked to give the value to store, category
        // 2.
        PanelClick(panel, 104);
        const bool first = IsDlgItemChecked(panel, 104) == 1;
        PanelClick(panel, 104);
        seen.secondClickLeavesNone = first && IsDlgItemChecked(panel, 104) == 0;
        PanelClick(panel, 102);
        seen.codeEnabledAfter = IsDlgItemEnabled(panel, platform::IDOK) == 1;
        PanelClick(panel, platform::IDOK);
    });
    EXPECT_EQ(RunCodingDialog(doc, 1), 1);
    EXPECT_TRUE(LastDialogOk());
    EXPECT_TRUE(seen.choiceShown) << "12 categories offer buttons or a list";
    EXPECT_TRUE(seen.listShown) << "a list at first";
    EXPECT_EQ(seen.listLines, 12);
    EXPECT_EQ(seen.title, FrenchText("Codage de 'C'"));
    EXPECT_EQ(seen.caption, FrenchText("Décrire l'observation n° 2"));
    EXPECT_FALSE(seen.codeEnabledBefore) << "nothing changed yet";
    EXPECT_EQ(seen.buttons, 12);
    EXPECT_TRUE(seen.listHiddenWithButtons);
    EXPECT_EQ(seen.buttonClass, seen.modelClass) << "made after the hidden model";
    EXPECT_TRUE(seen.secondClickLeavesNone);
    EXPECT_TRUE(seen.codeEnabledAfter);
    EXPECT_EQ(Field(SingleCategories, 1)[0], 2);
    EXPECT_EQ(Field(SingleCategories, 0)[0], 0) << "scope 1: the current observation only";
    EXPECT_EQ(Field(SingleCategories, 2)[0], 0);
    EXPECT_FALSE(TheCodingState().panelOpen);
    EXPECT_EQ(CodingPanelWindow(), nullptr);
}

TEST_F(CodingPanelWindowTest, ARefusedValueShowsItsErrorAndIsNotWritten)
{
    TheCodingState().target = MultipleCategories;
    TheCodingState().scope = 2;
    struct Seen
    {
        bool listShown = false;
        std::string error;
        std::string count;
        bool stayedOpen = false;
        bool revertCleared = false;
    } seen;
    // The bytes of the answers file are kept so that the refusal can be checked on disk, not just
    // on screen.
    std::string before;
    ContinueInTarget();
    OnDialog([&](HWND panel) {
        seen.listShown = PanelVisible(panel, 7) && PanelVisible(panel, 17) && !PanelVisible(panel, 31);
        before = ReadFile(doc.answersFileName);
        PanelSelect(panel, 7, {0, 1, 2, 3});
        seen.error = PanelVisible(panel, 12) ? PanelText(panel, 12) : "";
        seen.count = PanelText(panel, 17);
        PanelClick(panel, platform::IDOK);
        seen.stayedOpen = platform::IsWindow(panel) && PanelVisible(panel, 12) && ReadFile(doc.answersFileName) == before;
        PanelClick(panel, 16);
        seen.revertCleared = GetListSelectedCount(panel, 7) == 0 && IsDlgItemEnabled(panel, platform::IDOK) == 0;
        PanelSelect(panel, 7, {0, 2});
        PanelClick(panel, platform::IDOK);
    });
    EXPECT_EQ(RunCodingDialog(doc, 2), 1);
    EXPECT_TRUE(seen.listShown) << "5 categories: no choice of display";
    EXPECT_EQ(seen.error, FrenchText("Il y a trop de modalités cochées !"));
    EXPECT_EQ(seen.count, FrenchText("4 modalités cochées"));
    EXPECT_TRUE(seen.stayedOpen) << "the refused value is not written";
    EXPECT_TRUE(seen.revertCleared);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Categories(MultipleCategories, i), (std::vector<int>{1, 3, 0})) << "scope 2: every selected one";
}

TEST_F(CodingPanelWindowTest, ACancelledPreparationOpensNoPanel)
{
    OnDialog([](HWND prep) { (void)platform::PostMessage(prep, platform::WM_COMMAND, platform::IDCANCEL, 0); });
    EXPECT_EQ(RunCodingDialog(doc, 1), 0);
    EXPECT_EQ(CodingPanelWindow(), nullptr);
    // No step is left, which shows that the preparation did open and consumed the cancel.
    EXPECT_EQ(Display().PendingSteps(), 0u);
}

TEST_F(CodingPanelWindowTest, TheModelessPanelWritesItsEditedValueWhenClosed)
{
    MakeWorkshop();
    // Counts the calls to the layout hook; both the opening and the closing of the panel must ask
    // the workshop to lay itself out.
    int layouts = 0;
    CodingPanelServices().layOutWorkshop = [&layouts] { layouts++; };
    TheCodingState().target = FloatNumber;
    TheCodingState().currentObservation = 2;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr) << "a valid target needs no preparation";
    // A second opening must return the existing window, since the coding state describes a single
    // panel.
    EXPECT_EQ(OpenCodingPanel(doc, workshop, nullptr), panel) << "one panel at most";
    EXPECT_TRUE(TheCodingState().panelModeless);
    EXPECT_TRUE(PanelVisible(panel, 8));
    EXPECT_EQ(GetComboCount(panel, 25), 2) << "the target's entry, then another coding";
    EXPECT_TRUE(PanelVisible(panel, 14));
    EXPECT_FALSE(PanelVisible(panel, 25));
    EXPECT_FALSE(PanelVisible(panel, 21)) << "no word selection in the workshop";
    std::string entry;
    GetComboItemText(panel, 25, 0, &entry);
    EXPECT_EQ(entry, FormatCodingEntry(doc, FloatNumber));
    // The visible text fills 100 characters and the last four are a tab, N, a tab and 2, so the
    // data after the text stays at a fixed distance from the end.
    EXPECT_EQ(entry.size(), 100u + 1 + 1 + 1 + 1);
    EXPECT_EQ(entry.substr(entry.size() - 4), "\tN\t2");

    (void)CheckDlgItem(panel, 19, 1);
    PanelCommand(panel, 19);
    EXPECT_TRUE(TheCodingState().onlyNonResponses);
    // The value is typed with a decimal comma and must be stored as 12.5. The EN_CHANGE that
    // follows is what marks the value as changed, and so what makes the closing write it.
    SetDlgItemString(panel, 8, "12,5");
    PanelCommand(panel, 8, platform::EN_CHANGE);
    EXPECT_TRUE(TheCodingState().changed);
    EXPECT_EQ(IsDlgItemEnabled(panel, 16), 1);
    CloseCodingPanel();
    EXPECT_EQ(CodingPanelWindow(), nullptr);
    EXPECT_FALSE(platform::IsWindow(panel));
    // The filter on non-responses belongs to the open panel, so closing it must switch the filter
    // off again.
    EXPECT_FALSE(TheCodingState().onlyNonResponses);
    EXPECT_EQ(layouts, 2) << "at opening and at closing";
    EXPECT_FLOAT_EQ(answer_layout::LoadFloat(Field(FloatNumber, 2)), 12.5f);
    EXPECT_EQ(answer_layout::LoadFloat(Field(FloatNumber, 1)), 0.0f);
}

TEST_F(CodingPanelWindowTest, CodeAllReachesTheCharacterisedObservationsOnYes)
{
    MakeWorkshop();
    CodingPanelHooks& hooks = CodingPanelServices();
    // Button 21 codes all the observations holding the selected words, so it appears only when the
    // workshop reports a word selection. In the modeless test above, where this hook is not set,
    // the same button stays hidden.
    hooks.hasWordSelection = [] { return true; };
    hooks.leftPaneWidth = [] { return 200; };
    // Plays the workshop's part: it marks observations 0 and 2 and supplies the description that
    // the confirmation message must quote.
    hooks.markCharacterised = [this](std::string& description) {
        description = "'x' : 2 (66%)";
        doc.entryMarks = {1, 0, 1};
    };
    TheCodingState().target = MultipleCategories;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PanelVisible(panel, 21));
    EXPECT_TRUE(PanelVisible(panel, 22)) << "a multiple variable: replace or complete";
    PanelSelect(panel, 7, {1});
    (void)SetComboSelection(panel, 22, 0);
    // The answer is queued before the click, because the confirmation box opens and closes inside
    // that click.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    PanelClick(panel, 21);
    EXPECT_EQ(Categories(MultipleCategories, 0), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Categories(MultipleCategories, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Categories(MultipleCategories, 2), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(doc.entryMarks, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(TheCodingState().scope, 1);
    EXPECT_NE(MessageBuffer().find("'x' : 2 (66%)\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(platform::IsWindow(panel)) << "the modeless panel stays";
}

TEST_F(CodingPanelWindowTest, CodeAllWithARefusedValueMarksNoObservation)
{
    MakeWorkshop();
    CodingPanelHooks& hooks = CodingPanelServices();
    hooks.hasWordSelection = [] { return true; };
    hooks.leftPaneWidth = [] { return 200; };
    int marked = 0;
    hooks.markCharacterised = [this, &marked](std::string& description) {
        marked++;
        description = "'x' : 2 (66%)";
        doc.entryMarks = {1, 0, 1};
    };
    TheCodingState().target = MultipleCategories;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr);
    // Known zeros, so that a call to the hook would show in the marks as well as in the counter.
    doc.entryMarks = {0, 0, 0};
    PanelSelect(panel, 7, {0, 1, 2, 3}); // four answers where three are allowed
    PanelClick(panel, 21);
    EXPECT_EQ(marked, 0) << "the value is checked before any observation is marked";
    EXPECT_EQ(doc.entryMarks, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_TRUE(PanelVisible(panel, 12)) << "the refusal is shown";
    EXPECT_EQ(Categories(MultipleCategories, 0), (std::vector<int>{0, 0, 0}));
}

TEST_F(CodingPanelWindowTest, AnotherCodingGoesToTheTopOfTheCodingsAndAnEntryChoosesItsVariable)
{
    MakeWorkshop();
    TheCodingState().target = FloatNumber;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr);
    // "Autre codage...": the preparation continues in C (line 0 of its combo).
    OnDialog([](HWND prep) {
        (void)platform::SendDlgItemMessage(prep, 11, platform::CB_SETCURSEL, 0, 0);
        (void)platform::PostMessage(prep, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The click runs the preparation dialog to its end, so the queued step has already chosen C
    // when the next line executes.
    PanelClick(panel, 14);
    EXPECT_EQ(TheCodingState().target, SingleCategories);
    ASSERT_EQ(GetComboCount(panel, 25), 3);
    std::string top;
    GetComboItemText(panel, 25, 0, &top);
    EXPECT_EQ(top, FormatCodingEntry(doc, SingleCategories));
    EXPECT_TRUE(PanelVisible(panel, 25)) << "three entries: the combo instead of the button";
    EXPECT_FALSE(PanelVisible(panel, 14));
    EXPECT_TRUE(PanelVisible(panel, 6));
    // The entry of N chooses N again; the last one would prepare another coding.
    (void)SetComboSelection(panel, 25, 1);
    PanelCommand(panel, 25, platform::CBN_SELCHANGE);
    EXPECT_EQ(TheCodingState().target, FloatNumber);
    EXPECT_TRUE(PanelVisible(panel, 8));
    EXPECT_EQ(Display().PendingSteps(), 0u);
}

TEST_F(CodingPanelWindowTest, ANewCodingVariableOpensTheCategoryEditorAtOnce)
{
    WriteFile(Path("s.que"), ""); // the new variable saves the questionnaire over it
    std::vector<int> edited;
    // The hook records each index it is given and returns false. The panel must still open after
    // that, with its category button available.
    CodingPanelServices().editCategories = [&edited](int q) {
        edited.push_back(q);
        return false;
    };
    bool editorOffered = false;
    // No target is set here, unlike in the other modal tests, so accepting the preparation as it
    // stands creates a new variable.
    OnDialog([](HWND prep) { (void)platform::PostMessage(prep, platform::WM_COMMAND, platform::IDOK, 0); });
    OnDialog([&editorOffered](HWND panel) {
        editorOffered = PanelVisible(panel, 13) && IsDlgItemEnabled(panel, 13) == 1;
        PanelClick(panel, platform::IDCANCEL);
    });
    EXPECT_EQ(RunCodingDialog(doc, 1), 2) << "\"Fermer\"";
    EXPECT_FALSE(LastDialogOk());
    ASSERT_EQ(doc.QuestionCount(), 4);
    // The survey had questions 0 to 2, so the new one is 3. A vector with one element also proves
    // that the editor was opened once and not twice.
    EXPECT_EQ(edited, std::vector<int>{3}) << "the new closed coding's categories";
    EXPECT_FALSE(TheCodingState().newVariable);
    EXPECT_TRUE(editorOffered);
}

TEST_F(CodingPanelWindowTest, TheModelessPanelFitsBetweenTheWorkshopsControls)
{
    MakeWorkshop();
    // The workshop needs its own controls 13 and 14 for the fitting: 13 lies at the bottom left
    // with its top at 600, and 14 at the top right. The expected bottom edge of the panel is
    // measured from control 13.
    for (int id : {13, 14})
        (void)platform::CreateWindowEx(0, "Static", "", platform::WS_CHILD | platform::WS_VISIBLE, id == 13 ? 0 : 600,
                                       id == 13 ? 600 : 10, 300, 40, workshop,
                                       reinterpret_cast<platform::HMENU>(static_cast<std::uintptr_t>(id)), nullptr,
                                       nullptr);
    CodingPanelServices().leftPaneWidth = [] { return 200; };
    CodingPanelServices().keptPanelHeight = [] { return 220; };
    TheCodingState().target = SingleCategories;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr);
    // List and client sizes are taken before the fitting, because the test compares growth and not
    // absolute widths.
    platform::Rect listBefore;
    GetDlgItemRect(panel, 6, &listBefore);
    platform::Rect before;
    platform::GetClientRect(panel, &before);
    FitCodingPanel();
    platform::Rect placed;
    platform::GetWindowRect(panel, &placed);
    // Converts the rectangle from screen to workshop coordinates. It is passed as two points, its
    // top left and bottom right corners.
    platform::MapWindowPoints(nullptr, workshop, reinterpret_cast<platform::Point*>(&placed), 2);
    // With a left pane of 200 and a kept height of 220, the panel spans 204 to 900 across and 383
    // to 596 down, which leaves a gap of 4 beside the pane and above control 13.
    EXPECT_EQ(placed.left, 204);
    EXPECT_EQ(placed.top, 600 - 220 + 3);
    EXPECT_EQ(placed.bottom, 600 - 4);
    EXPECT_EQ(placed.right, 900);
    platform::Rect after;
    platform::GetClientRect(panel, &after);
    platform::Rect listAfter;
    GetDlgItemRect(panel, 6, &listAfter);
    EXPECT_EQ(listAfter.Width() - listBefore.Width(), after.Width() - before.Width()) << "the list grows with the panel";
    EXPECT_EQ(listAfter.left, listBefore.left);
}

TEST_F(CodingPanelWindowTest, ItsListsAndBoxesTakeTheListFontAndItsButtonsTheButtonFont)
{
    // The shared fonts must exist before the panel opens, since its controls receive them at that
    // time.
    CreateInterfaceFonts();
    CreateDocumentFonts();
    const platform::HFONT list = GetSharedFont(SharedFont::Questionnaire);
    ASSERT_NE(list, nullptr);
    MakeWorkshop();
    TheCodingState().target = SingleCategories;
    // Opens the panel directly with buttons, so that 101 and 112 exist when their fonts are
    // compared with those of the hidden models.
    TheCodingState().displayAsButtons = true;
    HWND panel = OpenCodingPanel(doc, workshop, nullptr);
    ASSERT_NE(panel, nullptr);
    for (int id : {4, 6, 7, 8, 9, 11})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetDlgItemFont(panel, id), list);
    }
    const platform::HFONT buttons = GetDlgItemFont(panel, 2001);
    EXPECT_NE(buttons, nullptr);
    EXPECT_NE(buttons, list) << "made from the program's font settings, not shared";
    for (int id : {2002, 2003, 101, 112})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetDlgItemFont(panel, id), buttons);
    }
    // The panel goes first, so that no control still uses a shared font when it is deleted.
    CloseCodingPanel();
    DeleteSharedGdi();
}

namespace
{

constexpr int CodeQuestion = 3; // K: a code of 6 characters

// Adds a code question after the common ones and opens the panel on it with a chosen codes file.
// The file name is set on the question before opening, because the panel fills its lists as it
// opens.
class CodingPanelCodeListTest : public CodingPanelWindowTest
{
protected:
    void AddMoreQuestions() override { AddQuestion({.type = 7, .codeLength = 6, .name = "K"}); }
    HWND OpenOnCodes(const std::string& codesFile)
    {
        doc.Question(CodeQuestion).FichierCodes.Set(codesFile.c_str());
        MakeWorkshop();
        TheCodingState().target = CodeQuestion;
        TheCodingState().currentObservation = 1;
        return OpenCodingPanel(doc, workshop, nullptr);
    }
    static std::vector<std::string> Lines(HWND panel, int list)
    {
        std::vector<std::string> lines(static_cast<std::size_t>(GetListCount(panel, list)));
        for (std::size_t i = 0; i < lines.size(); i++)
            GetListItemText(panel, list, static_cast<int>(i), &lines[i]);
        return lines;
    }
    // The field is 6 bytes wide and has no terminator when the code fills it. The bounded copy
    // takes the 6 bytes, then c_str() cuts at the first zero, so "92" followed by zeros comes back
    // as "92".
    std::string StoredCode(int i)
    {
        const unsigned char* field = Field(CodeQuestion, i);
        return std::string(reinterpret_cast<const char*>(field), 6).c_str();
    }
};

} // namespace

TEST_F(CodingPanelCodeListTest, TheCodesFileFillsTheListsAndALevelFiltersTheShownList)
{
    WriteFile(Path("regions.dic"), "CODE=Ville=R\xE9gion\r\n75=Paris=IDF\r\n13=Marseille=PACA\r\n92=Nanterre=IDF\r\n");
    HWND panel = OpenOnCodes(Path("regions.dic"));
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> all = {"75\tParis\tIDF", "13\tMarseille\tPACA", "92\tNanterre\tIDF"};
    EXPECT_TRUE(PanelVisible(panel, 4));
    EXPECT_TRUE(PanelVisible(panel, 15)) << "\"Associer une liste...\" for a code variable";
    EXPECT_TRUE(PanelVisible(panel, 9));
    EXPECT_TRUE(PanelVisible(panel, 11));
    EXPECT_FALSE(PanelVisible(panel, 10)) << "the whole list stays hidden";
    EXPECT_FALSE(PanelVisible(panel, 12)) << "no error";
    EXPECT_EQ(Lines(panel, 10), all);
    EXPECT_EQ(Lines(panel, 9), all);
    // Three entries: "<Tous>", then the levels IDF and PACA in the order in which the file first
    // gives them.
    ASSERT_EQ(GetComboCount(panel, 11), 3);
    std::string level;
    GetComboItemText(panel, 11, 0, &level);
    EXPECT_EQ(level, "<Tous>");
    EXPECT_EQ(GetComboSelection(panel, 11), 0);

    (void)SetComboSelection(panel, 11, 2);
    // Changing the combo from code sends no notification, so the command is sent by hand. Entry 2
    // is PACA, which leaves the Marseille line alone in the shown list.
    PanelCommand(panel, 11, platform::CBN_SELCHANGE);
    EXPECT_EQ(Lines(panel, 9), (std::vector<std::string>{"13\tMarseille\tPACA"}));
    (void)SetComboSelection(panel, 11, 1);
    PanelCommand(panel, 11, platform::CBN_SELCHANGE);
    EXPECT_EQ(Lines(panel, 9), (std::vector<std::string>{"75\tParis\tIDF", "92\tNanterre\tIDF"}));
    // List 10 is the source for each filtering. If it shrank with the shown list, going from PACA
    // to IDF would find nothing.
    EXPECT_EQ(Lines(panel, 10), all) << "the whole list is kept for the next level";
    (void)SetComboSelection(panel, 11, 0);
    PanelCommand(panel, 11, platform::CBN_SELCHANGE);
    EXPECT_EQ(Lines(panel, 9), all);

    // A double click takes the line's code; "Coder" writes it.
    (void)SetListSelection(panel, 9, 2);
    PanelCommand(panel, 9, platform::LBN_DBLCLK);
    EXPECT_EQ(PanelText(panel, 4), "92");
    EXPECT_TRUE(TheCodingState().changed);
    PanelClick(panel, platform::IDOK);
    EXPECT_EQ(StoredCode(1), "92");
    EXPECT_EQ(StoredCode(0), "") << "scope 1: the current observation only";
}

TEST_F(CodingPanelCodeListTest, AnUnreadableCodesFileIsNamedOnTheErrorLineAndAMissingOneShowsNoList)
{
    struct Case
    {
        const char* name;
        std::string bytes; // none: the file is not written
        bool listShown;
        bool errorShown;
        const char* typed;
    };
    // The explicit length 11 keeps the zero byte and the two bytes after it, which a bare literal
    // would lose. Each case types a different code, so a value left by the case before cannot pass
    // for a new one.
    const Case cases[] = {
        {"binary bytes", std::string("75=Paris\0\x07\x08", 11), false, true, "11"},
        {"missing file", "", false, false, "12"},
        {"a good file", "75=Paris\r\n", true, false, "13"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".dic");
        // Empty bytes mean that no file is created, which is how the second case gets its absent
        // file.
        if (!c.bytes.empty())
            WriteFile(path, c.bytes);
        HWND panel = OpenOnCodes(path);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(PanelVisible(panel, 9), c.listShown);
        EXPECT_EQ(PanelVisible(panel, 11), c.listShown);
        EXPECT_EQ(PanelVisible(panel, 12), c.errorShown);
        if (c.errorShown)
        {
            EXPECT_EQ(PanelText(panel, 12), FrenchText("Impossible de lire le fichier '") + path + "'");
        }
        EXPECT_TRUE(PanelVisible(panel, 4)) << "the code can still be typed";
        SetDlgItemString(panel, 4, c.typed);
        PanelCommand(panel, 4, platform::EN_CHANGE);
        PanelClick(panel, platform::IDOK);
        EXPECT_EQ(StoredCode(1), c.typed);
        // OpenOnCodes makes a new workshop for each case, so the old one is destroyed here, after
        // its panel. Setting the pointer to null keeps TearDown from destroying the last one a
        // second time.
        CloseCodingPanel();
        platform::DestroyWindow(workshop);
        workshop = nullptr;
    }
}
