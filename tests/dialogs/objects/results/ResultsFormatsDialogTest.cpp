/*
 * Exercises the dialog that edits a card's list of conditional formats, from opening to OK or
 * Cancel. The dialog edits a working list of its own: the steps change it through the controls and
 * look at the current entry while the dialog is open, and the card is checked after it closes.
 * Small helpers change a control and then raise the notification that makes the dialog react, in
 * that order, because the handlers read the control's new state. The tests cover the list, the
 * bounds, the look of a rule, the description, the preview and the condition typed in the formula
 * dialog.
 */
#include "tests/dialogs/objects/ResultCardFixture.h"
#include "tests/objects/MeasuringDC.h"

#include "core/MissingValue.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/results/ResultsFormatsDialog.h"
#include "script/ScriptServices.h"
#include "tests/dialogs/study/computation/FormulaDialogAnswer.h"

#include <algorithm>

namespace {

using Formats = ResultsFormatsDialog;
using DrivenFormats = dialogtest::Driven<ResultsFormatsDialog>;
using dialogtest::IsShown;
using objectsheettest::Utf8;

class ResultsFormatsDialogTest : public objectsheettest::ResultCardTest
{
protected:
    // Installed once for the whole suite, before the first test, since the conditions go through
    // the script code.
    static void SetUpTestSuite() { InstallScriptServices(); }
    void SetUp() override
    {
        ResultCardTest::SetUp();
        // French number settings.
        SetDecimalChars(',', ',');
    }
    void TearDown() override
    {
        // The decimal character is shared by the process, so it is set back to a point before the
        // next suite formats a number.
        SetDecimalChars('*', '.');
        ResultCardTest::TearDown();
    }

    // Opens the dialog on the card, runs the step while it is open and returns the code of the
    // button that closed it. The step receives the dialog for its entries and the window for its
    // controls.
    int Run(VariableObject& card, const std::function<void(DrivenFormats&, Window&)>& step, int button = platform::IDOK)
    {
        DrivenFormats dialog(card, &GetStudy());
        // Capturing by reference is enough here, because DoModal returns before the dialog and the
        // step go out of scope.
        dialog.step = [&](Window& window) { step(dialog, window); };
        dialog.press = button;
        return static_cast<int>(dialog.DoModal(nullptr));
    }
    static int ListCount(Window& dialog)
    {
        return static_cast<int>(platform::SendMessage(dialog.GetItem(Formats::ListId).GetHandle(), platform::LB_GETCOUNT, 0, 0));
    }
    static int ListSelection(Window& dialog)
    {
        // LB_GETCURSEL gives a zero-based index, or -1 when nothing is selected.
        return static_cast<int>(platform::SendMessage(dialog.GetItem(Formats::ListId).GetHandle(), platform::LB_GETCURSEL, 0, 0));
    }
    // LB_SETCURSEL does not notify the parent window, so the selection change is raised by hand.
    // Without it the dialog would go on editing the previous entry.
    static void Select(Window& dialog, int index)
    {
        (void)platform::SendMessage(dialog.GetItem(Formats::ListId).GetHandle(), platform::LB_SETCURSEL,
                                    static_cast<platform::WPARAM>(index), 0);
        DrivenFormats::Click(dialog, Formats::ListId, platform::LBN_SELCHANGE);
    }
    // The text is set first and the change raised after it, so the handler reads the new text.
    static void Type(Window& dialog, int edit, const char* text)
    {
        dialog.SetItemText(edit, String(text));
        DrivenFormats::Click(dialog, edit, platform::EN_CHANGE);
    }
    // The state is set before the click is raised: the handler looks at the box as it stands after
    // the user's click.
    static void Tick(Window& dialog, int check, bool ticked)
    {
        dialog.CheckItem(check, ticked);
        DrivenFormats::Click(dialog, check);
    }
};

TEST_F(ResultsFormatsDialogTest, ACardWithoutFormatsGetsOneAtOnceAndCancelLeavesItUnchanged)
{
    VariableObject* card = AddCard("SEXE");
    card->SetText("Les répondants");
    // Taken after the description is set, so the comparison at the end covers the description as
    // well as the formats.
    const std::string before = CardXML(*card);
    EXPECT_EQ(Run(*card,
                  [&](DrivenFormats& dialog, Window& window) {
                      // A failed ASSERT leaves the step and not the whole test; here it prevents a
                      // read of entry 0 in an empty list.
                      ASSERT_EQ(dialog.GetWorkingFormats().GetCount(), 1);
                      const ResultsFormat& made = *dialog.GetWorkingFormats().GetAt(0);
                      EXPECT_EQ(made.mode, FormatMaxValues);
                      EXPECT_EQ(made.nValues, 1);
                      EXPECT_EQ(made.nMode, 0);
                      // Colours are stored with blue in the high byte: 0xC0FFFF is a pale yellow
                      // and the text colour 0xFF0000 is blue.
                      EXPECT_EQ(made.fillColor, 0xC0FFFF);
                      EXPECT_EQ(made.textColor, 0xFF0000);
                      EXPECT_EQ(made.apply, ApplyCell);
                      EXPECT_EQ(ListCount(window), 1);
                      EXPECT_EQ(ListSelection(window), 0);
                      EXPECT_EQ(window.GetComboSelection(Formats::ModeId), FormatMaxValues);
                      EXPECT_EQ(window.GetComboSelection(Formats::FillKindId), 1) << "Couleur";
                      EXPECT_TRUE(window.IsItemChecked(Formats::TextColourOnId));
                      EXPECT_TRUE(IsShown(window, Formats::CountId));
                      EXPECT_FALSE(IsShown(window, Formats::MinimumId));
                      EXPECT_FALSE(IsShown(window, Formats::ConditionId));
                      EXPECT_EQ(window.GetItemText(Formats::DescriptionId), String("Les répondants"));
                      // A pending change to the description gives Cancel something to discard
                      // besides the new entry.
                      Type(window, Formats::DescriptionId, "");
                  },
                  platform::IDCANCEL),
              platform::IDCANCEL);
    EXPECT_EQ(card->formats.GetCount(), 0);
    EXPECT_EQ(CardXML(*card), before);
}

TEST_F(ResultsFormatsDialogTest, EveryRuleAppliesToItsCellAtLeast)
{
    VariableObject* card = AddCard("SEXE");
    EXPECT_EQ(Run(*card, [&](DrivenFormats& dialog, Window& window) {
                  Tick(window, Formats::FirstApplyId + 2, true); // "Ligne complète"
                  // The row is added to the cell and does not replace it: apply is a set of flags.
                  EXPECT_EQ(dialog.GetCurrent()->apply, ApplyCell | ApplyRow);
                  // Unticking all the boxes would leave a rule that applies nowhere, so the dialog
                  // ticks the cell again and the entry ends on ApplyCell.
                  for (int id = Formats::FirstApplyId; id <= Formats::LastApplyId; ++id)
                      Tick(window, id, false);
                  EXPECT_TRUE(window.IsItemChecked(Formats::FirstApplyId)) << "Cellule";
                  EXPECT_EQ(dialog.GetCurrent()->apply, ApplyCell);
              }),
              platform::IDOK);
    ASSERT_EQ(card->formats.GetCount(), 1);
    EXPECT_EQ(card->formats.GetAt(0)->apply, ApplyCell);
}

TEST_F(ResultsFormatsDialogTest, TheBoundsAreReadByModeAndShownAgainWithTheirDecimals)
{
    // The mode, the typed bound, the stored bound (missing: unchanged).
    struct Case
    {
        int mode;
        const char* typed;
        // What is stored depends on the mode: "12,5" gives 12.5 for an interval or a part, but 12
        // for a count, which drops the decimals. Text that is no number, such as "abc", gives 0.
        // Modes without bounds leave the missing value in place.
        double stored;
        const char* shownAgain;
    } cases[] = {
        {FormatInterval, "12,5", 12.5, "12,5"},
        {FormatIntervalCount, "12,5", 12, "12"},
        {FormatIntervalPart, "12,5", 12.5, "12,5"},
        {FormatIntervalPart, "abc", 0, "0"},
        {FormatMaxValues, "12,5", MissingValue, ""},
        {FormatCondition, "12,5", MissingValue, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        VariableObject* card = AddCard("AGE");
        EXPECT_EQ(Run(*card, [&](DrivenFormats& dialog, Window& window) {
                      Choose(window, Formats::ModeId, c.mode);
                      // The bounds belong to modes 4 to 6; the other modes hide them.
                      EXPECT_EQ(IsShown(window, Formats::MinimumId), c.mode >= 4 && c.mode <= 6);
                      // The bound controls are typed in whether they show or not.
                      window.CheckItem(Formats::MinimumOnId, true);
                      Type(window, Formats::MinimumId, c.typed);
                      // MissingValue is compared with ordinary equality, so it has to be a real
                      // number and not a NaN, which never equals itself.
                      EXPECT_EQ(dialog.GetCurrent()->inf, c.stored);
                      // Adding an entry selects it at index 1. Going back to index 0 then makes
                      // the dialog fill its controls again from what it stored, which is what the
                      // next checks need.
                      DrivenFormats::Click(window, Formats::AddId);
                      EXPECT_EQ(ListSelection(window), 1);
                      Select(window, 0);
                      if (c.mode >= 4 && c.mode <= 6)
                      {
                          EXPECT_EQ(Utf8(window.GetItemText(Formats::MinimumId)), c.shownAgain);
                      }
                      // Filling the controls must not write back a rounded or emptied bound.
                      EXPECT_EQ(dialog.GetCurrent()->inf, c.stored);
                      // Unticked, the bound goes.
                      Tick(window, Formats::MinimumOnId, false);
                      // For the other modes the bound was missing from the start, so this check
                      // would show nothing.
                      if (c.mode >= 4 && c.mode <= 6)
                      {
                          EXPECT_EQ(dialog.GetCurrent()->inf, MissingValue);
                      }
                  }),
                  platform::IDOK);
        // Each case adds its own card, which is removed so that they do not pile up on the sheet.
        sheet.RemoveObject(card);
    }
}

TEST_F(ResultsFormatsDialogTest, RemovingSelectsTheNeighbourAndTheLastRemovalLeavesNothingToEdit)
{
    VariableObject* card = AddCard("SEXE");
    // Three different modes, so that the mode alone tells which entry is current after each
    // removal. The list takes ownership of the entries.
    for (int mode : {FormatOverRepresented, FormatInterval, FormatCondition})
        (void)card->formats.Add(std::make_unique<ResultsFormat>(mode));
    EXPECT_EQ(Run(*card, [&](DrivenFormats& dialog, Window& window) {
                  EXPECT_EQ(ListCount(window), 3);
                  // The dialog opens on the first entry.
                  EXPECT_EQ(dialog.GetCurrent()->mode, FormatOverRepresented);
                  EXPECT_TRUE(IsShown(window, Formats::SignificantId));
                  Select(window, 2);
                  EXPECT_TRUE(IsShown(window, Formats::ConditionId));
                  DrivenFormats::Click(window, Formats::RemoveId);
                  EXPECT_EQ(ListCount(window), 2);
                  // Index 2 was the last, so no entry moves into its place and the selection falls
                  // back to index 1.
                  EXPECT_EQ(ListSelection(window), 1) << "the previous one";
                  EXPECT_EQ(dialog.GetCurrent()->mode, FormatInterval);
                  Select(window, 0);
                  DrivenFormats::Click(window, Formats::RemoveId);
                  // Two entries were left. Removing index 0 moves the interval entry from 1 to 0,
                  // and the selection stays at 0.
                  EXPECT_EQ(ListSelection(window), 0) << "the one now at the same place";
                  EXPECT_EQ(dialog.GetCurrent()->mode, FormatInterval);
                  DrivenFormats::Click(window, Formats::RemoveId);
                  EXPECT_EQ(ListCount(window), 0);
                  // With an empty list there is no current entry, so code that handles the
                  // controls must expect a null pointer here.
                  EXPECT_EQ(dialog.GetCurrent(), nullptr);
                  EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(Formats::RemoveId).GetHandle()));
                  EXPECT_FALSE(platform::IsWindowEnabled(window.GetItem(Formats::FirstApplyId).GetHandle()));
                  // Adding stays possible, as it is the way out of an empty list.
                  EXPECT_TRUE(platform::IsWindowEnabled(window.GetItem(Formats::AddId).GetHandle()));
              }),
              platform::IDOK);
    // An empty list is a valid result of OK. The entry made for a card without formats is made on
    // opening and not again after the last removal.
    EXPECT_EQ(card->formats.GetCount(), 0);
}

TEST_F(ResultsFormatsDialogTest, ChangingTheModeKeepsTheOtherFields)
{
    VariableObject* card = AddCard("AGE");
    // The rule carries values for several modes at once: a bound, a condition and a count. A mode
    // uses some of them, and the rest must survive the changes.
    auto rule = std::make_unique<ResultsFormat>(FormatInterval);
    rule->inf = 3;
    rule->condition = "VALEUR > 2";
    rule->nValues = 4;
    (void)card->formats.Add(std::move(rule));
    EXPECT_EQ(Run(*card, [&](DrivenFormats&, Window& window) {
                  Choose(window, Formats::ModeId, FormatCondition);
                  // The condition was stored while the rule was an interval, and it appears as
                  // soon as the mode that uses it is chosen.
                  EXPECT_EQ(window.GetItemText(Formats::ConditionId), String("VALEUR > 2"));
                  Choose(window, Formats::ModeId, FormatMinValues);
              }),
              platform::IDOK);
    const ResultsFormat& kept = *card->formats.GetAt(0);
    EXPECT_EQ(kept.mode, FormatMinValues);
    // The last mode uses neither the bound nor the condition, yet both are still there.
    EXPECT_EQ(kept.inf, 3);
    EXPECT_EQ(kept.nValues, 4);
    EXPECT_EQ(kept.condition, String("VALEUR > 2"));
}

TEST_F(ResultsFormatsDialogTest, TheFillKindTextColourAndFontClearWhatTheyTurnOff)
{
    VariableObject* card = AddCard("SEXE");
    // Every look field starts with a value, so each cleared field below is a change made by the
    // dialog.
    auto rule = std::make_unique<ResultsFormat>(FormatMaxValues);
    rule->fillColor = 0x00FFFF;
    rule->textColor = 0x0000FF;
    rule->fontName = "Arial";
    rule->fontSize = 12;
    (void)card->formats.Add(std::move(rule));
    EXPECT_EQ(Run(*card, [&](DrivenFormats& dialog, Window& window) {
                  EXPECT_TRUE(window.IsItemChecked(Formats::FontOnId));
                  EXPECT_TRUE(IsShown(window, Formats::FillColourId));
                  EXPECT_FALSE(IsShown(window, Formats::PictogramId));
                  Choose(window, Formats::FillKindId, 2); // "Pictogramme"
                  // The colour goes as soon as the kind changes, before a pictogram is named, so a
                  // rule does not hold both fills.
                  EXPECT_EQ(dialog.GetCurrent()->fillColor, -1);
                  EXPECT_TRUE(IsShown(window, Formats::PictogramId));
                  Type(window, Formats::PictogramId, "etoile.png");
                  EXPECT_EQ(dialog.GetCurrent()->pictogram, String("etoile.png"));
                  Tick(window, Formats::TextColourOnId, false);
                  EXPECT_FALSE(IsShown(window, Formats::TextColourId));
                  Tick(window, Formats::FontOnId, false);
                  EXPECT_FALSE(IsShown(window, Formats::FontButtonId));
              }),
              platform::IDOK);
    const ResultsFormat& kept = *card->formats.GetAt(0);
    EXPECT_EQ(kept.fillColor, -1);
    EXPECT_EQ(kept.pictogram, String("etoile.png"));
    EXPECT_EQ(kept.textColor, -1);
    // An unset font is an empty name with -1 for size and style; -1 also stands for no fill and no
    // text colour.
    EXPECT_EQ(kept.fontName, String(""));
    EXPECT_EQ(kept.fontSize, -1);
    EXPECT_EQ(kept.fontStyle, -1);
}

TEST_F(ResultsFormatsDialogTest, ClearingTheDescriptionTurnsItsDisplayOff)
{
    VariableObject* card = AddCard("SEXE");
    card->SetText("Un texte");
    // Property 143 says whether the description is displayed. It starts at 1 so that the 0 below
    // shows a change.
    card->SetProperty(143, Variant(1));
    EXPECT_EQ(Run(*card, [&](DrivenFormats&, Window& window) { Type(window, Formats::DescriptionId, ""); }),
              platform::IDOK);
    EXPECT_EQ(card->GetProperty(143).ToInt(), 0);
    EXPECT_EQ(card->GetText(), String(""));
    EXPECT_EQ(Run(*card, [&](DrivenFormats&, Window& window) { Type(window, Formats::DescriptionId, "Autre"); }),
              platform::IDOK);
    // Typing a new description turns the display on again, from 0 to 1.
    EXPECT_EQ(card->GetProperty(143).ToInt(), 1);
    // Untouched, the description and its display stay.
    card->SetProperty(143, Variant(0));
    // The text is "Autre" but its display is off. If OK set the property from the text alone, it
    // would turn back to 1; it must follow an edit and nothing else.
    EXPECT_EQ(Run(*card, [&](DrivenFormats&, Window&) {}), platform::IDOK);
    EXPECT_EQ(card->GetProperty(143).ToInt(), 0);
    EXPECT_EQ(card->GetText(), String("Autre"));
}

TEST_F(ResultsFormatsDialogTest, ThePreviewShowsTwoCellsInTheRulesLook)
{
    VariableObject* card = AddCard("SEXE");
    EXPECT_EQ(Run(*card, [&](DrivenFormats& dialog, Window&) {
                  // The drawing context records each text with its place and colour, so the
                  // preview is checked without looking at pixels.
                  MeasuringDC dc;
                  dialog.PaintPreview(dc, {0, 0, 200, 30});
                  std::vector<std::string> texts;
                  for (const MeasuringDC::Drawn& drawn : dc.drawn)
                      texts.push_back(drawn.text);
                  // The second sample keeps its point although the fixture sets a comma as the
                  // decimal character.
                  EXPECT_EQ(texts, (std::vector<std::string>{"14", "3.14"}));
                  // The card had no formats, so the rule previewed is the new one, with the
                  // default text colour.
                  for (const MeasuringDC::Drawn& drawn : dc.drawn)
                      EXPECT_EQ(drawn.colour, ResultsFormatsDialog::NewTextColour);
                  // The width of 200 makes two cells that meet at 100: the first text starts in
                  // the left one and the second at 100 or beyond.
                  EXPECT_LT(dc.drawn[0].x, 101);
                  EXPECT_GE(dc.drawn[1].x, 100);
              }),
              platform::IDOK);
}

TEST_F(ResultsFormatsDialogTest, TheConditionIsEditedInTheFormulaDialogOverTheCellsVariables)
{
    VariableObject* card = AddCard("SEXE");
    // The records are declared outside the step because they are created in it and read after the
    // dialog has closed.
    std::shared_ptr<formulatest::FormulaDialogSeen> cancelled;
    std::shared_ptr<formulatest::FormulaDialogSeen> refused;
    std::shared_ptr<formulatest::FormulaDialogSeen> accepted;
    EXPECT_EQ(Run(*card,
                  [&](DrivenFormats&, Window& window) {
                      Choose(window, Formats::ModeId, FormatCondition);
                      Type(window, Formats::ConditionId, "effectif > 2");
                      ASSERT_TRUE(IsShown(window, Formats::ConditionButtonId));
                      ASSERT_TRUE(platform::IsWindowEnabled(window.GetItem(Formats::ConditionButtonId).GetHandle()));
                      // The answer is prepared before the click, since the click opens the formula
                      // dialog and does not return until it has closed.
                      cancelled = formulatest::AnswerFormulaDialog("cellule > 5", platform::IDCANCEL);
                      DrivenFormats::Click(window, Formats::ConditionButtonId);
                      EXPECT_EQ(window.GetItemText(Formats::ConditionId), String("effectif > 2"));
                      // This formula lacks its right-hand side, so OK is refused and the record's
                      // closed flag stays false.
                      refused = formulatest::AnswerFormulaDialog("effectif >");
                      DrivenFormats::Click(window, Formats::ConditionButtonId);
                      // The formula uses two names of the cell, cellule and colonne, so it passes
                      // the check only if the dialog was given those variables.
                      accepted = formulatest::AnswerFormulaDialog("cellule > 10 Ou colonne = \"Total\"");
                      DrivenFormats::Click(window, Formats::ConditionButtonId);
                      EXPECT_EQ(window.GetItemText(Formats::ConditionId), String("cellule > 10 Ou colonne = \"Total\""));
                  }),
              platform::IDOK);
    ASSERT_TRUE(cancelled->opened);
    EXPECT_EQ(cancelled->text, "effectif > 2") << "the dialog opens on the entry's condition";
    ASSERT_TRUE(refused->opened);
    EXPECT_FALSE(refused->closed);
    ASSERT_TRUE(accepted->closed) << "the cell's variables are known to the check";
    ASSERT_EQ(card->formats.GetCount(), 1);
    EXPECT_STREQ(card->formats.GetAt(0)->condition.GetText(), "cellule > 10 Ou colonne = \"Total\"");
}

} // namespace
