/*
 * Tests the content, values, calculation and table pages of the variable cards' property sheet.
 * The usual path is to give one or more cards their values, run a page with a step on its
 * controls, end the sheet with OK and read the cards back. Much of it turns on how one card
 * differs from several: a value the cards disagree on shows as undecided and stays with its card,
 * and text forced into a disabled control must not be written. Where a click or message opens
 * another dialog, the step answering it is queued beforehand, because the call returns after that
 * dialog has closed.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/variable/VariableContentPage.h"
#include "dialogs/objects/variable/VariableRulesPage.h"
#include "dialogs/objects/variable/VariableTablePage.h"
#include "dialogs/objects/variable/VariableValuesPage.h"
#include "dialogs/study/ProfileMenu.h"
#include "forms/pages/FormPageServices.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "survey/Survey.h"
#include "survey/QuestionTypes.h"
#include "survey/Question.h"
#include "dialogs/study/WeightingsDialog.h"
#include "dialogs/study/QuestionDialog.h"

namespace {

using Content = VariableContentPage;
using Table = VariableTablePage;
using Rules = VariableRulesPage;
using Block = RulesBlock;
using Click = dialogtest::Driven<Dialog>;
using objectsheettest::SteppedPropertySheet;
using objectsheettest::Utf8;

// The profile menu answering with the first category of the first question, remembering where it opened.
class FirstCategoryMenu : public ConstraintProfileMenu
{
public:
    // Notes the position, then runs an Answering menu on the caller's profile. The profile is
    // passed by reference, so the condition chosen lands in the page's own constraint.
    bool EditConstraint(Profile& constraint, Survey* survey, Study&, Sheet&, const platform::Point& at) override
    {
        shownAt.push_back(at);
        Answering menu(constraint, survey);
        return menu.Run(at);
    }
    std::vector<platform::Point> shownAt;

private:
    class Answering : public ProfileMenu
    {
    public:
        Answering(Profile& profile, Survey* survey) : ProfileMenu(profile, survey, nullptr, nullptr, nullptr) {}

    protected:
        // Answers with the first numbered entry without showing a popup, so the remaining work of
        // ProfileMenu::Run is done as for a real choice. The position is ignored here because
        // EditConstraint has already recorded it.
        unsigned Track(platform::HMENU, const platform::Point&) override { return FirstNumberedId; }
    };
};

// One page alone over the variable cards, or over their default style.
template <class Page> class OnePageSheet : public ObjectProperties
{
public:
    // The base is built before the page, which needs the sheet as its argument, and the page is
    // added in the body once it exists. As a member it lives as long as the sheet that refers to
    // it.
    OnePageSheet(Sheet& sheet, bool defaultStyle)
        : ObjectProperties(sheet, KindVariableCard, defaultStyle, false, false, Literal("Variables")), page(*this)
    {
        AddPage(&page);
    }
    // DoModal does not return before the sheet is closed, so the step is queued first. It runs
    // inside the modal loop and presses the button that ends it. The step is captured by value so
    // the queue holds its own copy.
    int Run(const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([this, step, button] {
            Window shown(page.Window::GetHandle());
            step(shown);
            PressButton(button);
        });
        return static_cast<int>(DoModal(nullptr));
    }
    Page page;
};

class VariablePagesTest : public objectsheettest::ResultCardTest
{
protected:
    int RunVariablePage(const char* pageName, const std::function<void(Window&)>& step,
                        unsigned button = platform::IDOK)
    {
        return RunPage(KindVariableCard, pageName, step, button);
    }
    // Setting the state and clicking go together: the first gives the box its value, the second
    // tells the page, which then enables or hides what depends on it.
    static void Tick(Window& page, int check, bool ticked)
    {
        page.CheckItem(check, ticked);
        Click::Click(page, check);
    }
    // A list without a selection reports a negative index; that gives an empty string and no entry
    // is asked for.
    static String Shown(Window& page, int combo)
    {
        const int selected = page.GetComboSelection(combo);
        return selected < 0 ? String() : GetComboBoxText(page.GetItem(combo).GetHandle(), selected);
    }
    static bool Enabled(Window& page, int id) { return platform::IsWindowEnabled(page.GetItem(id).GetHandle()); }
};

TEST_F(VariablePagesTest, TheVariableSheetUsesTheCardPagesOnly)
{
    // The list is searched for strings such as "8:Contenu"; finding one of the six captions would
    // mean that its page is still counted as missing.
    const std::vector<String> later = ObjectPagesStillToCome();
    for (const char* caption : {"Contenu", "Valeurs", "Calcul", "Tableau", "Graphique", "Affichage"})
        EXPECT_EQ(std::count(later.begin(), later.end(), String("8:") + Literal(caption)), 0) << caption;
}

TEST_F(VariablePagesTest, ASingleCardChangesItsQuestionAndSeveralCardsKeepTheirs)
{
    VariableObject* card = AddCard("SEXE");
    EXPECT_EQ(RunVariablePage("Contenu",
                              [&](Window& page) {
                                  EXPECT_TRUE(Enabled(page, Content::QuestionId));
                                  EXPECT_EQ(Shown(page, Content::QuestionId), String("SEXE"));
                                  // Entry 1 is AGE, as the card's question shows after OK.
                                  Choose(page, Content::QuestionId, 1);
                              }),
              platform::IDOK);
    EXPECT_EQ(card->variableName, String("AGE"));
    VariableObject* other = AddCard("REGION");
    EXPECT_EQ(RunVariablePage("Contenu",
                              [&](Window& page) {
                                  EXPECT_FALSE(Enabled(page, Content::QuestionId));
                                  EXPECT_EQ(page.GetComboSelection(Content::QuestionId), -1);
                                  // The list is disabled, but a selection can still be forced from
                                  // code. OK must not write it, or both cards would end up on the
                                  // same question.
                                  page.SetComboSelection(Content::QuestionId, 0);
                              }),
              platform::IDOK);
    EXPECT_EQ(card->variableName, String("AGE"));
    EXPECT_EQ(other->variableName, String("REGION"));
}

TEST_F(VariablePagesTest, InStyleModeNoCardMemberIsWritten)
{
    VariableObject* card = AddCard("SEXE");
    // The second argument opens the sheet on the default style, so the card on the sheet is there
    // to prove that it is left alone.
    OnePageSheet<Content> style(sheet, true);
    EXPECT_EQ(style.Run([&](Window& page) {
                  EXPECT_FALSE(Enabled(page, Content::QuestionId));
                  EXPECT_FALSE(Enabled(page, Content::QuestionLabelId));
                  EXPECT_FALSE(Enabled(page, Content::QuestionButtonId));
                  // Forced into the disabled list: a default style has no question of its own, so
                  // this selection must reach neither the card nor the default object.
                  page.SetComboSelection(Content::QuestionId, 2);
                  Tick(page, Content::ChartId, false);
              }),
              platform::IDOK);
    EXPECT_EQ(card->variableName, String("SEXE"));
    // The chart tick is a property and not a card member, so it does go to the default object,
    // where 146 becomes 0.
    auto* defaults = dynamic_cast<VariableObject*>(sheet.GetDefaultObject(KindVariableCard));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->GetProperty(146).ToInt(), 0);
    EXPECT_EQ(defaults->variableName, String(""));
}

TEST_F(VariablePagesTest, TheContentPageReadsItsPartsAndKeepsWhatTheCardsDisagreeOn)
{
    VariableObject* first = AddCard("SEXE");
    VariableObject* second = AddCard("AGE");
    // 142 is the one property the two cards disagree on. The three set in the loop are equal, so
    // the page can show their value.
    first->SetProperty(142, Variant(1));
    second->SetProperty(142, Variant(0));
    for (VariableObject* card : {first, second})
    {
        card->SetProperty(179, Variant(2));
        card->SetProperty(58, Variant("40;60"));
        card->SetProperty(145, Variant(1));
    }
    EXPECT_EQ(RunVariablePage("Contenu",
                              [&](Window& page) {
                                  // With 1 on one card and 0 on the other the box shows the third
                                  // state. It is left untouched, so OK must keep both values, as
                                  // checked after the run.
                                  EXPECT_EQ(page.GetCheckState(Content::TitleId), platform::BST_INDETERMINATE);
                                  EXPECT_TRUE(page.IsItemChecked(Content::TitleTextOnId));
                                  EXPECT_EQ(Shown(page, Content::TitleTextId), Literal("Libellé court"));
                                  EXPECT_TRUE(page.IsItemChecked(Content::WidthsOnId));
                                  EXPECT_EQ(page.GetItemText(Content::WidthsId), String("40;60"));
                                  EXPECT_TRUE(Enabled(page, Content::WidthsId));
                                  Tick(page, Content::WidthsOnId, false);
                                  EXPECT_FALSE(Enabled(page, Content::WidthsId));
                                  // Unticking the widths disables their field, whereas unticking
                                  // the table hides its options altogether; hence the different
                                  // check.
                                  Tick(page, Content::TableId, false);
                                  EXPECT_FALSE(dialogtest::IsShown(page, Content::ColumnTitlesId));
                              }),
              platform::IDOK);
    EXPECT_EQ(first->GetProperty(142).ToInt(), 1);
    EXPECT_EQ(second->GetProperty(142).ToInt(), 0);
    EXPECT_EQ(first->GetProperty(179).ToInt(), 2);
    // The field still held "40;60" when its box was unticked. The box decides, and an empty string
    // is stored.
    EXPECT_EQ(second->GetProperty(58).ToString(), String(""));
    EXPECT_EQ(second->GetProperty(145).ToInt(), 0);
}

TEST_F(VariablePagesTest, AChangeOnTheValuesTicksTheRemarkableValuesWithoutVisitingTheContent)
{
    VariableObject* card = AddCard("AGE");
    card->SetProperty(144, Variant(0));
    card->SetProperty(217, Variant(0));
    card->SetProperty(224, Variant(10.0));
    card->SetProperty(225, Variant(90.0));
    EXPECT_EQ(RunVariablePage("Valeurs",
                              [&](Window& page) {
                                  // The boxes of the remarkable values are numbered from
                                  // FirstValueId, so + 4 is the fifth one.
                                  EXPECT_FALSE(page.IsItemChecked(VariableValuesPage::FirstValueId + 4));
                                  EXPECT_EQ(page.GetItemText(VariableValuesPage::LowCutId), String("10"));
                                  Tick(page, VariableValuesPage::FirstValueId + 4, true); // "Moyenne"
                              }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(217).ToInt(), 1);
    EXPECT_EQ(card->GetProperty(144).ToInt(), 1) << "the remarkable values are turned on";
    // Untouched, the values page leaves the content's choice alone.
    card->SetProperty(144, Variant(0));
    EXPECT_EQ(RunVariablePage("Valeurs", [](Window&) {}), platform::IDOK);
    EXPECT_EQ(card->GetProperty(144).ToInt(), 0);
}

TEST_F(VariablePagesTest, ATickAskedBeforeTheContentPageExistsIsTakenAtItsLoad)
{
    (void)AddCard("AGE");
    // The sheet starts on "Valeurs", so the content page exists as an object but has no window
    // yet. That is the state this test needs.
    SteppedPropertySheet propertySheet(sheet, KindVariableCard, Literal("Valeurs"));
    Content* content = Content::Of(propertySheet.GetProperties());
    ASSERT_NE(content, nullptr);
    // Empty means that the page has neither a window to read nor a request to report, which is
    // different from a tick of 0.
    EXPECT_TRUE(content->ReadTick(Content::ChartId).IsEmpty());
    // The request is kept in the page object, so ReadTick answers 1 from here on, even before a
    // window is made.
    content->RequestTick(Content::ChartId);
    EXPECT_EQ(content->ReadTick(Content::ChartId).ToInt(), 1);
    VariableObject* card = dynamic_cast<VariableObject*>(sheet.FindObject(KindVariableCard, false, 0));
    ASSERT_NE(card, nullptr);
    // Set against the request on purpose: when the page loads, the pending request must win over
    // the 0 stored on the card.
    card->SetProperty(146, Variant(0));
    EXPECT_EQ(RunOn(propertySheet, 1,
                    [&](Window&) {
                        // Activating page 0 makes the content page's window, and its load has to
                        // take the request over. The sheet itself runs on page 1, "Valeurs".
                        ASSERT_TRUE(propertySheet.GetProperties().SetActivePage(0));
                        Window shown(content->Window::GetHandle());
                        ASSERT_NE(shown.GetHandle(), nullptr);
                        EXPECT_TRUE(shown.IsItemChecked(Content::ChartId));
                        EXPECT_EQ(content->ReadTick(Content::ChartId).ToInt(), 1);
                    }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(146).ToInt(), 1);
}

// Four levels are offered; a stored level of its own takes the fourth
// entry's place and is selected there.
TEST_F(VariablePagesTest, TheConfidenceLevelsAreFourAndAStoredOneTakesTheFourthPlace)
{
    const std::vector<String> offered = Table::OfferedLevels();
    ASSERT_EQ(offered.size(), 4U);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    // In the first row 90 is not among the first three levels, so it is shown in the fourth place
    // (index 3); picking entry 0 then gives a risk of 99.9. In the third row 95 is already entry
    // 2, so it is selected there and the fourth entry stays as offered.
    struct Case
    {
        double stored;
        double chosen; // 0: keep the selection
        int selected;
        double risk;
    };
    const Case cases[] = {{90, 99.9, 3, 99.9}, {90, 0, 3, 90}, {95, 0, 2, 95}, {85, 0, 3, 85}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        VariableObject* card = AddCard("SEXE");
        // The level is stored as text in the setup's own percent format, while card->risk is
        // compared as a number after the run.
        card->SetProperty(238, Variant(setup.FormatPercent(c.stored, -1)));
        card->SetProperty(234, Variant(1));
        EXPECT_EQ(RunVariablePage("Tableau",
                                  [&](Window& page) {
                                      const platform::HWND combo = page.GetItem(Table::LevelId).GetHandle();
                                      ASSERT_EQ(platform::SendMessage(combo, platform::CB_GETCOUNT, 0, 0), 4);
                                      // The first three entries must stay as offered whatever is
                                      // stored; a level of the card's own may replace the last one
                                      // alone.
                                      for (int i = 0; i < 3; ++i)
                                          EXPECT_EQ(GetComboBoxText(combo, i), offered[static_cast<std::size_t>(i)]);
                                      EXPECT_EQ(GetComboBoxText(combo, 3),
                                                c.selected == 3 ? setup.FormatPercent(c.stored, -1) : offered[3]);
                                      EXPECT_EQ(page.GetComboSelection(Table::LevelId), c.selected);
                                      // A nonzero value picks entry 0 whatever the number is, so
                                      // the rows that use it must expect the level of that entry,
                                      // 99.9.
                                      if (c.chosen != 0)
                                          page.SetComboSelection(Table::LevelId, 0);
                                  }),
                  platform::IDOK);
        EXPECT_DOUBLE_EQ(card->risk, c.risk);
        // Without this the next case would open the sheet on two cards with different levels.
        sheet.RemoveObject(card);
    }
}

TEST_F(VariablePagesTest, TheTablePageWritesItsChecksWithTheirLists)
{
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(227, Variant(0));
    card->SetProperty(59, Variant(0));
    card->SetProperty(233, Variant(-1));
    // 212 holds the sort order plus one, with 0 for no sort: the 3 stored here ticks the box and
    // selects entry 2.
    card->SetProperty(212, Variant(3));
    EXPECT_EQ(RunVariablePage("Tableau",
                              [&](Window& page) {
                                  EXPECT_FALSE(Enabled(page, Table::TotalsPlaceId));
                                  // The card stores 0, meaning no truncation, and the field then
                                  // offers 1 as its starting count.
                                  EXPECT_EQ(page.GetItemText(Table::TruncateCountId), String("1"));
                                  EXPECT_TRUE(page.IsItemChecked(Table::SortId));
                                  EXPECT_EQ(page.GetComboSelection(Table::SortOrderId), 2);
                                  Tick(page, Table::TotalsId, true);
                                  EXPECT_TRUE(Enabled(page, Table::TotalsPlaceId));
                                  page.SetComboSelection(Table::TotalsPlaceId, 1);
                                  Tick(page, Table::TruncateId, true);
                                  page.SetItemText(Table::TruncateCountId, String("12"));
                                  Tick(page, Table::SortId, false);
                              }),
              platform::IDOK);
    // Entry 1 of the list is stored as 2, again the index plus one, because 0 stands for no
    // totals.
    EXPECT_EQ(card->GetProperty(227).ToInt(), 2) << "at the start";
    EXPECT_EQ(card->GetProperty(59).ToInt(), 12);
    EXPECT_EQ(card->GetProperty(212).ToInt(), 0);
    // Nothing in the step touches this value, so OK has to leave the -1 as it was.
    EXPECT_EQ(card->GetProperty(233).ToInt(), -1);
}

TEST_F(VariablePagesTest, TheReferenceShowsItsDataOrItsProfileAndAnEmptyProfileIsWarned)
{
    VariableObject* card = AddCard("SEXE");
    card->SetProperty(235, Variant(0));
    EXPECT_EQ(RunVariablePage("Tableau",
                              [&](Window& page) {
                                  Tick(page, Table::ReferenceId, true);
                                  // The kind decides which field shows: the complement takes typed
                                  // data, the profile a name. Both are tried in a single run.
                                  Choose(page, Table::ReferenceKindId, Table::ComplementReference);
                                  EXPECT_TRUE(dialogtest::IsShown(page, Table::DataId));
                                  EXPECT_FALSE(dialogtest::IsShown(page, Table::ProfileNameId));
                                  page.SetItemText(Table::DataId, String("INSEE : 1000;5000"));
                                  // Switching the kind hides the data field but does not empty it,
                                  // so the text typed above is still saved on the card.
                                  Choose(page, Table::ReferenceKindId, Table::ProfileReference);
                                  EXPECT_FALSE(dialogtest::IsShown(page, Table::DataId));
                                  EXPECT_TRUE(dialogtest::IsShown(page, Table::ProfileNameId));
                              }),
              platform::IDOK);
    // The profile kind was left without a profile. OK warns about it once but still closes the
    // sheet and stores the kind.
    EXPECT_EQ(WarningCount("La définition du filtre est incomplète"), 1);
    // Stored as the kind plus one, which leaves 0 for a card without a reference.
    EXPECT_EQ(card->GetProperty(235).ToInt(), Table::ProfileReference + 1);
    EXPECT_EQ(card->reference, String("INSEE : 1000;5000"));
    // Several cards: no reference data is edited.
    VariableObject* other = AddCard("AGE");
    EXPECT_EQ(RunVariablePage("Tableau",
                              [&](Window& page) {
                                  EXPECT_FALSE(Enabled(page, Table::DataId));
                                  EXPECT_FALSE(Enabled(page, Table::FormatsId));
                                  page.SetItemText(Table::DataId, String("1;2"));
                              }),
              platform::IDOK);
    EXPECT_EQ(card->reference, String("INSEE : 1000;5000"));
    EXPECT_EQ(other->reference, String(""));
}

TEST_F(VariablePagesTest, TheViewsRequestOpensTheConditionalFormatsOnceWhenItsTimerFires)
{
    (void)AddCard("SEXE");
    // The request is a shared flag reached through a reference: the view sets it before the sheet
    // exists, and the first page made clears it, so a later page does not open the dialog again.
    Table::OpenFormatsRequest() = true;
    std::vector<std::string> opened;
    EXPECT_EQ(RunVariablePage("Tableau",
                              [&](Window& page) {
                                  EXPECT_FALSE(Table::OpenFormatsRequest()) << "taken by the first page made";
                                  // Queued before the message is sent, because SendMessage handles
                                  // the timer directly and returns once the dialog it opens has
                                  // been closed.
                                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                                      Window shown(platform::GetActiveWindow());
                                      opened.push_back(Utf8(shown.GetText()));
                                      Click::Click(shown, platform::IDCANCEL);
                                  });
                                  (void)platform::SendMessage(page.GetHandle(), platform::WM_TIMER, Table::FormatsTimer, 0);
                              }),
              platform::IDOK);
    // Comparing the whole list checks both the dialog's title and that it opened a single time.
    EXPECT_EQ(opened, (std::vector<std::string>{"Mise en forme conditionnelle"}));
}

TEST_F(VariablePagesTest, TheRankUntickedIsZeroAndTheClassKindsAreTheBlocksFive)
{
    VariableObject* card = AddCard("SEXE");
    card->rules.answerRank = 3;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  // The controls of the rules block have ids relative to
                                  // BlockBase. The box is ticked because the stored rank of 3 is
                                  // not 0.
                                  EXPECT_TRUE(page.IsItemChecked(Rules::BlockBase + Block::RankOn));
                                  EXPECT_EQ(page.GetItemText(Rules::BlockBase + Block::Rank), String("3"));
                                  const platform::HWND kinds = page.GetItem(Rules::BlockBase + Block::ClassKind).GetHandle();
                                  EXPECT_EQ(platform::SendMessage(kinds, platform::CB_GETCOUNT, 0, 0), 5);
                                  EXPECT_EQ(Utf8(GetComboBoxText(kinds, 3)), "de même effectif");
                                  // The field still shows 3, but an unticked box means no rank, so
                                  // 0 is written.
                                  Tick(page, Rules::BlockBase + Block::RankOn, false);
                              }),
              platform::IDOK);
    EXPECT_EQ(card->rules.answerRank, 0);
}

TEST_F(VariablePagesTest, OnlyASingleCardEditsItsOwnRules)
{
    VariableObject* first = AddCard("AGE");
    first->rules.classLimits = "10;20";
    first->rules.ignoreMissing = 1;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  // The list at BlockBase itself follows the card's question; AGE
                                  // is numeric and selects entry 2.
                                  EXPECT_EQ(page.GetComboSelection(Rules::BlockBase), 2) << "numeric questions";
                                  EXPECT_TRUE(Enabled(page, Rules::BlockBase + Block::ClassLimits));
                                  EXPECT_EQ(page.GetItemText(Rules::BlockBase + Block::ClassLimits), String("10;20"));
                                  page.SetItemText(Rules::BlockBase + Block::ClassLimits, String("5;50"));
                              }),
              platform::IDOK);
    EXPECT_EQ(first->rules.classLimits, String("5;50"));
    // A second card on the same question but with other rules: it is the number of cards, not a
    // different question, that locks the class limits.
    VariableObject* second = AddCard("AGE");
    second->rules.classLimits = "1;2";
    second->rules.ignoreMissing = 0;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  EXPECT_FALSE(Enabled(page, Rules::BlockBase + Block::ClassLimits));
                                  EXPECT_TRUE(Enabled(page, Rules::BlockBase + Block::SimplifyButton))
                                      << "the simplification values are shared";
                                  // The cards hold 1 and 0, so the box shows the third state; both
                                  // values must survive OK.
                                  EXPECT_EQ(page.GetCheckState(Rules::IgnoreMissingId), platform::BST_INDETERMINATE);
                                  // Forced into the disabled field, this text must reach neither
                                  // card.
                                  page.SetItemText(Rules::BlockBase + Block::ClassLimits, String("7"));
                              }),
              platform::IDOK);
    EXPECT_EQ(first->rules.classLimits, String("5;50"));
    EXPECT_EQ(second->rules.classLimits, String("1;2"));
    EXPECT_EQ(first->rules.ignoreMissing, 1);
    EXPECT_EQ(second->rules.ignoreMissing, 0);
}

// Several cards edit their simplification values together: a value they
// share shows, one they disagree on shows "###" and is left to each card, a
// value typed is written to all of them.
TEST_F(VariablePagesTest, SeveralCardsShareTheSimplificationValues)
{
    VariableObject* first = AddCard("SEXE");
    VariableObject* second = AddCard("REGION");
    // With both flags set on both cards, the two boxes of the inner dialog, by count and by
    // percentage, are expected to be ticked.
    first->rules.simplifyFlags = 2 | 4;
    second->rules.simplifyFlags = 2 | 4;
    first->rules.minCount = 3;
    second->rules.minCount = 7;
    first->rules.minPercentage = second->rules.minPercentage = 5.5;
    first->rules.maxRows = 10;
    second->rules.maxRows = 10;
    second->rules.otherLabel = "Autres";
    // The inner dialog is gone by the time these are checked, so the step copies out what it
    // showed. The -1 start values make the state checks fail if the step did not run.
    std::string minCountShown, percentShown, rowsShown;
    int byCountState = -1, byPercentageState = -1;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  EXPECT_EQ(page.GetCheckState(Rules::BlockBase + Block::Simplify), platform::BST_CHECKED);
                                  EXPECT_TRUE(Enabled(page, Rules::BlockBase + Block::SimplifyButton))
                                      << "several cards open the shared values";
                                  // Has to be queued before the click on the button, which returns
                                  // only after the inner dialog is closed.
                                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                                      Window inner(platform::GetActiveWindow());
                                      minCountShown = Utf8(inner.GetItemText(6));
                                      percentShown = Utf8(inner.GetItemText(10));
                                      rowsShown = Utf8(inner.GetItemText(14));
                                      byCountState = static_cast<int>(inner.GetCheckState(5));
                                      byPercentageState = static_cast<int>(inner.GetCheckState(9));
                                      // The number of rows is the one value typed. After OK it
                                      // must be on both cards, while the "###" left in the count
                                      // field must not be taken for a value.
                                      inner.SetItemText(14, "25");
                                      Click::Click(inner, platform::IDOK);
                                  });
                                  Click::Click(page, Rules::BlockBase + Block::SimplifyButton);
                              }),
              platform::IDOK);
    EXPECT_EQ(minCountShown, "###");
    EXPECT_NE(percentShown, "###") << "the shared percentage shows";
    // The text must begin with 5; the check does not depend on how the decimals are written.
    EXPECT_EQ(percentShown.find("5"), 0u);
    EXPECT_EQ(rowsShown, "10");
    EXPECT_EQ(byCountState, static_cast<int>(platform::BST_CHECKED));
    EXPECT_EQ(byPercentageState, static_cast<int>(platform::BST_CHECKED));
    EXPECT_EQ(first->rules.minCount, 3) << "a value they disagree on is not written";
    EXPECT_EQ(second->rules.minCount, 7);
    EXPECT_EQ(first->rules.maxRows, 25);
    EXPECT_EQ(second->rules.maxRows, 25);
    EXPECT_DOUBLE_EQ(first->rules.minPercentage, 5.5);
    EXPECT_DOUBLE_EQ(second->rules.minPercentage, 5.5);
    // The labels differ as well, "" and "Autres", so each card keeps its own.
    EXPECT_EQ(first->rules.otherLabel, String(""));
    EXPECT_EQ(second->rules.otherLabel, String("Autres"));
    EXPECT_EQ(first->rules.simplifyFlags, 2 | 4);
    EXPECT_EQ(second->rules.simplifyFlags, 2 | 4);

    (void)RunVariablePage("Calcul", [&](Window& page) { Tick(page, Rules::BlockBase + Block::Simplify, false); });
    // Unticking the main box clears the whole set of flags, from 2 | 4 to 0, on both cards.
    EXPECT_EQ(first->rules.simplifyFlags, 0) << "unticked: no simplification on either card";
    EXPECT_EQ(second->rules.simplifyFlags, 0);
}

// The "..." of the scales' values edits the values of a single card's scale
// question; with several cards it stays disabled.
TEST_F(VariablePagesTest, TheScalesValuesButtonEditsTheSingleScaleQuestion)
{
    Question* scale = studytest::AddQuestion(*GetStudy().database, TypeScale, "NOTE", "Mal;Moyen;Bien");
    // The question was added to the database after the sheet was set up, so the sheet is bound
    // again before a card uses it.
    sheet.Rebind();
    VariableObject* card = AddCard("NOTE");
    card->rules.scalesAsNumbers = 1;
    std::string caption;
    bool enabled = false;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  EXPECT_TRUE(dialogtest::IsShown(page, Rules::WeightingsId));
                                  enabled = Enabled(page, Rules::WeightingsId);
                                  static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
                                      Window inner(platform::GetActiveWindow());
                                      caption = Utf8(inner.GetText());
                                      // Typed while the first category is shown. The three clicks
                                      // that follow confirm "Mal", "Moyen" and "Bien" in turn, and
                                      // the last one closes the dialog.
                                      inner.SetItemText(5, "7");
                                      // Enter on each category in turn, OK on the last.
                                      for (int i = 0; i < 3; ++i)
                                          Click::Click(inner, platform::IDOK);
                                  });
                                  Click::Click(page, Rules::WeightingsId);
                              }),
              platform::IDOK);
    EXPECT_TRUE(enabled);
    EXPECT_NE(caption.find("\"NOTE\""), std::string::npos) << caption;
    // The weights are indexed by category code starting at 1, so the 7 given to the first category
    // is found at index 1.
    EXPECT_DOUBLE_EQ(scale->GetRecord().Ponderations[1], 7.0);
    EXPECT_EQ(scale->GetRecord().weightsPresent, 1);

    // A second card on the same question is enough to disable the button, since the dialog serves
    // a single card.
    AddCard("NOTE")->rules.scalesAsNumbers = 1;
    (void)RunVariablePage("Calcul", [&](Window& page) {
        EXPECT_FALSE(Enabled(page, Rules::WeightingsId)) << "two cards";
    });
}

TEST_F(VariablePagesTest, TheProfileMenuGivesTheSelectedCardsTheCategorysCondition)
{
    FirstCategoryMenu menu;
    // Puts the test's menu in place of the service for as long as this object lives. The menu is
    // declared before it and so outlives it.
    ScopedService<ConstraintProfileMenu> menuService{&menu};
    VariableObject* chosen = AddCard("SEXE");
    VariableObject* left = AddCard("AGE");
    // Both cards are on the sheet but one is selected, which limits the condition to that card;
    // the other must stay without one.
    chosen->SetSelected(true);
    platform::Rect button;
    EXPECT_EQ(RunVariablePage("Calcul",
                              [&](Window& page) {
                                  Tick(page, ObjectProfilePage::ActiveId, true);
                                  // The rectangle is read while the window exists, so the menu's
                                  // position can be checked after the sheet has closed.
                                  button = page.GetItem(ObjectProfilePage::ModifyId).GetWindowRect();
                                  Click::Click(page, ObjectProfilePage::ModifyId);
                              }),
              platform::IDOK);
    ASSERT_EQ(menu.shownAt.size(), 1U);
    // The menu must open at the lower left corner of the button.
    EXPECT_EQ(menu.shownAt[0].x, button.left);
    EXPECT_EQ(menu.shownAt[0].y, button.bottom);
    // Built with SetCodeCondition for code 1 of SEXE, the entry the menu answers with, so the test
    // compares expressions without spelling out their syntax.
    Profile expected;
    expected.SetCodeCondition(*GetStudy().GetSurvey()->FindQuestion("SEXE"), 1, false);
    // 14 says whether the condition is active and 16 holds its expression; on the card left out
    // they stay 0 and empty.
    EXPECT_EQ(chosen->GetProperty(14).ToInt(), 1);
    EXPECT_EQ(chosen->GetProperty(16).ToString(), expected.expression);
    EXPECT_EQ(left->GetProperty(14).ToInt(), 0);
    EXPECT_EQ(left->GetProperty(16).ToString(), String(""));
}

TEST_F(VariablePagesTest, TheQuestionDialogRenamesTheCardsQuestionThroughTheStudy)
{
    VariableObject* card = AddCard("REGION");
    Question* region = GetStudy().GetSurvey()->FindQuestion("REGION");
    ASSERT_NE(region, nullptr);
    // Queues the answer to one question dialog, so it is called again before each click that opens
    // one. The name is captured as a pointer, which is fine for the literals passed here.
    const auto answer = [](const char* name, int button) {
        static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([name, button] {
            Window shown(platform::GetActiveWindow());
            EXPECT_EQ(shown.GetText(), Literal("Question"));
            shown.SetItemText(QuestionDialog::NameId, String(name));
            Click::Click(shown, button);
        });
    };
    EXPECT_EQ(RunVariablePage("Contenu",
                              [&](Window& page) {
                                  ASSERT_TRUE(Enabled(page, Content::QuestionButtonId));
                                  answer("ZONE", platform::IDCANCEL);
                                  Click::Click(page, Content::QuestionButtonId);
                                  // The new name was typed before Cancel, so the list shows that
                                  // it was dropped. The second round types the same name and
                                  // confirms it.
                                  EXPECT_EQ(Shown(page, Content::QuestionId), String("REGION")) << "cancelled";
                                  answer("ZONE", platform::IDOK);
                                  Click::Click(page, Content::QuestionButtonId);
                                  EXPECT_EQ(Shown(page, Content::QuestionId), String("ZONE"));
                              }),
              platform::IDOK);
    // The pointer was taken before the rename and is still used here: the question keeps its
    // object and changes its name.
    EXPECT_EQ(region->GetName(), String("ZONE"));
    EXPECT_EQ(card->variableName, String("ZONE")) << "the study renames it where it is used";
}

} // namespace
