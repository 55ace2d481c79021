/*
 * Edits the survey's skip rules in a modal dialog. SkipRulesEditor changes doc.questionnaire.jumps
 * in place and keeps one described line per rule at the same index, while the window code only
 * carries values between that model and the controls. A change in a field goes through ReadRule to
 * SetRule, and ShowRule then sets the controls again from the stored rule. Opening may append an
 * empty rule, so each way out of the dialog has to reach Close, which purges incomplete rules.
 */
#include "analysis/design/rules/SkipRulesDialog.h"

#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/rules/SkipRules.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <memory>

namespace quorin
{

namespace
{

using platform::HWND;

enum SkipRuleControls : int
{
    RuleList = 3,
    AddButton = 4,
    SourceCombo = 5,
    DeleteButton = 6,
    ProfileButton = 7,
    ActiveCheck = 8,
    TargetCombo = 9,
    ConditionText = 10,
    MessageLine = 26,
    UnconditionalRadio = 33,
    ConditionalRadio = 34,
    EndRadio = 35,
    TargetRadio = 36,
};

// No range check: callers must have ruled out a selection of -1 first.
JumpRecord& RuleOf(SurveyDocument& doc, int k) { return doc.questionnaire.jumps[static_cast<std::size_t>(k)]; }

} // namespace

// With 254 rules a 255th, empty one is appended and selected; with 255 nothing is added and the
// last existing rule is selected. The lines are built after the append so that both tables have
// the same length.
SkipRulesEditor::SkipRulesEditor(SurveyDocument& document) : doc(document)
{
    auto& rules = doc.questionnaire.jumps;
    if (static_cast<int>(rules.size()) < MaxSkipRules)
    {
        rules.emplace_back();
        InitSkipRule(rules.back());
    }
    for (int k = 0; k < static_cast<int>(rules.size()); k++)
        lines.push_back(DescribeSkipRule(doc, k, true));
    selected = static_cast<int>(rules.size()) - 1;
}

void SkipRulesEditor::Describe(int k)
{
    if (k >= 0 && k < static_cast<int>(lines.size()))
        lines[static_cast<std::size_t>(k)] = DescribeSkipRule(doc, k, true);
}

void SkipRulesEditor::Select(int k)
{
    if (k >= 0 && k < static_cast<int>(lines.size()))
        selected = k;
}

// The target is stored even when the rule ends the questionnaire; the JumpWithoutTarget bit is
// what makes ShowRule leave it out.
void SkipRulesEditor::SetRule(int source, int target, bool unconditional, bool endsQuestionnaire)
{
    if (selected < 0)
        return;
    JumpRecord& r = RuleOf(doc, selected);
    r.Depart = source;
    r.Arrivee = target;
    // The two bits are independent: an unconditional end sets both, a conditional jump to a
    // question sets neither.
    r.Type = (unconditional ? JumpWithoutCondition : 0) | (endsQuestionnaire ? JumpWithoutTarget : 0);
    Describe(selected);
}

// Refuses while the selected rule or the last one is incomplete, the last being where a new empty
// rule sits. The test for a negative selection comes first, so the completeness checks get a valid
// index and the table is known not to be empty.
std::string SkipRulesEditor::Add()
{
    const int count = static_cast<int>(doc.questionnaire.jumps.size());
    if (count >= MaxSkipRules)
        return FillPlaceholders(FrenchText("Le nombre maximum de renvois (#) est atteint."),
                                {std::to_string(MaxSkipRules)});
    if (selected < 0 || !IsSkipRuleComplete(doc, selected) || !IsSkipRuleComplete(doc, count - 1))
        return FrenchText("Compléter la définition du renvoi.");
    doc.questionnaire.jumps.emplace_back();
    InitSkipRule(doc.questionnaire.jumps.back());
    // count is the size before the append, hence the index of the new rule.
    lines.push_back(DescribeSkipRule(doc, count, true));
    selected = count;
    return "";
}

// The line is erased at the same index as the rule, which keeps both tables in step because the
// purge preserves order. Deleting rule 2 of three selects rule 1; deleting rule 0 keeps 0, now the
// rule that followed. Deleting the only rule gives -1.
bool SkipRulesEditor::DeleteSelected()
{
    if (selected < 0)
        return lines.empty();
    std::vector<char> marks(doc.questionnaire.jumps.size(), 0);
    marks[static_cast<std::size_t>(selected)] = 1;
    PurgeMarkedSkipRules(doc, marks);
    lines.erase(lines.begin() + selected);
    selected = std::min(selected, static_cast<int>(lines.size()) - 1);
    return lines.empty();
}

// Rules were edited in place, so closing with close false does not undo them; it only leaves
// RenvoisActifs as it was. The purge can shorten the rule table without touching lines, so the
// editor should not be used afterwards.
void SkipRulesEditor::Close(bool close, bool rulesActive)
{
    if (close)
        doc.questionnaire.RenvoisActifs = rulesActive ? 1 : 0;
    PurgeIncompleteSkipRules(doc);
}

namespace
{

// Lives on the stack of OpenSkipRulesDialog; the window keeps only a pointer to it, valid for as
// long as the modal dialog runs.
struct DialogState
{
    SurveyDocument* doc = nullptr;
    SkipRulesEditor* editor = nullptr;
    // Set while ShowRule writes the controls, so that OnCommand drops the notifications this
    // causes instead of reading half-filled fields back into the rule.
    bool showing = false;
};

// Null for messages that arrive before WM_INITDIALOG has stored the pointer.
DialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<DialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// Questions are added in index order because the combo's selection index is stored directly as
// Depart or Arrivee. Sorting the entries would make rules point to the wrong questions.
void FillQuestionCombo(HWND dialog, int id, const SurveyDocument& doc)
{
    ClearCombo(dialog, id);
    for (int q = 0; q < doc.QuestionCount(); q++)
        AddComboString(dialog, id, NumberedQuestionName(doc, q) + " " + doc.Question(q).Libelle.Get());
}

// Without a valid selection a default record stands in, and both combos are cleared with -1. The
// target combo is also cleared for a rule that ends the questionnaire.
void ShowRule(HWND dialog, DialogState& s)
{
    s.showing = true;
    const int k = s.editor->Selected();
    SurveyDocument& doc = *s.doc;
    const bool valid = k >= 0 && k < static_cast<int>(doc.questionnaire.jumps.size());
    const JumpRecord empty{};
    const JumpRecord& r = valid ? doc.questionnaire.jumps[static_cast<std::size_t>(k)] : empty;
    const bool unconditional = (r.Type & JumpWithoutCondition) != 0;
    const bool ends = (r.Type & JumpWithoutTarget) != 0;
    (void)CheckDlgItem(dialog, ConditionalRadio, unconditional ? 0 : 1);
    (void)CheckDlgItem(dialog, UnconditionalRadio, unconditional ? 1 : 0);
    (void)CheckDlgItem(dialog, TargetRadio, ends ? 0 : 1);
    (void)CheckDlgItem(dialog, EndRadio, ends ? 1 : 0);
    (void)SetComboSelection(dialog, SourceCombo, valid ? r.Depart : -1);
    (void)SetComboSelection(dialog, TargetCombo, valid && !ends ? r.Arrivee : -1);
    // Describing works on a copy, since the rule is only read here.
    FilterRecord condition = r.condition;
    SetDlgItemString(dialog, ConditionText, valid && !unconditional ? DescribeFilter(doc, condition) : "");
    (void)EnableDlgItemIf(dialog, TargetCombo, !ends);
    (void)EnableDlgItemIf(dialog, ProfileButton, !unconditional);
    (void)ShowDlgItemIf(dialog, ConditionText, !unconditional);
    (void)SetListSelection(dialog, RuleList, k);
    s.showing = false;
}

// Refilling drops the list's selection, so callers follow with ShowRule, which sets it again.
void FillLines(HWND dialog, const SkipRulesEditor& editor)
{
    (void)ClearList(dialog, RuleList);
    for (const std::string& line : editor.Lines())
        (void)AddListString(dialog, RuleList, line);
}

// Copies all the fields into the selected rule, whichever one changed. ShowRule then brings
// dependent controls into line, for instance by clearing and disabling the target once the end is
// chosen.
void ReadRule(HWND dialog, DialogState& s)
{
    const int k = s.editor->Selected();
    s.editor->SetRule(GetComboSelection(dialog, SourceCombo), GetComboSelection(dialog, TargetCombo),
                      IsDlgItemChecked(dialog, UnconditionalRadio) != 0, IsDlgItemChecked(dialog, EndRadio) != 0);
    if (k >= 0)
        ReplaceListItem(dialog, RuleList, k, s.editor->Lines()[static_cast<std::size_t>(k)]);
    ShowRule(dialog, s);
}

void ShowLineMessage(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, MessageLine, text);
    (void)ShowDlgItemIf(dialog, MessageLine, !text.empty());
}

void DefineCondition(HWND dialog, DialogState& s)
{
    const int k = s.editor->Selected();
    if (k < 0)
        return;
    JumpRecord& r = RuleOf(*s.doc, k);
    // The code below works on conditions[0], so a rule without conditions first gets one.
    if (r.condition.conditions.empty())
    {
        r.condition.conditions.resize(1);
        ResetCondition(r.condition.conditions[0]);
    }
    // A condition with no variable yet starts on the rule's own source question.
    if (r.condition.conditions[0].Variable < 0)
        r.condition.conditions[0].Variable = r.Depart;
    if (const auto& edit = Designer().neighbours.editSelectionProfile)
    {
        // The neighbour edits the current filter: the rule's condition for the time.
        FilterRecord* before = s.doc->selection.currentFilter;
        // This points into the jumps vector, so the table must not be resized until the former
        // filter is put back.
        s.doc->selection.currentFilter = &r.condition;
        edit();
        s.doc->selection.currentFilter = before;
    }
    else
        (void)EditRecordProfile(*s.doc, r.condition, ProfileDialogMode::ObservationProfile);
    // The fields have not changed, but SetRule also rewrites the rule's line, which now has to
    // describe the new condition.
    ReadRule(dialog, s);
}

platform::INT_PTR OnCommand(HWND dialog, DialogState& s, int id, int code)
{
    if (s.showing)
        return 1;
    // A refusal shown by Add therefore lasts until the next command that reaches this point.
    ShowLineMessage(dialog, "");
    switch (id)
    {
    case RuleList:
        if (code == static_cast<int>(platform::LBN_SELCHANGE))
        {
            s.editor->Select(GetListSelection(dialog, RuleList));
            ShowRule(dialog, s);
        }
        else if (code == static_cast<int>(platform::LBN_DBLCLK) && IsDlgItemChecked(dialog, ConditionalRadio))
            DefineCondition(dialog, s);
        return 1;
    case SourceCombo:
    case TargetCombo:
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
            ReadRule(dialog, s);
        return 1;
    case UnconditionalRadio: case ConditionalRadio: case EndRadio: case TargetRadio:
        ReadRule(dialog, s);
        return 1;
    case AddButton:
        ShowLineMessage(dialog, s.editor->Add());
        FillLines(dialog, *s.editor);
        ShowRule(dialog, s);
        return 1;
    case DeleteButton:
        // With no rule left the dialog ends as if cancelled, which leaves RenvoisActifs unchanged.
        if (s.editor->DeleteSelected())
        {
            s.editor->Close(false, true);
            platform::EndDialog(dialog, platform::IDCANCEL);
            return 1;
        }
        FillLines(dialog, *s.editor);
        ShowRule(dialog, s);
        return 1;
    case ProfileButton:
        DefineCondition(dialog, s);
        return 1;
    case platform::IDOK:
        s.editor->Close(true, IsDlgItemChecked(dialog, ActiveCheck) != 0);
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL:
        s.editor->Close(false, true);
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    default: return 0;
    }
}

platform::INT_PTR SkipRulesProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<DialogState*>(lParam);
        TranslateDialog(dialog);
        FillQuestionCombo(dialog, SourceCombo, *s.doc);
        FillQuestionCombo(dialog, TargetCombo, *s.doc);
        FillLines(dialog, *s.editor);
        ShowLineMessage(dialog, "");
        (void)CheckDlgItem(dialog, ActiveCheck, 1);
        ShowRule(dialog, s);
        return 1;
    }
    DialogState* s = StateOf(dialog);
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    return OnCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
}

} // namespace

int OpenSkipRulesDialog(SurveyDocument& doc)
{
    // The active filter is copied whole before editing, as a profile editor may change it; it is
    // put back below only if there was one.
    std::unique_ptr<FilterRecord> filterBefore =
        doc.selection.activeFilter ? std::make_unique<FilterRecord>(*doc.selection.activeFilter) : nullptr;
    SkipRulesEditor editor(doc);
    DialogState state{&doc, &editor};
    const platform::INT_PTR end =
        RunModalDialog(SkipRulesTemplate, SkipRulesProc, reinterpret_cast<platform::LPARAM>(&state));
    if (end != platform::IDOK && end != platform::IDCANCEL)
        editor.Close(false, true); // the dialog could not be made: the empty rule goes
    if (filterBefore)
        doc.selection.activeFilter = std::move(filterBefore);
    // Set even after a cancel, because edits to the rules are already in the document by then.
    doc.modified = true;
    Designer().lastDialogConfirmed = end == platform::IDOK;
    RefreshAfterEdit(doc);
    return end == platform::IDOK ? 1 : 0;
}

} // namespace quorin
