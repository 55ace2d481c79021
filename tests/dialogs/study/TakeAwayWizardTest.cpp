/*
 * Plays a user's path through the take-away wizard on a headless display and checks what comes out
 * of it. Each test sets the remembered choice, the settings or the allowed stages, fills a list of
 * steps, then calls Run, which hands the modal loop to the overridden RunWizard. The steps run
 * inside that loop, act on the active page and end by pressing Finish or Cancel. The checks then
 * look at the returned choice, the remembered choice and the setup. The remembered choice outlives
 * a single wizard, so the fixture resets it before each test.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/TakeAwayWizard.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "study/document/DocumentShell.h"
#include "core/Service.h"
#include "SuiteResources.h"
#include "tests/support/StaticColour.h"
#include "ui/draw/PlatformObjects.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Messages.h"
#include "ui/window/DialogBases.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using dialogtest::IsShown;

// Keeps the wizard's own pages and logic and replaces only the modal run, so that a test can act
// while the sheet is open.
class SteppedTakeAway : public TakeAwayWizard
{
public:
    using TakeAwayWizard::TakeAwayWizard;
    // One callback per queued step, run in order. The last one has to close the sheet, because
    // DoModal returns only once the sheet has ended.
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    // Queues the steps before entering the modal loop, since nothing after DoModal runs until the
    // sheet is closed.
    int RunWizard(PropSheet& wizard) override
    {
        // The cast is unchecked: it relies on SetUp having installed a HeadlessDisplay as the
        // current display.
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // The queued lambdas hold references to the wizard and to the elements of steps. Both
        // outlive DoModal, but a step must not add to or clear the vector, which would leave the
        // references dangling.
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

// The shell's allowed stages, nothing else.
class StagesShell : public DocumentShell
{
public:
    // The stage digits the shell allows. They are read at each call, so a test can change them
    // between two wizards that share the fixture's shell.
    std::string allowed;
    String GetAllowedStages() const override { return String(allowed.c_str()); }
    bool IsInterviewMode() const override { return false; }
    int TakePendingStartStage() override { return 0; }
    bool IsImportAllowed() const override { return true; }
    void SetPendingFormAction(int, int, int) override {}
    void ActivateStudyWindow(Study&) override {}
    void CloseStudyWindow(Study&) override {}
    bool IsStudyWindowActive(const Study&) const override { return false; }
    Sheet* GetActiveSheet() const override { return nullptr; }
    bool IsSheetShown(const Sheet&) const override { return false; }
    void CloseSheetView(Sheet&) override {}
    void EnableEditing(bool) override {}
    void SetRememberedSheetType(int) override {}
    void ExpandExplorerGroups(bool, bool) override {}
};

class TakeAwayWizardTest : public ::testing::Test
{
protected:
    // The controls, the resources and the display have to be in place before a wizard is run. A
    // new display per test also means that no step queued by an earlier test is left over.
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        // Remembered() gives access to one shared choice, so without this reset a test would start
        // from whatever the previous one finished with. Kind 3 is then the common starting point,
        // which the cancel test relies on.
        TakeAwayWizard::Remembered() = TakeAwayChoice();
        TakeAwayWizard::Remembered().kind = 3;
    }

    ::Setup setup;
    // Declared before the service that points at it: members are destroyed in reverse order, so
    // the service goes first and does not outlast its shell.
    StagesShell shell;
    ScopedService<DocumentShell> shellService{&shell};
};

// Wraps the handle of the page active at the time of the call. After a page change it has to be
// called again, as the earlier Window still refers to the old page.
Window ActivePage(PropSheet& wizard) { return Window(wizard.GetActivePage()->GetHandle()); }

// The Finish button belongs to the sheet's own window and not to the page, hence the lookup from
// the sheet's handle.
bool FinishEnabled(PropSheet& wizard)
{
    return platform::IsWindowEnabled(platform::GetDlgItem(wizard.Window::GetHandle(), platform::ID_WIZFINISH));
}

TEST_F(TakeAwayWizardTest, AViewOffersTheViewingProgram)
{
    // A remembered entry program shows as the viewing program on a view, which finishes at once.
    TakeAwayWizard::Remembered().kind = 4;
    // The second argument tells a form (true) from a view (false).
    SteppedTakeAway wizard(setup, false);
    wizard.steps = {[](PropSheet& w) {
        Window page = ActivePage(w);
        // On a view only 5 of the items 4, 5 and 6 is shown. The remembered 4 has therefore become
        // 5, and Finish is available without visiting another page.
        EXPECT_FALSE(IsShown(page, 4));
        EXPECT_TRUE(IsShown(page, 5));
        EXPECT_FALSE(IsShown(page, 6));
        EXPECT_TRUE(page.IsItemChecked(5));
        EXPECT_TRUE(FinishEnabled(w));
        w.PressButton(platform::ID_WIZFINISH);
    }};
    TakeAwayChoice choice;
    EXPECT_TRUE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 5);
    // Finishing stores the corrected kind, so the remembered 4 is replaced by 5.
    EXPECT_EQ(TakeAwayWizard::Remembered().kind, 5);
}

TEST_F(TakeAwayWizardTest, TheKindsAndTheirExplanationHaveTheirOwnFonts)
{
    // Started before the wizard is run, because the pages' fonts are examined here, and paired
    // with the stop at the end of the test.
    StartDrawingObjects(96);
    TakeAwayWizard::Remembered().kind = 3;
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) {
        Window page = ActivePage(w);
        // Asks the control itself for its font. A control that reports none gives a default
        // description, so the checks do not dereference a null font.
        const auto described = [&page](int id) {
            const auto font = reinterpret_cast<platform::HFONT>(
                platform::SendMessage(page.GetItem(id).GetHandle(), platform::WM_GETFONT, 0, 0));
            return font != nullptr ? font->Description() : platform::LogFont();
        };
        const platform::LogFont explanation = described(7);
        EXPECT_EQ(explanation.faceName, "MS Sans Serif");
        // A weight of 600 is the dividing line: the explanation is at or above it, the four kinds
        // below it.
        EXPECT_GE(explanation.weight, 600);
        for (const int id : {3, 4, 5, 6})
        {
            const platform::LogFont kind = described(id);
            EXPECT_EQ(kind.faceName, "MS Sans Serif") << id;
            EXPECT_LT(kind.weight, 600) << id;
            // 10 points against the explanation's 8.
            EXPECT_GT(std::abs(kind.height), std::abs(explanation.height)) << id;
        }
        w.PressButton(platform::IDCANCEL);
    }};
    TakeAwayChoice choice;
    EXPECT_FALSE(wizard.Run(choice));
    StopDrawingObjects();
}

TEST_F(TakeAwayWizardTest, TheHandheldAdviceIsBlue)
{
    // With kind 6 remembered, Next leads from the first page straight to the one with the handheld
    // advice.
    TakeAwayWizard::Remembered().kind = 6;
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
                    [](PropSheet& w) {
                        Window page = ActivePage(w);
                        // Windows colours hold blue in the high byte, so 0xFF0000 is pure blue and
                        // not red. Item 10 on the same page must keep its default colour, which
                        // shows that the blue is limited to item 11.
                        EXPECT_EQ(StaticTextColour(page.GetHandle(), page.GetItem(11).GetHandle()), 0xFF0000u);
                        EXPECT_EQ(StaticTextColour(page.GetHandle(), page.GetItem(10).GetHandle()),
                                  StaticColourUntouched);
                        w.PressButton(platform::IDCANCEL);
                    }};
    TakeAwayChoice choice;
    EXPECT_FALSE(wizard.Run(choice));
}

TEST_F(TakeAwayWizardTest, MailReturnNeedsAnAddressAndAServer)
{
    // Starts from an address without an at sign and from no server, so that asking for mail return
    // finds both unusable.
    setup.SetSetting("Mail", "From", "pas une adresse");
    setup.SetSetting("Mail", "SMTP", "");
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) {
                        Window page = ActivePage(w);
                        page.CheckRadio(3, 6, 4);
                        w.PressButton(platform::ID_WIZNEXT);
                    },
                    [](PropSheet& w) {
                        // Kind 4 goes to page 2, passing over the operator page at index 1 that
                        // kind 3 uses.
                        EXPECT_EQ(w.GetActiveIndex(), 2);
                        Window page = ActivePage(w);
                        EXPECT_TRUE(FinishEnabled(w));
                        page.CheckRadio(3, 4, 4);
                        // CheckRadio only sets the button states. The click sends the notification
                        // on which the page works out again whether Finish is allowed.
                        dialogtest::Driven<Dialog>::Click(page, 4);
                        EXPECT_FALSE(FinishEnabled(w));
                        page.SetItemText(5, "enquete@exemple.fr");
                        page.SetItemText(6, "smtp.exemple.fr");
                        // The same button is clicked again so that the page judges the two new
                        // texts.
                        dialogtest::Driven<Dialog>::Click(page, 4);
                        EXPECT_TRUE(FinishEnabled(w));
                        w.PressButton(platform::ID_WIZFINISH);
                    }};
    TakeAwayChoice choice;
    EXPECT_TRUE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 4);
    EXPECT_TRUE(choice.mailReturn);
    EXPECT_STREQ(choice.mailAddress.GetText(), "enquete@exemple.fr");
    // The address comes back in the choice, while the server is checked in the setup.
    EXPECT_STREQ(setup.GetSetting("Mail", "SMTP").GetText(), "smtp.exemple.fr");
}

TEST_F(TakeAwayWizardTest, TheKindIsCorrectedForTheSheet)
{
    struct Case
    {
        bool form;
        int remembered;
        int shown;
    };
    // Reads as form, remembered, shown. On a view 4 and 6 both become 5; on a form 5 becomes 4 and
    // 6 is kept; 3 is kept on both.
    const Case cases[] = {{false, 4, 5}, {false, 6, 5}, {false, 3, 3}, {true, 5, 4}, {true, 6, 6}, {true, 3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.form << " " << c.remembered);
        TakeAwayWizard::Remembered().kind = c.remembered;
        SteppedTakeAway wizard(setup, c.form);
        // Zero lies outside the buttons 3 to 6, so a step that did not run cannot pass for a
        // correct kind.
        int checked = 0;
        wizard.steps = {[&checked](PropSheet& w) {
            checked = ActivePage(w).GetCheckedButton(3, 6);
            w.PressButton(platform::IDCANCEL);
        }};
        TakeAwayChoice choice;
        EXPECT_FALSE(wizard.Run(choice));
        EXPECT_EQ(checked, c.shown);
    }
}

TEST_F(TakeAwayWizardTest, TheOperatorPageOffersTheFunctionsOfTheAllowedStages)
{
    struct Case
    {
        std::string allowed;
        bool entry;
        bool results;
        const char* stages;
    };
    // Stage 1 brings the entry functions and "23", stage 4 brings the results function and "5".
    // With "14" both apply, which gives "235".
    const Case cases[] = {{"14", true, true, "235"}, {"1", true, false, "23"}, {"4", false, true, "5"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.allowed);
        shell.allowed = c.allowed;
        SteppedTakeAway wizard(setup, true);
        wizard.steps = {[](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
                        [&c](PropSheet& w) {
                            EXPECT_EQ(w.GetActiveIndex(), 1);
                            Window page = ActivePage(w);
                            for (int id : {3, 4, 5})
                            {
                                // Where stage 1 is not allowed, the entry items are hidden and
                                // also unticked, so a hidden tick cannot reach the result.
                                EXPECT_EQ(IsShown(page, id), c.entry) << id;
                                EXPECT_EQ(page.IsItemChecked(id), c.entry) << id;
                            }
                            EXPECT_EQ(IsShown(page, 6), c.results);
                            EXPECT_TRUE(IsShown(page, 7));
                            EXPECT_TRUE(page.IsItemChecked(7));
                            EXPECT_TRUE(IsShown(page, 8));
                            EXPECT_FALSE(page.IsItemChecked(8));
                            if (c.entry)
                            {
                                // "Importer" only with "Saisir".
                                page.CheckItem(3, false);
                                dialogtest::Driven<Dialog>::Click(page, 3);
                                EXPECT_FALSE(platform::IsWindowEnabled(page.GetItem(5).GetHandle()));
                                // Ticked again before finishing, as the expected stages and
                                // importAllowed count on the entry functions being on.
                                page.CheckItem(3, true);
                                dialogtest::Driven<Dialog>::Click(page, 3);
                                EXPECT_TRUE(platform::IsWindowEnabled(page.GetItem(5).GetHandle()));
                            }
                            // Both boxes are turned round from the defaults checked above, so the
                            // final sharedFiles and withAnswers have to come from the page and not
                            // from its starting state.
                            page.CheckItem(7, false);
                            page.CheckItem(8, true);
                            EXPECT_TRUE(FinishEnabled(w));
                            w.PressButton(platform::ID_WIZFINISH);
                        }};
        TakeAwayChoice choice;
        EXPECT_TRUE(wizard.Run(choice));
        EXPECT_EQ(choice.kind, 3);
        EXPECT_STREQ(choice.stages.GetText(), c.stages);
        EXPECT_EQ(choice.importAllowed, c.entry);
        EXPECT_FALSE(choice.sharedFiles);
        EXPECT_TRUE(choice.withAnswers);
        TakeAwayWizard::Remembered().kind = 3;
    }
}

// The operator module reads an empty stage text as every stage: finishing
// with no function ticked is refused, and the page stays.
TEST_F(TakeAwayWizardTest, AnOperatorPageWithNoFunctionTickedIsRefused)
{
    struct Case
    {
        std::string allowed;
        const char* message;
    };
    // "14" has functions to tick, so the message asks for one. "236" contains neither 1 nor 4, so
    // there is nothing to tick and the message says that no stage allows a function.
    const Case cases[] = {
        {"14", "Aucune fonction n'est cochée : cocher au moins une des fonctions disponibles du module opérateur."},
        {"236", "Aucune étape de saisie, de consultation ou de résultats n'est autorisée : le module opérateur "
                "n'aurait aucune fonction."},
    };
    platform::SetMessageBoxEcho(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.allowed);
        shell.allowed = c.allowed;
        // Cleared for each case, because the log is expected to hold exactly one message
        // afterwards.
        platform::ClearMessageBoxLog();
        SteppedTakeAway wizard(setup, true);
        // No page has index -1, so the value shows whether the step got as far as the refusal.
        int pageAfterRefusal = -1;
        wizard.steps = {[](PropSheet& w) { w.PressButton(platform::ID_WIZNEXT); },
                        [&](PropSheet& w) {
                            Window page = ActivePage(w);
                            // Item 5, the import, is left alone: it does not count as a function,
                            // and the refusal must come without touching it.
                            for (int id : {3, 4, 6})
                                page.CheckItem(id, false);
                            w.PressButton(platform::ID_WIZFINISH);
                            pageAfterRefusal = w.GetActiveIndex();
                            if (c.allowed == "14")
                            {
                                // Ticking one function lets the wizard finish.
                                page.CheckItem(6, true);
                                w.PressButton(platform::ID_WIZFINISH);
                            }
                            else
                                w.PressButton(platform::IDCANCEL);
                        }};
        TakeAwayChoice choice;
        const bool finished = wizard.Run(choice);
        EXPECT_EQ(pageAfterRefusal, 1) << "the operator page stays";
        const auto log = platform::GetMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(std::string(String(log[0].text.c_str()).ToUTF8().GetText()), c.message);
        EXPECT_EQ(finished, c.allowed == "14");
        // Ticking item 6 alone gives "5". The cancelled case leaves the choice's stages empty.
        EXPECT_STREQ(choice.stages.GetText(), c.allowed == "14" ? "5" : "");
        TakeAwayWizard::Remembered().kind = 3;
    }
    platform::SetMessageBoxEcho(true);
}

TEST_F(TakeAwayWizardTest, CancelChoosesNothing)
{
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) { w.PressButton(platform::IDCANCEL); }};
    TakeAwayChoice choice;
    // Differs from the remembered 3, so the test would notice if a cancel copied the remembered
    // kind into the caller's choice.
    choice.kind = 6;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 6);
    EXPECT_EQ(TakeAwayWizard::Remembered().kind, 3);
}

} // namespace
