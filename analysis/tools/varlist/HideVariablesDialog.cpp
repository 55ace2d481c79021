/*
 * Lets the user mark variables as hidden or shown in a list with one line per question. Row q
 * stands for question q throughout, so Fill, UpdateButtons and Change use the same index for both.
 * Each change is written to the question's Cachee field at once, so closing the dialog does not
 * undo it. ShowHideVariables then refreshes the survey state if the document is marked as
 * modified.
 */
#include "analysis/tools/varlist/VariableListTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int VariableList = 4;
constexpr int ShowButton = 14;
constexpr int HideButton = 13;
constexpr int NoneButton = 8;
constexpr int AllButton = 12;
constexpr int HideCheck = 5;
constexpr int CountText = 15;

// The table is indexed by the type itself, with an unused entry at 0; types outside 1 to 8 give an
// empty text.
const char* TypeText(int type)
{
    static const char* const texts[] = {"",           "F (unique)",  "F (multiples)", "F (ordonnées)", "O (numérique)",
                                        "F (échelle)", "O (texte)", "O (code)",      "O (date)"};
    return type >= 1 && type <= 8 ? texts[type] : "";
}

// Limits the labels so that the whole list stays within a total size. Up to 64000 characters,
// counting 16 extra per line, labels may have 511. Beyond that each line gets an equal share: 800
// questions give 64000 / 800 - 56 = 24 characters.
int LabelWidth(const SurveyDocument& doc)
{
    long long total = 0;
    for (const auto& q : doc.questions)
        total += q->Libelle.GetLength() + q->Variable.GetLength() + 16;
    // The test for an empty survey also protects the division below.
    if (total < 64001 || doc.QuestionCount() == 0)
        return 511;
    // From 1123 questions on the share drops to 0 or less, so one character is kept.
    return std::max(1, 64000 / doc.QuestionCount() - 56);
}

// Builds the tab-separated columns. The "x" marks a variable that is shown, not a hidden one: a
// visible third question Age starts with "x", then "3-Age". A cut label ends with three dots
// beyond the width.
std::string LineOf(const SurveyDocument& doc, int q, int width)
{
    const QuestionRecord& r = doc.Question(q);
    std::string label = r.Libelle.Get();
    if (static_cast<int>(label.size()) > width)
        label = label.substr(0, static_cast<std::size_t>(width)) + "...";
    return std::string(r.Cachee ? "" : "x") + "\t" + std::to_string(q + 1) + "-" + r.Variable.Get() + "\t" +
           FrenchText(TypeText(r.Type)) + "\t" + label;
}

struct HideState
{
    SurveyDocument* doc = nullptr;
    int width = 511;
};

void Fill(HWND dialog, HideState& s)
{
    (void)ClearList(dialog, VariableList);
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        (void)AddListString(dialog, VariableList, LineOf(*s.doc, q, s.width));
}

// A selection holding both hidden and shown variables enables both buttons; an empty one disables
// them.
void UpdateButtons(HWND dialog, HideState& s)
{
    bool hidden = false;
    bool shown = false;
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        if (IsListItemSelected(dialog, VariableList, q) > 0)
            (s.doc->Question(q).Cachee ? hidden : shown) = true;
    (void)EnableDlgItemIf(dialog, ShowButton, hidden);
    (void)EnableDlgItemIf(dialog, HideButton, shown);
    // Zero takes the singular form, as French requires.
    const int count = GetListSelectedCount(dialog, VariableList);
    SetDlgItemString(dialog, CountText,
                     std::to_string(count) + (count > 1 ? FrenchText(" éléments sélectionnés")
                                                        : FrenchText(" élément sélectionné")));
}

// Applies one state to the selected rows, or to all questions while Ctrl is held, whatever is
// selected.
void Change(HWND dialog, HideState& s, int hidden)
{
    // GetKeyState returns a negative value while the key is down.
    const bool every = platform::GetKeyState(static_cast<int>(platform::VK_CONTROL)) < 0;
    for (int q = 0; q < s.doc->QuestionCount(); q++)
    {
        if (!every && IsListItemSelected(dialog, VariableList, q) <= 0)
            continue;
        // Questions already in the wanted state are passed over, so the document is marked as
        // modified only by a real change.
        if (s.doc->Question(q).Cachee == hidden)
            continue;
        s.doc->Question(q).Cachee = hidden;
        s.doc->modified = true;
        // A few selected rows are replaced one by one; when every question is treated, the list is
        // rebuilt once after the loop instead.
        if (!every)
            ReplaceListItem(dialog, VariableList, q, LineOf(*s.doc, q, s.width));
    }
    if (every)
        Fill(dialog, s);
    (void)SelectListItems(dialog, VariableList, -1, false);
    // The selection has just been cleared, so this disables both buttons and sets the count to 0.
    UpdateButtons(dialog, s);
}

platform::INT_PTR HideProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<HideState*>(lParam);
        const int stops[] = {10, 100, 160};
        (void)SetListTabStops(dialog, VariableList, 3, stops);
        (void)platform::SendDlgItemMessage(dialog, VariableList, platform::LB_SETHORIZONTALEXTENT, 800, 0);
        // The list has to be filled before the buttons are updated, since they are worked out from
        // its rows.
        Fill(dialog, s);
        (void)CheckDlgItem(dialog, HideCheck, HideOption() ? 1 : 0);
        UpdateButtons(dialog, s);
        return 1;
    }
    auto* s = reinterpret_cast<HideState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case VariableList: UpdateButtons(dialog, *s); break;
    case ShowButton: Change(dialog, *s, 0); break;
    case HideButton: Change(dialog, *s, 1); break;
    case NoneButton:
    // Row -1 addresses all rows at once, and the button pressed decides whether they are selected
    // or cleared.
    case AllButton:
        (void)SelectListItems(dialog, VariableList, -1, platform::LOWORD(wParam) == AllButton);
        UpdateButtons(dialog, *s);
        break;
    // Windows also sends this id for Escape and the close box, so the hide option is saved however
    // the dialog is closed.
    case 2:
        HideOption() = IsDlgItemChecked(dialog, HideCheck) == 1;
        platform::EndDialog(dialog, 2);
        break;
    default: break;
    }
    return 1;
}

} // namespace

int ShowHideVariables(SurveyDocument& doc)
{
    ClearPendingMarks(doc);
    HideState state;
    state.doc = &doc;
    // Worked out once before the dialog opens; hiding changes neither names nor labels, so the
    // width stays right.
    state.width = LabelWidth(doc);
    (void)RunModalDialog("IDD_280_CACHEVAR", HideProc, reinterpret_cast<platform::LPARAM>(&state));
    // The flag may already be set on entry, so the refresh can run even when nothing was changed
    // in the dialog.
    if (doc.modified)
    {
        // The lists follow the new marks; the questionnaire is saved by the refresh.
        RefreshSurveyState(doc);
    }
    return 1;
}

} // namespace quorin::tools
