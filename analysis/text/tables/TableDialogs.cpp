/*
 * Runs the modal dialogs that set what the lexical cross table shows: its values, the order and
 * selection of its words, and its criterion with the categories kept. Each entry function goes
 * through Run, which puts the table and settings into one shared state and starts a dialog
 * procedure that reads them back from there. The procedures fill their controls on WM_INITDIALOG
 * and write them back on OK, and the entry functions return true only for OK. Anything else a
 * procedure needs, such as the criterion choices, must be in the state before Run. A new base or a
 * confirmed criterion clears countsValid, so that the table is counted again.
 */
#include "analysis/text/tables/TableDialogs.h"

#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/text/tables/LexicalTable.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;
using Index = std::size_t;

Index At(int n) { return static_cast<Index>(n); }

// The dialog being shown and what it edits (one at a time: they are modal).
struct DialogState
{
    // Null while the order dialog runs, so OrderProc must not use it.
    LexicalTable* table = nullptr;
    LexicalTableSettings* settings = nullptr;
    const CriterionChoices* choices = nullptr;
    int markedCount = 0;
    // Kept in the state rather than in the dialog, so the question picked survives the change from
    // one criterion template to the other.
    int chosen = 0; // the criterion dialog's question, an index of choices
};

DialogState& State()
{
    // A dialog procedure has no parameter of ours to carry these pointers, so the one static
    // object serves all the dialogs.
    static DialogState state;
    return state;
}

bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }
void Check(HWND dialog, int id, bool on) { (void)CheckDlgItem(dialog, id, on ? 1 : 0); }
// Touches only the given bit: setting 0x2 in 0x191D gives 0x191F, and clearing it again restores
// 0x191D.
void SetBit(LexicalTableSettings& s, int bit, bool on) { s.options = on ? s.options | bit : s.options & ~bit; }

// The low word of a WM_COMMAND wParam is the control's id; the high word holds the notification
// code.
int CommandOf(platform::WPARAM wParam) { return static_cast<int>(wParam & 0xFFFF); }

// OK and Cancel end the dialog; true when the command was one of them.
bool Ended(HWND dialog, int id)
{
    if (id != platform::IDOK && id != platform::IDCANCEL)
        return false;
    platform::EndDialog(dialog, id);
    return true;
}

// A change of the base of the index and the percentages needs a new count.
void SetBase(LexicalTable& t, LexicalTableSettings& s, bool whole)
{
    // The comparison must come before SetBit, which overwrites the old base. Confirming an
    // unchanged base keeps the counts.
    if (whole != s.Has(WholeLexiconBase))
        t.countsValid = false;
    SetBit(s, WholeLexiconBase, whole);
}

platform::INT_PTR ValuesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    DialogState& d = State();
    LexicalTableSettings& s = *d.settings;
    // radios and kinds run in parallel: entry k of one belongs to entry k of the other, both when
    // filling the dialog and when reading it.
    constexpr int radios[] = {CountsRadio, RowPercentRadio, ColumnPercentRadio, IndexRadio};
    constexpr int kinds[] = {CountValues, RowPercentValues, ColumnPercentValues, SpecificityValues};
    if (message == platform::WM_INITDIALOG)
    {
        for (Index k = 0; k < 4; k++)
            Check(dialog, radios[k], s.valueKind == kinds[k]);
        Check(dialog, WholeLexiconBox, s.Has(WholeLexiconBase));
        // With expression rows the index and its base are not offered.
        (void)ShowDlgItemIf(dialog, IndexRadio, d.table->rowsAreWords);
        (void)ShowDlgItemIf(dialog, WholeLexiconBox, d.table->rowsAreWords);
        (void)EnableDlgItemIf(dialog, WholeLexiconBox, s.valueKind == SpecificityValues);
        // Returning nonzero from WM_INITDIALOG lets Windows give the focus to the first control.
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = CommandOf(wParam);
    // Relies on the four radio ids being consecutive. The base box follows the index radio at
    // once, without waiting for OK.
    if (id >= CountsRadio && id <= IndexRadio)
        (void)EnableDlgItemIf(dialog, WholeLexiconBox, Checked(dialog, IndexRadio));
    if (id == platform::IDOK)
    {
        for (Index k = 0; k < 4; k++)
            if (Checked(dialog, radios[k]))
                s.valueKind = kinds[k];
        // With expression rows the box is hidden, so the base stays as it was and the counts
        // remain valid.
        if (d.table->rowsAreWords)
            SetBase(*d.table, s, Checked(dialog, WholeLexiconBox));
    }
    return Ended(dialog, id) ? 1 : 0;
}

platform::INT_PTR OrderProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    LexicalTableSettings& s = *State().settings;
    if (message == platform::WM_INITDIALOG)
    {
        Check(dialog, LexiconOrderRadio, s.specificWordsOrder == 0);
        Check(dialog, SpecificityOrderRadio, s.specificWordsOrder == 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = CommandOf(wParam);
    // Anything but the specificity radio means lexicon order, so the setting is always 0 or 1.
    if (id == platform::IDOK)
        s.specificWordsOrder = Checked(dialog, SpecificityOrderRadio) ? 1 : 0;
    return Ended(dialog, id) ? 1 : 0;
}

platform::INT_PTR SpecificValuesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    DialogState& d = State();
    LexicalTableSettings& s = *d.settings;
    if (message == platform::WM_INITDIALOG)
    {
        Check(dialog, ShowCountBox, s.Has(ShowCount));
        Check(dialog, ShowValueBox, s.Has(ShowValue));
        Check(dialog, WholeLexiconBox, s.Has(WholeLexiconBase));
        (void)ShowDlgItemIf(dialog, WholeLexiconBox, d.table->rowsAreWords);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = CommandOf(wParam);
    if (id == platform::IDOK)
    {
        // These two bits only change what the cells show, so the counts stay valid; only the base,
        // through SetBase, can ask for a new count.
        SetBit(s, ShowCount, Checked(dialog, ShowCountBox));
        SetBit(s, ShowValue, Checked(dialog, ShowValueBox));
        if (d.table->rowsAreWords)
            SetBase(*d.table, s, Checked(dialog, WholeLexiconBox));
    }
    return Ended(dialog, id) ? 1 : 0;
}

// The selection dialog's boxes and the option bits they stand for.
struct SelectionBox
{
    int id;
    int bit;
};
// The same pairs fill the boxes on opening and read them on OK, so a further option bit needs only
// an entry here and a box in the template.
constexpr SelectionBox SelectionBoxes[] = {
    {12, IncludeExclusiveWords}, {13, IncludeWordsCommonToAll}, {17, IncludeWordsCommonToSome},
    {18, MarkedWordsOnly},       {14, UseSpecificityThreshold}, {19, KeepPositive},
    {22, KeepNegative},          {20, UseFrequencyThreshold},   {15, LimitWordsPerCategory},
};
constexpr int ThresholdCombo = 9, FrequencyEdit = 21, LimitEdit = 8;
// Indexed by scope, and the ids run the other way: scope 0 is radio 33 and scope 2 is radio 31.
constexpr int ScopeRadios[] = {33, 32, 31}; // scope 0, 1, 2

// Greys the fields that belong to an unticked box: the threshold with its two sign boxes, the
// frequency with its scope radios, and the limit. It reads the boxes themselves, so they must be
// set before it is called.
void EnableSelection(HWND dialog)
{
    const bool threshold = Checked(dialog, 14);
    for (const int id : {ThresholdCombo, 19, 22})
        (void)EnableDlgItemIf(dialog, id, threshold);
    const bool frequency = Checked(dialog, 20);
    for (const int id : {FrequencyEdit, 31, 32, 33})
        (void)EnableDlgItemIf(dialog, id, frequency);
    (void)EnableDlgItemIf(dialog, LimitEdit, Checked(dialog, 15));
}

void FillThresholds(HWND dialog)
{
    // The combo offers three preset levels and the level in use. That level may equal a preset,
    // hence the add-once call and the search for its text instead of a fixed position.
    const double current = RetainedLevel(0);
    ClearCombo(dialog, ThresholdCombo);
    for (int k = 0; k < 3; k++)
        (void)AddComboStringOnce(dialog, ThresholdCombo, FormatThreshold(SignificanceThresholds()[0][At(k)], 0));
    const std::string shown = FormatThreshold(current, 0);
    (void)AddComboStringOnce(dialog, ThresholdCombo, shown);
    (void)SetComboSelection(dialog, ThresholdCombo, FindComboString(dialog, ThresholdCombo, shown));
}

// The threshold read back from the combo's text (a decimal comma taken as a point).
void ReadThreshold(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, ThresholdCombo, &text, 64);
    // "2,5" becomes "2.5" before strtod reads it.
    for (char& ch : text)
        ch = ch == ',' ? '.' : ch;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text that does not start with a number leaves end at the beginning and is ignored, as are
    // zero and negative values; the former threshold then stays.
    if (end != text.c_str() && value > 0)
        SignificanceThresholds()[0][3] = value;
}

platform::INT_PTR SelectionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    DialogState& d = State();
    LexicalTableSettings& s = *d.settings;
    if (message == platform::WM_INITDIALOG)
    {
        // Boxes that are hidden or disabled below are filled too, because OK reads them all and
        // would otherwise clear their bits.
        for (const SelectionBox& box : SelectionBoxes)
            Check(dialog, box.id, s.Has(box.bit));
        for (int scope = 0; scope < 3; scope++)
            Check(dialog, ScopeRadios[scope], s.frequencyThresholdScope == scope);
        SetDlgItemNumber(dialog, FrequencyEdit, s.frequencyThreshold);
        SetDlgItemNumber(dialog, LimitEdit, s.wordsPerCategory);
        FillThresholds(dialog);
        (void)EnableDlgItemIf(dialog, 17, d.table->activeCategoryCount >= 3);
        (void)EnableDlgItemIf(dialog, 18, d.markedCount > 0);
        // The limit is the specific words' own.
        for (const int id : {15, LimitEdit, 16})
            (void)ShowDlgItemIf(dialog, id, d.table->tableKind == SpecificWordsList);
        // Comes last, once the boxes it reads have been filled.
        EnableSelection(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = CommandOf(wParam);
    // The boxes that own an edit field. Ticking one moves the focus to its field and selects the
    // whole text, ready to be typed over; unticking only greys the field.
    if (id == 14 || id == 15 || id == 20)
    {
        EnableSelection(dialog);
        const int edit = id == 14 ? ThresholdCombo : id == 15 ? LimitEdit : FrequencyEdit;
        if (Checked(dialog, id))
        {
            (void)FocusDlgItem(dialog, edit);
            SelectEditText(dialog, edit, 0, -1);
        }
        return 1;
    }
    if (id == platform::IDOK)
    {
        for (const SelectionBox& box : SelectionBoxes)
            SetBit(s, box.bit, Checked(dialog, box.id));
        for (int scope = 0; scope < 3; scope++)
            if (Checked(dialog, ScopeRadios[scope]))
                s.frequencyThresholdScope = scope;
        int value = 0;
        // A number that cannot be read keeps the former setting, and a negative one becomes 0.
        if (ReadDlgItemInt(dialog, FrequencyEdit, &value) != 0)
            s.frequencyThreshold = std::max(0, value);
        // The limit is read only where its field is visible, and it is never below 1, so a limited
        // list can still show a word.
        if (d.table->tableKind == SpecificWordsList && ReadDlgItemInt(dialog, LimitEdit, &value) != 0)
            s.wordsPerCategory = std::max(1, value);
        // Goes to the shared significance settings and not to s. It is done whether or not the
        // threshold box is ticked.
        ReadThreshold(dialog);
        d.table->selectionAsked = true;
    }
    return Ended(dialog, id) ? 1 : 0;
}

// The category list of the chosen question: every label, all but category
// 0 selected unless left out before.
void FillCategories(HWND dialog)
{
    DialogState& d = State();
    if (platform::GetDlgItem(dialog, CriterionCategoryList) == nullptr)
        return;
    (void)ClearList(dialog, CriterionCategoryList);
    const std::vector<std::string>& labels = d.choices->labels[At(d.chosen)];
    // The marks in categoryExcluded are numbered by the table's own criterion, so they mean
    // nothing for another question's labels.
    const bool current = d.choices->questions[At(d.chosen)] == d.table->criterion;
    for (Index c = 0; c < labels.size(); c++)
    {
        (void)AddListString(dialog, CriterionCategoryList, labels[c]);
        const bool leftOut = current && c < d.table->categoryExcluded.size() &&
                             (d.table->categoryExcluded[c] & CategoryLeftOut) != 0;
        (void)SelectListItems(dialog, CriterionCategoryList, static_cast<int>(c), c > 0 && !leftOut);
    }
}

// OK: the criterion and, with the list, the categories left out (at least
// two kept, else the dialog stays open).
bool ConfirmCriterion(HWND dialog)
{
    DialogState& d = State();
    LexicalTable& t = *d.table;
    const int question = d.choices->questions[At(d.chosen)];
    std::vector<unsigned char> leftOut;
    if (platform::GetDlgItem(dialog, CriterionCategoryList) != nullptr)
    {
        const int count = GetListCount(dialog, CriterionCategoryList);
        // Checked before anything in the table is written, so a refusal leaves the criterion and
        // the counts as they were.
        if (GetListSelectedCount(dialog, CriterionCategoryList) < 2)
            return false;
        for (int c = 0; c < count; c++)
            leftOut.push_back(IsListItemSelected(dialog, CriterionCategoryList, c) > 0 ? 0 : CategoryLeftOut);
    }
    // Exclusion marks are stored by category number and cannot carry over to another question. The
    // same question keeps its marks, which matters when the dialog has no category list.
    if (question != t.criterion)
        t.categoryExcluded.clear();
    t.criterion = question;
    if (!leftOut.empty())
    {
        // The table keeps the marks across its new count (the categories' number stays).
        t.categoryCount = static_cast<int>(leftOut.size()) - 1;
        // Five labels give categoryCount 4 and a vector of at least 7 entries, which covers
        // categories 0 to 4 and the total's index 5. New entries start as not excluded.
        t.categoryExcluded.resize(std::max(t.categoryExcluded.size(), leftOut.size() + 2), 0);
        // Only the left-out bit is replaced; the bit for a category without observations stays.
        for (Index c = 0; c < leftOut.size(); c++)
            t.categoryExcluded[c] = static_cast<unsigned char>((t.categoryExcluded[c] & ~CategoryLeftOut) | leftOut[c]);
    }
    // Set even when the same question is confirmed, since the categories kept may have changed.
    t.countsValid = false;
    return true;
}

platform::INT_PTR CriterionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    DialogState& d = State();
    if (message == platform::WM_INITDIALOG)
    {
        ClearCombo(dialog, CriterionCombo);
        for (const std::string& name : d.choices->names)
            AddComboString(dialog, CriterionCombo, name);
        (void)SetComboSelection(dialog, CriterionCombo, d.chosen);
        FillCategories(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = CommandOf(wParam);
    // The combo sends WM_COMMAND for several events; only a change of selection should refill the
    // category list.
    const unsigned notification = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (id == CriterionCombo && notification == platform::CBN_SELCHANGE)
    {
        // The combo position serves directly as the index into choices, so the names must stay in
        // that order. No selection, reported as a negative number, falls back to the first
        // question.
        d.chosen = std::max(0, GetComboSelection(dialog, CriterionCombo));
        // Another question: no category is left out any longer.
        for (unsigned char& bits : d.table->categoryExcluded)
            bits = static_cast<unsigned char>(bits & ~CategoryLeftOut);
        FillCategories(dialog);
        return 1;
    }
    if (id == ClearCategoriesButton || id == AllCategoriesButton)
    {
        (void)SelectListItems(dialog, CriterionCategoryList, -1, id == AllCategoriesButton);
        return 1;
    }
    if (id == SwitchTemplateButton)
    {
        // Stored in the settings, so the next opening uses the same template. The special end code
        // tells ChooseTableCriterion to open the dialog again rather than take it as OK or Cancel.
        d.settings->chooseCategories = !d.settings->chooseCategories;
        platform::EndDialog(dialog, SwitchTemplateCode);
        return 1;
    }
    // Returning here without ending the dialog keeps it open when fewer than two categories are
    // selected.
    if (id == platform::IDOK && !ConfirmCriterion(dialog))
        return 1;
    return Ended(dialog, id) ? 1 : 0;
}

// The pointers must be set before the dialog starts, because WM_INITDIALOG already uses them.
// Returns the code given to EndDialog.
platform::INT_PTR Run(const char* name, platform::DLGPROC proc, LexicalTable* table, LexicalTableSettings& settings)
{
    DialogState& d = State();
    d.table = table;
    d.settings = &settings;
    return RunModalDialog(name, proc);
}

} // namespace

bool ChooseTableValues(LexicalTable& table, LexicalTableSettings& settings)
{
    return Run(TableValuesTemplate, ValuesProc, &table, settings) == platform::IDOK;
}

bool ChooseSpecificWordsOrder(LexicalTableSettings& settings)
{
    return Run(SpecificOrderTemplate, OrderProc, nullptr, settings) == platform::IDOK;
}

bool ChooseSpecificWordsValues(LexicalTable& table, LexicalTableSettings& settings)
{
    return Run(SpecificValuesTemplate, SpecificValuesProc, &table, settings) == platform::IDOK;
}

bool SelectTableWordsDialog(LexicalTable& table, LexicalTableSettings& settings, int markedCount)
{
    State().markedCount = markedCount;
    return Run(SelectWordsTemplate, SelectionProc, &table, settings) == platform::IDOK;
}

bool ChooseTableCriterion(LexicalTable& table, LexicalTableSettings& settings, const CriterionChoices& choices)
{
    // Must come first: with no question, index 0 would already be out of range in FillCategories
    // and ConfirmCriterion.
    if (choices.questions.empty())
    {
        ShowShellMessage(0, "Pas de variable fermée ; impossible de construire un tableau lexical.", {});
        return false;
    }
    DialogState& d = State();
    d.choices = &choices;
    d.chosen = 0;
    // Opens on the table's present criterion, or on the first question when that criterion is not
    // among the choices.
    for (Index k = 0; k < choices.questions.size(); k++)
        if (choices.questions[k] == table.criterion)
            d.chosen = static_cast<int>(k);
    // "O+" switches between the two templates; the categories are offered for word rows only.
    for (;;)
    {
        // Worked out again on each turn, because the switch button changes chooseCategories while
        // the dialog is open. Expression rows get the short template whatever the setting.
        const bool categories = settings.chooseCategories && table.rowsAreWords;
        const platform::INT_PTR done =
            Run(categories ? CriterionCategoriesTemplate : CriterionTemplate, CriterionProc, &table, settings);
        if (done != SwitchTemplateCode)
            return done == platform::IDOK;
    }
}

} // namespace quorin
