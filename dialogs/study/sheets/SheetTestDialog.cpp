/*
 * Lets the user try three significance thresholds, one per kind of test, on the relations between
 * a sheet's variable cards, and then apply the outcome to the sheet. A change of scope, strictness
 * or rules ends in Refresh, which has the sheet compute its tests again and then shows a mean and
 * a count for each kind. A change of threshold only counts again, through ReadThreshold and
 * ShowThreshold. The thresholds and the strict flag live in the study's Statistics, which is
 * edited in place; with no study that pointer is null and the methods that need it return early or
 * skip that part. OnOK alone touches the relations.
 */
#include "dialogs/study/sheets/SheetTestDialog.h"

#include "core/text/NumberText.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "dialogs/study/sheets/RelationThresholdTexts.h"
#include "objects/Object.h"
#include "objects/drawn/RelationServices.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "shell/options/SetupProperties.h"
#include "shell/settings/Setup.h"
#include "stats/Statistics.h"
#include "stats/StatisticsSettings.h"
#include "study/Study.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace
{

enum SheetTestControl
{
    TestApplyTo = 3,
    TestStrict = 19,
    TestOptions = 20,
    TestDown = 21,
    TestUp = 22,
    TestRules = 23,
    TestEnrich = 24,
    TestDocument = 25,
    TestModel = 26,
    TestLimit = 27,
    TestLimitCard = 28,
};

// The thresholds page of the options sheet.
constexpr int TestThresholdsPage = 33154;

// One block per kind of test: its check, its three statics and its combo.
struct SheetTestBlock
{
    int check;
    int mean;
    int combo;
    int symbol;
    int count;
    const char* key;
};

// The row number is the kind of test used throughout: it also indexes Statistics::thresholds and
// the first three remembered values, and it is what RelationKindOfTest converts. Reordering the
// rows would pair controls with the wrong thresholds.
constexpr SheetTestBlock SheetTestBlocks[3] = {
    {4, 5, 6, 7, 8, "FF"},
    {9, 10, 11, 12, 13, "FN"},
    {14, 15, 16, 17, 18, "NN"},
};

// The text of a static up to and including its first "=" and the blank after it.
String SheetTestMeanPrefix(const String& text)
{
    // Keeps the label so that Refresh can replace the old value instead of adding to it. In "r
    // (mean = 0.30)" the sign is at 8, so the first 10 characters "r (mean = " stay, and the
    // caller adds the new mean and the closing bracket.
    const int equal = text.Find("=", true);
    return equal < 0 ? text : text.Left(equal + 2);
}

} // namespace

// The array is writable and shared by each opening of the dialog: OnInitDialog shows it and OnOK
// alone writes it, so a cancelled dialog leaves it as it was.
bool* SheetTestDialog::Remembered()
{
    static bool values[6] = {true, true, true, true, false, false};
    return values;
}

// The card may be null, which stands for no limit to one card. The scope starts on the selection
// as soon as a variable card is selected on the sheet.
SheetTestDialog::SheetTestDialog(Sheet& sheet, Object* card, Setup& setup)
    : Dialog("IDD_SHEET_TEST"), sheet(sheet), card(card), setup(setup),
      statistics(sheet.GetStudy() ? &sheet.GetStudy()->statistics : nullptr), selectedOnly(sheet.HasSelectedObjects(KindVariableCard, false))
{
    MapControl(TestApplyTo, platform::CBN_SELCHANGE, [this] { OnLimit(); });
    MapCommand(TestLimit, [this] { OnLimit(); });
    MapControl(TestLimitCard, platform::CBN_SELCHANGE, [this] { OnLimit(); });
    MapCommand(TestStrict, [this] { OnStrict(); });
    MapCommand(TestOptions, [this] { OnOptions(); });
    MapCommand(TestRules, [this] { OnRules(); });
    MapCommand(TestDown, [this] { OnStep(-1); });
    MapCommand(TestUp, [this] { OnStep(1); });
    MapCommand(TestEnrich, [this] { OnModelCheck(TestEnrich); });
    MapCommand(TestModel, [this] { OnModelCheck(TestModel); });
    for (int kind = 0; kind < 3; ++kind)
    {
        const int combo = SheetTestBlocks[kind].combo;
        // When a line is picked, Windows sends this notification before the edit field takes the
        // new text, so the value has to come from the list. For typed text the edit field is
        // already right.
        MapControl(combo, platform::CBN_SELCHANGE, [this, kind] { ReadThreshold(kind, true); });
        MapControl(combo, platform::CBN_EDITCHANGE, [this, kind] { ReadThreshold(kind, false); });
    }
}

bool SheetTestDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    Strings scopes;
    (void)scopes.AddString(InterfaceText("Appliquer à tous"));
    (void)scopes.AddString(InterfaceText("Appliquer à la sélection"));
    FillComboBox(GetItem(TestApplyTo).GetHandle(), scopes);
    SetComboSelection(TestApplyTo, selectedOnly ? 1 : 0);
    EnableItem(TestApplyTo, selectedOnly);
    sheet.GetVariableRules(rules);
    FillThresholds();
    const bool* remembered = Remembered();
    for (int kind = 0; kind < 3; ++kind)
        CheckItem(SheetTestBlocks[kind].check, remembered[kind]);
    CheckItem(TestEnrich, remembered[3]);
    CheckItem(TestDocument, remembered[4]);
    CheckItem(TestModel, remembered[5]);
    CheckItem(TestStrict, statistics && statistics->strict != 0);
    CheckItem(TestLimit, card != nullptr);
    sheet.FillVariableCardCombo(GetItem(TestLimitCard).GetHandle());
    sheet.SelectVariableCardInCombo(GetItem(TestLimitCard).GetHandle(), card);
    // Must come last: it reads the card and the scope back from the controls filled above, then
    // runs the first computation.
    OnLimit();
    return true;
}

platform::LRESULT SheetTestDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {5, 7, 8, 10, 12, 13, 15, 17, 18}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

void SheetTestDialog::FillThresholds()
{
    if (!statistics)
        return;
    const Statistics& values = *statistics;
    // While this is set ReadThreshold returns at once, so notifications raised by the filling are
    // not taken for the user's input and written to the settings.
    filling = true;
    for (int kind = 0; kind < 3; ++kind)
    {
        const int combo = SheetTestBlocks[kind].combo;
        FillComboBox(GetItem(combo).GetHandle(), RelationThresholdChoices(values, kind));
        SetItemText(combo, RelationThresholdText(kind, values.thresholds[kind]));
    }
    filling = false;
}

void SheetTestDialog::ReadThreshold(int kind, bool fromList)
{
    if (filling || !statistics)
        return;
    const int combo = SheetTestBlocks[kind].combo;
    // Without a chosen line the edit text is used, even when the call comes from the list.
    const int chosen = GetComboSelection(combo);
    const String text =
        fromList && chosen >= 0 ? GetComboBoxText(GetItem(combo).GetHandle(), chosen) : GetItemText(combo);
    const double value = ParseRelationThreshold(kind, text);
    // The value goes to three places: the study's statistics, the setup entry named by the block's
    // key, and the program's StatisticsSettings. OnStrict does the same for its flag, so a new
    // setting of this sort needs all three.
    statistics->thresholds[kind] = value;
    setup.SetSetting("Seuils", SheetTestBlocks[kind].key, FormatReal("%.12lg", value));
    StatisticsSettings defaults = GetStatisticsSettings();
    defaults.thresholds[static_cast<std::size_t>(kind)] = value;
    SetStatisticsSettings(defaults);
    // The test results do not depend on the threshold, so a new count is enough. The combo's own
    // text is left alone, which keeps the user's typing undisturbed.
    ShowThreshold(kind);
}

void SheetTestDialog::ShowThreshold(int kind)
{
    if (!statistics)
        return;
    const SheetTestBlock& block = SheetTestBlocks[kind];
    const double threshold = statistics->thresholds[kind];
    SetItemText(block.symbol, Literal(RelationThresholdSymbol(*statistics, kind, threshold)));
    // With 3 significant tests out of 10 the count reads "3 sur 10", in the interface language.
    const Sheet::RelationSummary summary = sheet.SummariseTests(RelationKindOfTest(kind), threshold, card, selectedOnly);
    SetItemText(block.count, IntegerText(summary.significant) + " " + InterfaceText("sur") + " " +
                                 IntegerText(summary.tested));
}

void SheetTestDialog::Refresh()
{
    if (!statistics)
        return;
    if (!sheet.ComputeRelationTests(card, selectedOnly))
    {
        // Interrupted: the dialog ends as cancelled.
        OnCancel();
        return;
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        const SheetTestBlock& block = SheetTestBlocks[kind];
        const double threshold = statistics->thresholds[kind];
        const Sheet::RelationSummary summary = sheet.SummariseTests(RelationKindOfTest(kind), threshold, card, selectedOnly);
        SetItemText(block.mean,
                    SheetTestMeanPrefix(GetItemText(block.mean)) + RelationThresholdText(kind, summary.mean) + ")");
        ShowThreshold(kind);
        // A kind without a tested pair has its five controls disabled. Its check keeps its state,
        // and OnOK reads that state all the same.
        for (int id : {block.check, block.mean, block.combo, block.symbol, block.count})
            EnableItem(id, summary.tested > 0);
    }
}

void SheetTestDialog::OnLimit()
{
    const bool limited = IsItemChecked(TestLimit);
    EnableItem(TestLimitCard, limited);
    // Null makes the sheet consider all the pairs in scope. The combo keeps its line while
    // disabled, so checking the limit again brings the same card back.
    card = limited ? sheet.GetVariableCardFromCombo(GetItem(TestLimitCard).GetHandle()) : nullptr;
    selectedOnly = GetComboSelection(TestApplyTo) == 1;
    Refresh();
}

void SheetTestDialog::OnStrict()
{
    const bool strict = IsItemChecked(TestStrict);
    if (statistics)
        statistics->strict = strict ? 1 : 0;
    setup.SetSetting("Calculs", "Strict", IntegerText(strict ? 1 : 0));
    StatisticsSettings defaults = GetStatisticsSettings();
    defaults.strict = strict ? 1 : 0;
    SetStatisticsSettings(defaults);
    Refresh();
}

void SheetTestDialog::OnOptions()
{
    (void)ShowSetupProperties(setup, sheet.GetStudy(), TestThresholdsPage);
    // The options may have changed the study's flag. The check has to take it over before OnStrict
    // runs, since OnStrict writes the check's state back to the study and would otherwise restore
    // the old value.
    CheckItem(TestStrict, statistics && statistics->strict != 0);
    FillThresholds();
    OnStrict();
}

// The rules reach the cards at once: a cancel of this dialog keeps them.
void SheetTestDialog::OnRules()
{
    StatisticRulesDialog dialog(rules, sheet.GetStudy(), nullptr);
    if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    // The rules go only to the selected cards when the scope is the selection. The tests depend on
    // them, hence a full Refresh and not just a new count.
    sheet.SetVariableRules(rules, selectedOnly);
    Refresh();
}

void SheetTestDialog::OnStep(int step)
{
    // The sheet moves the thresholds, then the combos are filled from them. Reading each combo
    // back saves the new values and updates the counts; what is stored in the end is the displayed
    // text parsed again.
    sheet.StepThresholds(step, selectedOnly, false, true);
    FillThresholds();
    for (int kind = 0; kind < 3; ++kind)
        ReadThreshold(kind, false);
}

// Unchecking a box leaves the other alone, so both may be off.
void SheetTestDialog::OnModelCheck(int id)
{
    // Enriching and testing the model exclude each other.
    if (IsItemChecked(id))
        CheckItem(id == TestEnrich ? TestModel : TestEnrich, false);
}

void SheetTestDialog::OnOK()
{
    bool* remembered = Remembered();
    for (int kind = 0; kind < 3; ++kind)
        remembered[kind] = IsItemChecked(SheetTestBlocks[kind].check);
    const bool enrich = IsItemChecked(TestEnrich);
    const bool document = IsItemChecked(TestDocument);
    const bool test = IsItemChecked(TestModel);
    remembered[3] = enrich;
    remembered[4] = document;
    remembered[5] = test;
    if (statistics)
    {
        // One answer to the removal question serves the three kinds.
        int state = 0;
        for (int kind = 0; kind < 3; ++kind)
        {
            // Two numberings meet here: the loop index serves the thresholds and the remembered
            // checks, while the sheet's methods expect the converted kind.
            const int relationKind = RelationKindOfTest(kind);
            // An unchecked kind is not skipped: its relations go through KeepStrongestRelations
            // with 0 instead of being tested against the threshold.
            if (remembered[kind])
                sheet.TestRelations(relationKind, statistics->thresholds[kind], card, selectedOnly, enrich,
                                    enrich, document, test ? 1 : 0, false, &state);
            else
                sheet.KeepStrongestRelations(relationKind, 0, card, selectedOnly, document);
        }
        sheet.UpdateThresholdsText(remembered[0], remembered[1], remembered[2]);
    }
    Dialog::OnOK();
}
