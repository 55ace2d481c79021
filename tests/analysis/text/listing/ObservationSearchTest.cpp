/*
 * Checks the search for observations whose answer contains a given text, first through
 * FindObservations, which returns matching indices, then through SearchObservations, which runs
 * the dialog and its listing. The dialog tests queue their steps before calling
 * SearchObservations, because the call only returns once those steps have worked the windows on a
 * headless display. Settings, criterion, listing group and last search are process-wide, so the
 * fixture resets them around each test. The last test covers the menu entry, which depends on an
 * installed handler and on there being observations.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ListingCounts.h"
#include "analysis/text/listing/ObservationSearch.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Windows.h"

using namespace quorin;

namespace
{

// Six paragraphs: six observations of one open question.
const char* const Paragraphs = "Chat noir\r\n\r\nchien\r\n\r\nCH\xC2TEAU fort\r\n\r\nsouris\r\n\r\nle chat \xE9t\xE9\r\n\r\nEte";

class ObservationSearchTest : public LexicalFixture
{
protected:
    // The headless display has to be in place before any test calls Display() or queues a step.
    // The assertions on the document come last: a failure here keeps the test body from running
    // against indices that would not exist.
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        TheBriefListingSettings() = BriefListingSettings{};
        LastObservationSearch() = ObservationSearch{};
        ASSERT_EQ(1, Make(Paragraphs));
        ASSERT_EQ(6, doc.observationCount);
    }
    // SetUp does not reset the criterion, the listing group or the characterised question, so the
    // next test finds them at their defaults only because they are put back here.
    void TearDown() override
    {
        TheBriefListingSettings() = BriefListingSettings{};
        TheBriefListingCriterion() = BriefListingCriterion{};
        ListingGroup() = ListingGroupData{};
        LastObservationSearch() = ObservationSearch{};
        CharacterisedQuestion() = -1;
        LexicalFixture::TearDown();
    }
    // The cast is unchecked and holds only because SetUp installed a HeadlessDisplay.
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // The active window is looked up when the step runs, not when it is queued, so a step gets
    // whichever window is in front by then. Locals captured by reference must outlive the call
    // that runs the step.
    void Step(std::function<void(platform::HWND)> act)
    {
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    // SendMessage returns after the dialog has handled the command, so its effects can be read on
    // the next line.
    static void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // Text beyond 255 characters is cut off, and the empty initial value is what comes back if
    // nothing is written.
    static std::string Caption(platform::HWND window)
    {
        char text[256] = "";
        platform::GetWindowText(window, text, sizeof text);
        return text;
    }
};

} // namespace

TEST_F(ObservationSearchTest, AnAnswerHoldsTheTextWhateverItsCaseAndAccents)
{
    struct Case
    {
        const char* text;
        std::vector<int> found;
    };
    // Indices follow the paragraphs: 0 "Chat noir", 1 "chien", 2 "CHÂTEAU fort", 3 "souris", 4 "le
    // chat été", 5 "Ete".
    const Case cases[] = {
        {"chat", {0, 2, 4}},      // "CHÂTEAU" holds it once folded
        {"CHAT NOIR", {0}},       // blanks are part of the text
        {"\xE9t\xE9", {4, 5}},    // "été" and "Ete"
        {"ete", {4, 5}},
        {"chiens", {}},           // the whole text, not a part of it
        {"", {}},                 // nothing to search finds nothing
    };
    for (const Case& c : cases)
    {
        ObservationSearch search;
        search.question = 0;
        search.text = c.text;
        EXPECT_EQ(c.found, FindObservations(doc, search)) << c.text;
        // -1 stands for every question; the same list is expected, with no observation repeated.
        search.question = -1;
        EXPECT_EQ(c.found, FindObservations(doc, search)) << "every question: " << c.text;
    }
    // A question the survey lacks holds nothing.
    EXPECT_TRUE(FindObservations(doc, ObservationSearch{doc.QuestionCount(), "chat"}).empty());
}

TEST_F(ObservationSearchTest, OnlyTheObservationsTheSelectionKeepsAreFound)
{
    PrepareObservations(doc);
    doc.selection.filterActive = true;
    // One entry per observation, 0 leaving it out. The mask keeps 2 and 3, while "chat" is in 0, 2
    // and 4, so only 2 satisfies both.
    doc.filterMask.assign(static_cast<std::size_t>(doc.observationCount), 0);
    doc.filterMask[2] = 1;
    doc.filterMask[3] = 1;
    EXPECT_EQ((std::vector<int>{2}), FindObservations(doc, ObservationSearch{0, "chat"}));
    // The mask keeps its contents; switching the flag off is enough for it to be ignored.
    doc.selection.filterActive = false;
    EXPECT_EQ((std::vector<int>{0, 2, 4}), FindObservations(doc, ObservationSearch{0, "chat"}));
}

TEST_F(ObservationSearchTest, TheDialogShowsWhatItFoundInTheListing)
{
    std::string dialogCaption, listingCaption, listing;
    bool comboOff = false, comboOn = false;
    Step([&](platform::HWND dialog) {
        dialogCaption = Caption(dialog);
        // Every question comes checked at first: the question's combo is off.
        comboOff = !platform::IsWindowEnabled(platform::GetDlgItem(dialog, SearchQuestionCombo));
        (void)CheckDlgItem(dialog, SearchEveryQuestion, 0);
        // Clearing the mark and sending the command are separate actions; the dialog re-enables
        // the combo while handling the command.
        Press(dialog, SearchEveryQuestion);
        comboOn = platform::IsWindowEnabled(platform::GetDlgItem(dialog, SearchQuestionCombo));
        (void)SetComboSelection(dialog, SearchQuestionCombo, 0);
        SetDlgItemString(dialog, SearchText, "chat");
        // Queued from inside the first step and before OK, so it runs once the listing is the
        // active window. Queued after OK, it could come too late to close the listing.
        Step([&](platform::HWND shown) {
            listingCaption = Caption(shown);
            listing = CurrentListingText();
            Press(shown, platform::IDCANCEL);
        });
        Press(dialog, platform::IDOK);
    });
    EXPECT_EQ(1, SearchObservations(doc));
    // No step left over proves that the listing opened and the inner step ran.
    EXPECT_EQ(0u, Display().PendingSteps());
    EXPECT_EQ(FrenchText("Chercher des observations"), dialogCaption);
    EXPECT_TRUE(comboOff);
    EXPECT_TRUE(comboOn);
    EXPECT_EQ(FrenchText("Caractériser des observations"), listingCaption);
    // The count of 3 is observations 0, 2 and 4. Position 0 below requires the listing to begin
    // with this title, not merely contain it.
    const std::string title = FrenchText("Observations dont la réponse à '") + doc.Question(0).Variable.Get() +
                              "' contient \"chat\" (3 n\xB0)";
    EXPECT_EQ(0u, listing.find(title)) << listing;
    // The listing's own group is given back, and the search is offered again.
    EXPECT_EQ(0, TheBriefListingCriterion().kind);
    EXPECT_TRUE(ListingGroup().marks.empty());
    EXPECT_EQ(0, LastObservationSearch().question);
    EXPECT_EQ("chat", LastObservationSearch().text);

    std::string offered;
    Step([&](platform::HWND dialog) {
        (void)GetDlgItemString(dialog, SearchText, &offered, 256);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, SearchObservations(doc));
    EXPECT_EQ("chat", offered);
}

TEST_F(ObservationSearchTest, NothingToSearchOrNothingFoundSaysSoAndKeepsTheDialog)
{
    // The log is shared, and the exact count of two below would include boxes from earlier tests.
    platform::ClearMessageBoxLog();
    std::vector<bool> stillOpen;
    Step([&](platform::HWND dialog) {
        SetDlgItemString(dialog, SearchText, "");
        Press(dialog, platform::IDOK);
        // Being the active window as well as existing shows that no listing was opened over the
        // dialog.
        stillOpen.push_back(platform::IsWindow(dialog) && platform::GetActiveWindow() == dialog);
        // The literal is split because "b" is a hexadecimal digit and would otherwise be read as
        // part of the \xE8 escape.
        SetDlgItemString(dialog, SearchText, "z\xE8" "bre");
        Press(dialog, platform::IDOK);
        stillOpen.push_back(platform::IsWindow(dialog) && platform::GetActiveWindow() == dialog);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, SearchObservations(doc));
    EXPECT_EQ((std::vector<bool>{true, true}), stillOpen);
    const std::vector<platform::MessageBoxRecord> shown = platform::GetMessageBoxLog();
    ASSERT_EQ(2u, shown.size());
    EXPECT_NE(std::string::npos, shown[0].text.find(FrenchText("Indiquer le texte à chercher"))) << shown[0].text;
    EXPECT_NE(std::string::npos, shown[1].text.find(FrenchText("Aucune observation ne répond"))) << shown[1].text;
    EXPECT_EQ(0, TheBriefListingCriterion().kind) << "no listing opened";
}

TEST_F(ObservationSearchTest, TheEntryStageOffersTheSearchWhenThereAreObservations)
{
    // The command table is shared with other tests; this copy undoes both the erase and the
    // install below.
    const std::map<int, CommandHandler> before = Handlers().entry.commands;
    platform::HMENU menu = platform::CreatePopupMenu();
    platform::AppendMenu(menu, platform::MF_STRING, SearchObservationsCommand, "x");
    auto greyed = [menu] {
        return (platform::GetMenuState(menu, SearchObservationsCommand, platform::MF_BYCOMMAND) &
                platform::MF_GRAYED) != 0;
    };
    Handlers().entry.commands.erase(SearchObservationsCommand);
    UpdateEntryStageMenu(doc, menu);
    EXPECT_TRUE(greyed()) << "nothing carries the command";
    InstallObservationSearch();
    UpdateEntryStageMenu(doc, menu);
    EXPECT_FALSE(greyed());
    const int observations = doc.observationCount;
    // Only the count is changed, and it is restored before the fixture tears the document down.
    doc.observationCount = 0;
    UpdateEntryStageMenu(doc, menu);
    EXPECT_TRUE(greyed()) << "no observation to search";
    // No step is queued, so a dialog opening here would have nothing to answer it.
    EXPECT_EQ(0, SearchObservations(doc)) << "no dialog without observations";
    EXPECT_EQ(0u, Display().PendingSteps());
    doc.observationCount = observations;
    platform::DestroyMenu(menu);
    Handlers().entry.commands = before;
}
