/*
 * Checks the listing of a group of observations, from the counts and the text made of them to the
 * dialog that shows them. The first tests call the counting and text functions directly; the later
 * ones open the modal dialogs on a headless display and drive them with steps queued beforehand.
 * Settings, criterion, group marks and characterised question are global, so a test sets them
 * before counting or opening, and they are put back afterwards. The group is compared with the
 * whole selection, whose expected chi-square is computed by R.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/text/listing/ListingCounts.h"

#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Windows.h"

#include <fstream>
#include <map>

using namespace quorin;

TEST(ListingText, NumbersWrapAfterARunningCountAbove80AndLongListingsEndWithSixDots)
{
    std::vector<int> members;
    for (int i = 0; i < 30; i++)
        members.push_back(i);
    // Members are observation indexes from 0, printed as numbers from 1.
    const std::string text = ListingNumbers(members);
    // " 1 ;" counts 3 (1 digit + 2): the count passes 80 after the 27th single-digit-or-more number.
    int running = 0;
    std::string expected;
    for (int i : members)
    {
        const std::string n = std::to_string(i + 1);
        expected += " " + n + " ;";
        // The count adds two to the digits, although each entry prints three more characters: a
        // blank on each side of the number and the semicolon. It therefore runs behind the real
        // length of the line.
        running += static_cast<int>(n.size()) + 2;
        if (running > 80)
        {
            expected += "\r\n";
            running = 0;
        }
    }
    // After the break the count restarts at 0, and the numbers 24 to 30 add only 7 x 4 = 28, so
    // this text has a single break.
    EXPECT_EQ(expected, text);
    EXPECT_EQ(" 1 ; 2 ; 3 ;", text.substr(0, 12));
    EXPECT_NE(std::string::npos, text.find("\r\n")) << text;
    // 3 x 9 + 4 x 14 = 83 > 80: the first break follows number 23.
    EXPECT_EQ(text.find(" 23 ;") + 5, text.find("\r\n"));

    members.clear();
    for (int i = 0; i < 5000; i++)
        members.push_back(i);
    const std::string big = ListingNumbers(members);
    // The text is cut at the limit and the ending added after it: a line break of two characters
    // and six dots make 8. The result is thus longer than ListingTextLimit.
    EXPECT_EQ(static_cast<std::size_t>(ListingTextLimit) + 8, big.size());
    EXPECT_EQ("\r\n......", big.substr(big.size() - 8));
}

TEST(ListingText, RatiosOfAHalfAndOfTwoRankAlike)
{
    // For kind 0, the ratio, 0.5 is turned into 1 / 0.5 = 2, so being half as frequent weighs as
    // much as being twice as frequent. Kind 1 ranks by the size of the value without its sign.
    EXPECT_DOUBLE_EQ(SpecificityRank(0.5, 0), SpecificityRank(2.0, 0));
    EXPECT_LT(SpecificityRank(UndefinedIndicator, 0), SpecificityRank(1.0, 0)) << "undefined last";
    EXPECT_DOUBLE_EQ(SpecificityRank(-0.5, 1), 0.5) << "only the ratio is inverted";

    ListingCounts c;
    c.categoryCount = 4;
    c.total = {0, 10, 10, 10};
    c.group = {0, 2, 8, 5};
    // Categories 1 and 2 rank alike at 2, so their order is left unchecked. Category 3 is
    // undefined and goes last. Category 0, with a total of 0, is not in the order.
    c.specificity = {UndefinedIndicator, 0.5, 2.0, UndefinedIndicator};
    BriefListingSettings s;
    s.display = 16;
    const std::vector<int> order = ListingCategoryOrder(c, s);
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(3, order.back()) << "the undefined indicator sorts last";
}

namespace
{

class BriefListingTest : public LexicalFixture
{
};

// The chi-square of the group's counts against the whole's, by R.
double ChiSquareByR(const std::string& folder, const std::vector<int>& group, const std::vector<int>& total)
{
    std::string g, t;
    for (std::size_t k = 0; k < group.size(); k++)
    {
        g += (k ? "," : "") + std::to_string(group[k]);
        t += (k ? "," : "") + std::to_string(total[k]);
    }
    const std::string out = folder + "/chi2.txt";
    const std::string call = "Rscript -e 'o <- c(" + g + "); t <- c(" + t +
                             "); e <- t * sum(o) / sum(t); cat(sprintf(\"%.12f\", sum((e - o)^2 / e)), file = \"" + out +
                             "\")'";
    if (std::system(call.c_str()) != 0)
        return -1;
    std::ifstream in(out);
    // Stays at -1 if the file R should have written cannot be opened.
    double v = -1;
    in >> v;
    return v;
}

} // namespace

TEST_F(BriefListingTest, TheGroupOfMarkedObservationsAgainstTheSelection)
{
    // The yes/no variable of the answers holding "chat" is the characterised question.
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien\r\n\r\nchat\r\n\r\nsouris gris\r\n\r\nchat gris\r\n\r\nchien chat"));
    // The lexicon of the text question must exist before a word can be marked, and the yes/no
    // variable is made from the marks. Four of the six answers hold "chat": 1, 3, 5 and 6.
    BuildLexiconOf(0);
    MarkWord("chat");
    const int level = CreateRecodedVariable(doc, 0, 1);
    ASSERT_GE(level, 0);
    TheBriefListingCriterion() = BriefListingCriterion{};
    TheBriefListingCriterion().kind = GroupMarks;
    TheBriefListingCriterion().rowCategories = {1};
    // Row category 1 takes the observations whose mark is 1, here the numbers 1, 3, 4 and 6.
    ListingGroup().marks = {1, 0, 1, 1, 0, 1};
    BriefListingSettings s;
    s.mode = 2;
    s.display = 8;
    s.percentOfObservations = true;
    const ListingCounts c = CountListing(doc, level, s);
    // Index 0 belongs to no listed category; 1 is Oui and 2 is Non. Of the group, 1, 3 and 6 hold
    // "chat" and 4 does not, hence 3 and 1.
    EXPECT_EQ((std::vector<int>{0, 4, 2}), c.total);
    EXPECT_EQ((std::vector<int>{0, 3, 1}), c.group);
    EXPECT_EQ(4, c.groupSize);
    EXPECT_EQ(6, c.selectedCount);
    // Members are indexes from 0; the listing below prints them one higher.
    EXPECT_EQ((std::vector<int>{0, 2, 3, 5}), c.members);
    // The base is the group's four observations: 3 / 4 gives 75.0%.
    const std::string distribution = BuildListingText(doc, c, s);
    EXPECT_EQ(0u, distribution.find("Modalit\xE9\tNb. obs.\tFr\xE9quence\r\n\t\t\r\nOui                 \t 3\t\t75.0%\r\n"))
        << distribution;

    // The counts already made serve the other mode too: only the text is built again.
    s.mode = 1;
    EXPECT_EQ(" 1 ; 3 ; 4 ; 6 ;", BuildListingText(doc, c, s));

    // The chi-square contributions sum the group's chi-square as R counts it.
    s.mode = 2;
    s.display = 16;
    s.specificityKind = 1;
    ListingCounts chi = CountListing(doc, level, s);
    std::vector<int> group, total;
    // Starts at 1 to pass over index 0, and leaves out categories without any answer, whose
    // expected count would be 0.
    for (int k = 1; k < chi.categoryCount; k++)
        if (chi.total[static_cast<std::size_t>(k)] > 0)
        {
            group.push_back(chi.group[static_cast<std::size_t>(k)]);
            total.push_back(chi.total[static_cast<std::size_t>(k)]);
        }
    const double r = ChiSquareByR(folder, group, total);
    // Tells a failed call of R from a wrong chi-square before the two values are compared.
    ASSERT_GE(r, 0) << "Rscript";
    EXPECT_NEAR(r, chi.chi2, 1e-9);
    const std::string text = BuildListingText(doc, chi, s);
    EXPECT_NE(std::string::npos, text.find("chi2 = ")) << text;
    EXPECT_EQ(0u, text.find("\tLOCAL\tGLOBAL\tINDICATEUR\r\n\r\n")) << text;

    // An empty group: no listing.
    ListingGroup().marks.assign(6, 0);
    const ListingCounts none = CountListing(doc, level, s);
    EXPECT_EQ("", BuildListingText(doc, none, s));
    // These are globals and this fixture has no TearDown of its own, so the group and the
    // criterion are emptied here for the tests that follow.
    ListingGroup() = ListingGroupData{};
    TheBriefListingCriterion() = BriefListingCriterion{};
}

TEST_F(BriefListingTest, TheHeaderSaysWhenTheListingIsRestrictedToAStratumOrAFilter)
{
    ASSERT_EQ(1, Make("chat\r\n\r\nchien"));
    BriefListingSettings s;
    s.mode = 1;
    // The header needs only the size of the group, so nothing is counted here.
    ListingCounts c;
    c.groupSize = 2;
    auto stratum = std::make_unique<FilterRecord>();
    stratum->Nom.Set("Jeunes");
    doc.selection.strata.push_back(std::move(stratum));
    auto filter = std::make_unique<FilterRecord>();
    FilterCondition condition;
    ResetCondition(condition);
    condition.Operateur = -1;
    condition.Variable = 0;
    condition.Parmi.Set("chat*");
    filter->conditions.push_back(condition);
    doc.selection.activeFilter = std::move(filter);
    // The description comes from DescribeFilter itself, so the test fixes where it stands in the
    // header and not its wording.
    const std::string described = DescribeFilter(doc, *doc.selection.activeFilter);
    const std::string stratumLine = "\r\n(la liste est restreinte aux observations de la strate 'Jeunes')";
    const std::string filterLine = "\r\n(la liste est restreinte aux observations telles que : " + described + " )";
    struct Case
    {
        int currentStratum;
        bool filterActive;
        std::string tail;
    };
    // Strata are numbered from 1, with 0 for none: number 1 is the first element of the list. The
    // filter stays in place in all four cases and filterActive alone decides whether it is
    // mentioned. When both apply, the stratum comes first.
    for (const Case& k : {Case{0, false, ""}, Case{1, false, stratumLine}, Case{0, true, filterLine},
                          Case{1, true, stratumLine + filterLine}})
    {
        doc.selection.currentStratum = k.currentStratum;
        doc.selection.filterActive = k.filterActive;
        EXPECT_EQ("Mots (2 n\xB0)\r\nListe des num\xE9ros :" + k.tail, ListingHeader(doc, "Mots", c, s))
            << k.currentStratum << " " << k.filterActive;
    }
    doc.selection.currentStratum = 0;
    doc.selection.filterActive = false;
    doc.selection.activeFilter.reset();
    doc.selection.strata.clear();
}

namespace
{

class BriefListingDialogTest : public LexicalFixture
{
protected:
    // The headless display must be in place before Display() is called, because that function
    // casts the current display without checking its type. The settings go back to their defaults
    // so that each test opens the same dialog.
    void SetUp() override
    {
        LexicalFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        Display().SetStallLimit(3000);
        ASSERT_TRUE(platform::RegisterStandardControls());
        TheBriefListingSettings() = BriefListingSettings{};
    }
    // The tests change these globals and some dialogs write to them, so they are put back before
    // the base fixture ends.
    void TearDown() override
    {
        TheBriefListingSettings() = BriefListingSettings{};
        TheBriefListingCriterion() = BriefListingCriterion{};
        ListingGroup() = ListingGroupData{};
        CharacterisedQuestion() = -1;
        LexicalFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
    // Queues an action for when a modal dialog waits for input. The active window is looked up
    // when the step runs, not when it is queued, so the action receives the dialog open at that
    // moment. Since the Show functions return only after the dialog has closed, a step must be
    // queued before the call that opens it.
    void Step(std::function<void(platform::HWND)> act)
    {
        Display().QueueStep([act] { act(platform::GetActiveWindow()); });
    }
    // Sends what a click sends: WM_COMMAND with the control's id in the low word and a
    // notification code of 0.
    static void Press(platform::HWND dialog, int id)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
};

} // namespace

TEST_F(BriefListingDialogTest, TheDialogRecountsForEachModeAndItsOptions)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien\r\n\r\nchat\r\n\r\nsouris"));
    BuildLexiconOf(0);
    MarkWord("chat");
    const int yesNo = CreateRecodedVariable(doc, 0, 1);
    ASSERT_GE(yesNo, 0);
    TheBriefListingCriterion().kind = GroupMarks;
    TheBriefListingCriterion().rowCategories = {1};
    // The group is "chat noir" and "chien", so one Oui and one Non.
    ListingGroup().marks = {1, 1, 0, 0};
    CharacterisedQuestion() = yesNo;
    std::vector<std::string> shown;
    Step([&](platform::HWND dialog) {
        shown.push_back(CurrentListingText());
        Press(dialog, ListingNumbersMode);
        shown.push_back(CurrentListingText());
        Press(dialog, ListingVariableMode);
        Press(dialog, ListingSpecificities);
        shown.push_back(CurrentListingText());
        // The options: the observations base is kept for a single question.
        Step([](platform::HWND options) {
            platform::CheckDlgButton(options, OptionObservations, platform::BST_UNCHECKED);
            platform::CheckDlgButton(options, OptionCitations, platform::BST_CHECKED);
            Press(options, platform::IDOK);
        });
        Press(dialog, ListingOptions);
        Press(dialog, ListingDistribution);
        shown.push_back(CurrentListingText());
        // Leaves the listing backwards, which the call reports as -1. The step captures locals by
        // reference, which holds because the dialog ends before they do.
        Press(dialog, ListingPrevious);
    });
    EXPECT_EQ(-1, ShowBriefListing(doc, "Groupe", 1));
    // The texts are indexed below, so a step that stopped early must end the test here.
    ASSERT_EQ(4u, shown.size());
    EXPECT_EQ(0u, shown[0].find("Groupe (2 n\xB0)\r\nR\xE9partition (citations) pour la variable 'TEXTE_R' :")) << shown[0];
    EXPECT_NE(std::string::npos, shown[1].find(" 1 ; 2 ;")) << shown[1];
    EXPECT_NE(std::string::npos, shown[2].find("Sp\xE9" "cificit\xE9s pour la variable 'TEXTE_R' (Rapport des fr\xE9quences) :"))
        << shown[2];
    // The dialog was asked to drop the observations base and take the citations, yet the setting
    // is still true.
    EXPECT_TRUE(TheBriefListingSettings().percentOfObservations);
    EXPECT_NE(std::string::npos, shown[3].find("Modalit\xE9\tNb. obs.\tFr\xE9quence")) << shown[3];

    // "Décrire..." describes the characterised question in the group and ends with 3.
    Step([](platform::HWND dialog) { Press(dialog, ListingDescribe); });
    // The button closes the listing by itself: the step presses nothing else.
    EXPECT_EQ(3, ShowBriefListing(doc, "Groupe", 0));
    EXPECT_EQ("Oui (1) ; Non (1) ; ", LastGroupDescription());
}

TEST_F(BriefListingDialogTest, DetailBrowsesTheGroupAndCorrectOpensTheEntryWindow)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien\r\n\r\nchat\r\n\r\nsouris"));
    PrepareObservations(doc);
    TheBriefListingCriterion().kind = GroupMarks;
    TheBriefListingCriterion().rowCategories = {1};
    ListingGroup().marks = {1, 0, 1, 0};
    // These marks are the opposite of the group's, so a browse that left its own marks behind
    // would show in the final comparison.
    doc.entryMarks = {0, 1, 0, 1};
    bool detailEnabled = false;
    Step([&](platform::HWND dialog) {
        detailEnabled = IsDlgItemEnabled(dialog, ListingDetail) != 0;
        // The viewer opens on top of the listing when the detail button is pressed, so the step
        // that closes it is queued first. The listing then gets its own cancel.
        Step([](platform::HWND viewer) { Press(viewer, platform::IDCANCEL); });
        Press(dialog, ListingDetail);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
    EXPECT_TRUE(detailEnabled);
    // The viewer stepped through the two observations of the group, and the entry marks are back.
    EXPECT_EQ(2, LastViewerState().count);
    EXPECT_EQ(0, LastViewerState().first);
    EXPECT_EQ(2, LastViewerState().last);
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 0, 1}), doc.entryMarks);

    // "&Corriger..." shows the entry window, then the listing ends with 3.
    bool entryShown = false;
    Step([&](platform::HWND dialog) {
        Step([&](platform::HWND entry) {
            // The comparison with the listing's handle shows that another window became active,
            // since the active window could otherwise still be the listing itself.
            entryShown = entry != dialog && platform::IsWindowVisible(entry);
            Press(entry, 111);
        });
        Press(dialog, ListingCorrect);
    });
    EXPECT_EQ(3, ShowBriefListing(doc, "Groupe", 0));
    EXPECT_TRUE(entryShown);
    // No step is left over, so every window the test expected did open.
    EXPECT_EQ(0u, Display().PendingSteps());
}

TEST_F(BriefListingDialogTest, TheStratumListingDistributesTheFirstClosedQuestionOverTheSelection)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien\r\n\r\nchat\r\n\r\nsouris"));
    BuildLexiconOf(0);
    MarkWord("chat");
    const int yesNo = CreateRecodedVariable(doc, 0, 1);
    ASSERT_GE(yesNo, 0);
    // Set to values the stratum listing does not use, so that the last two checks can tell whether
    // it puts the caller's back.
    TheBriefListingSettings().mode = 1;
    TheBriefListingCriterion().kind = GroupMarks;
    std::string shown, caption;
    std::vector<bool> visible;
    // Everything is read while the dialog is open, as its controls are gone once the call returns.
    Step([&](platform::HWND dialog) {
        shown = CurrentListingText();
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        // Of these five controls only the distribution stays visible; the values come back in the
        // order of this list.
        for (int id : {ListingNumbersMode, ListingSpecificities, ListingCorrect, ListingDescribe, ListingDistribution})
            visible.push_back(platform::IsWindowVisible(platform::GetDlgItem(dialog, id)));
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowStratumListing(doc));
    // All four answers are counted, not a marked group, and the distribution is shown although the
    // caller's mode was 1.
    EXPECT_EQ(0u, shown.find("Toutes les observations de la strate courante (4 n\xB0)\r\nR\xE9partition"))
        << shown;
    EXPECT_NE(std::string::npos, shown.find("'TEXTE_R'")) << "the text question is passed over";
    EXPECT_EQ("Aper\xE7u sur les r\xE9sultats", caption);
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true}), visible);
    // The settings and the group of the caller are as they were.
    EXPECT_EQ(1, TheBriefListingSettings().mode);
    EXPECT_EQ(GroupMarks, TheBriefListingCriterion().kind);
}

TEST_F(BriefListingDialogTest, OptionsOutsideTheVariableModeOpenTheTabulationOptions)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien"));
    PrepareObservations(doc);
    TheBriefListingCriterion().kind = GroupSelection;
    std::map<int, CommandHandler>& commands = Handlers().analysis.commands;
    // The command table is shared by the whole program, so its handler is kept and put back at the
    // end. The one installed here holds a reference to a local vector and must not outlive this
    // test. If the table had no entry, the brackets create an empty one, which is what is put
    // back.
    const CommandHandler kept = commands[TabulationOptionsCommand];
    std::vector<int> asked;
    commands[TabulationOptionsCommand] = [&asked](int command) {
        asked.push_back(command);
        return 1;
    };
    struct Case
    {
        int mode;
        std::vector<int> asked;
    };
    const Case cases[] = {{ListingNumbersMode, {TabulationOptionsCommand}}, {ListingWholeMode, {TabulationOptionsCommand}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Cleared for each case, so the comparison shows exactly one request per press of the
        // options button.
        asked.clear();
        Step([&](platform::HWND dialog) {
            Press(dialog, c.mode);
            Press(dialog, ListingOptions);
            Press(dialog, platform::IDCANCEL);
        });
        EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
        EXPECT_EQ(c.asked, asked);
    }
    commands[TabulationOptionsCommand] = kept;
}

TEST_F(BriefListingDialogTest, TheDialogKeepsItsPlaceAndSizeAndLaysItsControlsOut)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien"));
    PrepareObservations(doc);
    TheBriefListingCriterion().kind = GroupSelection;
    platform::Rect before{}, text{}, close{}, grown{}, grownText{}, grownClose{};
    // The first opening measures the dialog, moves it by 10 and 20, makes it 100 wider and 80
    // higher, and measures again before closing. The order of insertion passed as null is ignored
    // because of SWP_NOZORDER.
    Step([&](platform::HWND dialog) {
        (void)platform::GetWindowRect(dialog, &before);
        GetDlgItemRect(dialog, ListingText, &text);
        GetDlgItemRect(dialog, platform::IDCANCEL, &close);
        (void)platform::SetWindowPos(dialog, nullptr, before.left + 10, before.top + 20, before.right - before.left + 100,
                                     before.bottom - before.top + 80, platform::SWP_NOZORDER);
        GetDlgItemRect(dialog, ListingText, &grownText);
        GetDlgItemRect(dialog, platform::IDCANCEL, &grownClose);
        (void)platform::GetWindowRect(dialog, &grown);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
    // The text takes up the whole growth, while the close button keeps its size of gap to the
    // lower right corner. It shifts by 100 and 80, without the 10 and 20 of the move, so these
    // rectangles are relative to the dialog.
    EXPECT_EQ(grownText.right - grownText.left, text.right - text.left + 100);
    EXPECT_EQ(grownText.bottom - grownText.top, text.bottom - text.top + 80);
    EXPECT_EQ(grownClose.left, close.left + 100);
    EXPECT_EQ(grownClose.top, close.top + 80);

    platform::Rect reopened{}, reopenedText{};
    Step([&](platform::HWND dialog) {
        (void)platform::GetWindowRect(dialog, &reopened);
        GetDlgItemRect(dialog, ListingText, &reopenedText);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
    // The second dialog opens where the first was closed, at its enlarged size, and its text is
    // laid out for that size straight away.
    EXPECT_EQ((std::vector<int>{reopened.left, reopened.top, reopened.right, reopened.bottom}),
              (std::vector<int>{grown.left, grown.top, grown.right, grown.bottom}));
    EXPECT_EQ(reopenedText.right - reopenedText.left, grownText.right - grownText.left);
}

TEST_F(BriefListingDialogTest, TheQuestionListFiltersAreThoseOfBeforeTheDialog)
{
    ASSERT_EQ(1, Make("chat noir\r\n\r\nchien"));
    PrepareObservations(doc);
    TheBriefListingCriterion().kind = GroupSelection;
    // The switches are global and shared with other dialogs, so the whole set is kept and put back
    // at the end.
    const QuestionListSwitches kept = ListSwitches();
    // Only the second filter is given a value before the dialog; the first is expected to come
    // back letting all types through.
    SetQuestionTypeFilter(1, AllButTextQuestionTypes);
    Step([&](platform::HWND dialog) {
        // What a dialog opened from the listing may leave behind.
        SetQuestionTypeFilter(0, 1u << 5);
        SetQuestionTypeFilter(1, 1u << 5);
        Press(dialog, platform::IDCANCEL);
    });
    EXPECT_EQ(0, ShowBriefListing(doc, "Groupe", 0));
    std::vector<bool> lists, combos;
    // Question types run from 1 to 8, so the element at index n of these vectors is type n + 1.
    for (int type = 1; type <= 8; type++)
    {
        lists.push_back(ListSwitches().typeFilter[0][type]);
        combos.push_back(ListSwitches().typeFilter[1][type]);
    }
    EXPECT_EQ(lists, std::vector<bool>(8, true));
    // The single false is type 6, the one left out by AllButTextQuestionTypes: the filter set
    // before the dialog is back, not the one set while it was open.
    EXPECT_EQ(combos, (std::vector<bool>{true, true, true, true, true, false, true, true}));
    ListSwitches() = kept;
}
