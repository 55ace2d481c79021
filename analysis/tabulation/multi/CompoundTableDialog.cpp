/*
 * Runs the dialog in which compound tables are created, renamed, deleted and edited line by line.
 * Edits go straight into the shared CompoundTables() set while the user works, and Cancel only
 * closes the dialog without restoring anything. ShowTable and ShowLine carry the model to the
 * controls and ReadLine carries the controls back, with the showing flag keeping the two
 * directions apart. Combo and list positions stand for model indexes, so the fill order in Init
 * must match what the other functions read.
 */
#include "analysis/tabulation/multi/CompoundTableDialog.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdlib>

namespace quorin
{

namespace
{

using platform::HWND;

// State of one run of the dialog, reached from the window through its DWL_USER value.
struct EditorState
{
    // The closed questions of the question combos and list, in order.
    std::vector<int> closed;
    // Folder of the last survey file chosen, offered to lines that have no path yet.
    std::string lastFolder;
    // True while code fills the controls. Setting an edit's text sends EN_CHANGE at once, and
    // ReadLine would otherwise overwrite the line from half-filled controls.
    bool showing = false;
};

// Null until WM_INITDIALOG has stored the pointer; messages can arrive before that.
EditorState* EditorOf(HWND dialog)
{
    return reinterpret_cast<EditorState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The pointer leads into the lines vector, so adding, inserting or deleting a line can make it
// invalid; fetch it again afterwards.
CompoundLine* CurrentLine()
{
    CompoundTable* table = CurrentCompoundTable();
    CompoundTableSet& set = CompoundTables();
    if (!table || set.currentLine < 0 || set.currentLine >= static_cast<int>(table->lines.size()))
        return nullptr;
    return &table->lines[static_cast<std::size_t>(set.currentLine)];
}

// With closed questions 0, 3 and 7, question 3 is at place 1. A question that is not in the list
// gives -1, meaning no selection.
int ComboPlace(const EditorState& s, int question)
{
    const auto at = std::find(s.closed.begin(), s.closed.end(), question);
    return at == s.closed.end() ? -1 : static_cast<int>(at - s.closed.begin());
}

// The reverse of ComboPlace: place 2 in the same list gives question 7, and no selection gives -1.
int ComboQuestion(HWND dialog, const EditorState& s, int combo)
{
    const int at = GetComboSelection(dialog, combo);
    return at >= 0 && at < static_cast<int>(s.closed.size()) ? s.closed[static_cast<std::size_t>(at)] : -1;
}

// Entries run from category 0, the non-response, to NbModalites, so the position is the category
// number. A category outside that range selects entry 1, and an invalid question leaves the combo
// empty.
void FillCategories(HWND dialog, int question, int category)
{
    const SurveyDocument& doc = EngineSurvey();
    ClearCombo(dialog, CtCategoryCombo);
    if (!IsValidQuestionIndex(doc, question))
        return;
    const int n = doc.Question(question).NbModalites;
    for (int k = 0; k <= n; k++)
        AddComboString(dialog, CtCategoryCombo, GetCategoryLabel(doc, question, k));
    (void)SetComboSelection(dialog, CtCategoryCombo, category >= 0 && category <= n ? category : 1);
}

void FillLineList(HWND dialog)
{
    CompoundTable* table = CurrentCompoundTable();
    (void)ClearList(dialog, CtLineList);
    if (!table)
        return;
    // List positions equal line indexes, which lets currentLine serve directly as the selection.
    for (CompoundLine& line : table->lines)
        (void)AddListString(dialog, CtLineList, DescribeCompoundLine(EngineSurvey(), line, true));
    (void)SetListSelection(dialog, CtLineList, CompoundTables().currentLine);
}

// Fills every control from the line, including those its kind does not use, then shows only the
// ones that belong to the kind.
void ShowLine(HWND dialog, EditorState& s)
{
    CompoundLine* line = CurrentLine();
    CompoundTable* table = CurrentCompoundTable();
    if (!line || !table)
        return;
    SurveyDocument& doc = EngineSurvey();
    s.showing = true;
    const std::uint32_t k = line->kind;
    (void)SetComboSelection(dialog, CtKindCombo, static_cast<int>(k));
    SetDlgItemString(dialog, CtKindDescription, CompoundKindDescription(k));
    SetDlgItemString(dialog, CtTitle, line->title);
    (void)CheckDlgItem(dialog, CtBold, line->bold ? 1 : 0);
    (void)SetComboSelection(dialog, CtQuestionCombo, ComboPlace(s, line->question));
    // A cumulated line has one category number for all its questions, so the labels come from the
    // first of them.
    const int categoryQuestion = k == LineCumulated ? (line->questions.empty() ? -1 : line->questions.front()) : line->question;
    FillCategories(dialog, categoryQuestion, line->category);
    (void)SetComboSelection(dialog, CtStratumCombo, line->stratum);
    for (int i = 0; i < static_cast<int>(s.closed.size()); i++)
        (void)SelectListItems(dialog, CtQuestionList, i,
                              std::find(line->questions.begin(), line->questions.end(),
                                        s.closed[static_cast<std::size_t>(i)]) != line->questions.end());
    // The values 5, 12 and 0 become "5 12 0", a form that ParseFixedValues reads back unchanged.
    std::string values;
    for (int v : line->values)
        values += (values.empty() ? "" : " ") + std::to_string(v);
    SetDlgItemString(dialog, CtValues, values);
    SetDlgItemString(dialog, CtProfileText, DescribeFilter(doc, line->profile));
    SetDlgItemString(dialog, CtPath, line->otherSurvey);
    (void)ShowDlgItemIf(dialog, CtQuestionCombo, k == LineCategory);
    for (int id : {CtTitle, CtTitleLabel, CtBold})
        (void)ShowDlgItemIf(dialog, id, k != LineBlank);
    (void)ShowDlgItemIf(dialog, CtCategoryCombo, k == LineCategory || k == LineCumulated);
    (void)ShowDlgItemIf(dialog, CtStratumCombo, k == LineStratum);
    (void)ShowDlgItemIf(dialog, CtQuestionList, k == LineCumulated);
    (void)ShowDlgItemIf(dialog, CtValues, k == LineFixedValues);
    (void)ShowDlgItemIf(dialog, CtProfileText, k == LineProfile);
    (void)ShowDlgItemIf(dialog, CtDefineProfile, k == LineProfile);
    (void)ShowDlgItemIf(dialog, CtPath, k == LineOtherSurvey);
    (void)ShowDlgItemIf(dialog, CtBrowse, k == LineOtherSurvey);
    // The move buttons need a neighbour on their side, and deletion needs a second line so that
    // the table is never emptied.
    const int at = CompoundTables().currentLine;
    const int count = static_cast<int>(table->lines.size());
    (void)EnableDlgItemIf(dialog, CtLineUp, at > 0);
    (void)EnableDlgItemIf(dialog, CtLineDown, at < count - 1);
    (void)EnableDlgItemIf(dialog, CtDeleteLine, count > 1);
    s.showing = false;
}

void ShowTable(HWND dialog, EditorState& s)
{
    CompoundTable* table = CurrentCompoundTable();
    if (!table)
        return;
    const SurveyDocument& doc = EngineSurvey();
    // A column question that is not closed is dropped from the table itself and not only from the
    // display, so the table becomes flat.
    if (!IsClosedQuestion(doc, table->columnQuestion))
        table->columnQuestion = -1;
    s.showing = true;
    (void)SetComboSelection(dialog, CtTableCombo, CompoundTables().current);
    platform::CheckRadioButton(dialog, CtFlat, CtCrossed, table->columnQuestion >= 0 ? CtCrossed : CtFlat);
    (void)SetComboSelection(dialog, CtColumnCombo, ComboPlace(s, table->columnQuestion));
    // Released before the line is shown, because ShowLine sets and clears the flag itself.
    s.showing = false;
    // Needs at least one line, or the upper bound would be -1; LineButton keeps the last line for
    // this reason.
    CompoundTables().currentLine = std::clamp(CompoundTables().currentLine, 0, static_cast<int>(table->lines.size()) - 1);
    FillLineList(dialog);
    ShowLine(dialog, s);
}

void FillTableCombo(HWND dialog)
{
    ClearCombo(dialog, CtTableCombo);
    for (const CompoundTable& table : CompoundTables().tables)
        AddComboString(dialog, CtTableCombo, table.name);
}

// The line as its controls show it.
void ReadLine(HWND dialog, EditorState& s)
{
    CompoundLine* line = CurrentLine();
    // Without this test, the notifications sent while ShowLine fills the controls would write back
    // into the same line.
    if (!line || s.showing)
        return;
    SurveyDocument& doc = EngineSurvey();
    const int kind = GetComboSelection(dialog, CtKindCombo);
    // Compared before the new kind is stored, as the end of the function must know whether other
    // controls are needed.
    const bool kindChanged = kind >= 0 && static_cast<std::uint32_t>(kind) != line->kind;
    if (kind >= 0 && kind < static_cast<int>(CompoundLineKindCount))
        line->kind = static_cast<std::uint32_t>(kind);
    line->bold = IsDlgItemChecked(dialog, CtBold) ? 1u : 0u;
    std::string title;
    (void)GetDlgItemString(dialog, CtTitle, &title, CompoundTitleCharacters + 1);
    line->title = title.substr(0, CompoundTitleCharacters);
    // Read before the combo is refilled below, which replaces its entries and selection.
    const int category = GetComboSelection(dialog, CtCategoryCombo);
    switch (line->kind)
    {
    case LineCategory:
    {
        line->question = ComboQuestion(dialog, s, CtQuestionCombo);
        // Only a missing selection becomes category 1; a chosen 0 stays, as it stands for the
        // non-response.
        line->category = category < 0 ? 1 : category;
        break;
    }
    case LineStratum: line->stratum = std::max(0, GetComboSelection(dialog, CtStratumCombo)); break;
    // The count does not use this number: PrepareLine leaves such a line to follow the current
    // selection.
    case LineCurrentStratum: line->stratum = doc.selection.currentStratum; break;
    case LineCumulated:
        line->questions.clear();
        // Takes the selected questions in list order and stops at the maximum; any selected beyond
        // it are left out of the line.
        for (int i = 0; i < static_cast<int>(s.closed.size()) && line->questions.size() < MaximumCumulatedQuestions; i++)
            if (IsListItemSelected(dialog, CtQuestionList, i))
                line->questions.push_back(s.closed[static_cast<std::size_t>(i)]);
        line->category = category < 0 ? 1 : category;
        break;
    case LineFixedValues:
    {
        std::string values;
        (void)GetDlgItemString(dialog, CtValues, &values, 4096);
        line->values = ParseFixedValues(values);
        break;
    }
    case LineOtherSurvey:
    {
        std::string path;
        (void)GetDlgItemString(dialog, CtPath, &path, CompoundPathCharacters + 1);
        line->otherSurvey = path.substr(0, CompoundPathCharacters);
        break;
    }
    // A profile is edited directly in the line by its own dialog, and the remaining kinds have no
    // controls of their own beyond title and bold.
    default: break;
    }
    (void)DeleteListItem(dialog, CtLineList, CompoundTables().currentLine);
    (void)InsertListString(dialog, CtLineList, CompoundTables().currentLine, DescribeCompoundLine(doc, *line, true));
    (void)SetListSelection(dialog, CtLineList, CompoundTables().currentLine);
    // A new kind needs another set of controls, so the whole line is shown again; otherwise only
    // the category labels can have changed with the question.
    if (kindChanged)
    {
        ShowLine(dialog, s);
        if (line->kind == LineSubtitle)
            (void)FocusDlgItem(dialog, CtTitle);
    }
    else if (line->kind == LineCategory || line->kind == LineCumulated)
    {
        // Guards the refill, so that the line's category is put back into the combo without the
        // change being read as a user's choice.
        s.showing = true;
        FillCategories(dialog, line->kind == LineCategory ? line->question
                                                          : (line->questions.empty() ? -1 : line->questions.front()),
                       line->category);
        s.showing = false;
    }
}

// The whole list is refilled because adding, moving or deleting shifts the entries after the
// changed place.
void SelectLine(HWND dialog, EditorState& s, int at)
{
    CompoundTables().currentLine = at;
    FillLineList(dialog);
    ShowLine(dialog, s);
}

void LineButton(HWND dialog, EditorState& s, int id)
{
    CompoundTable* table = CurrentCompoundTable();
    if (!table)
        return;
    std::vector<CompoundLine>& lines = table->lines;
    const int at = CompoundTables().currentLine;
    const int count = static_cast<int>(lines.size());
    switch (id)
    {
    case CtAddLine:
        if (count >= MaximumCompoundLines)
            return;
        // The new line goes to the end, so its index is the count taken before it was added.
        lines.emplace_back();
        SelectLine(dialog, s, count);
        return;
    case CtDeleteLine:
        if (count <= 1)
            return;
        lines.erase(lines.begin() + at);
        SelectLine(dialog, s, std::max(0, at - 1));
        return;
    case CtLineUp:
    case CtLineDown:
    {
        const int other = id == CtLineUp ? at - 1 : at + 1;
        if (other < 0 || other >= count)
            return;
        std::swap(lines[static_cast<std::size_t>(at)], lines[static_cast<std::size_t>(other)]);
        SelectLine(dialog, s, other);
        return;
    }
    case CtDuplicateLine:
    {
        // An incomplete line is not copied, since the copy is meant to continue from a valid
        // question and category.
        if (count >= MaximumCompoundLines || !IsCompoundLineComplete(EngineSurvey(), lines[static_cast<std::size_t>(at)]))
            return;
        // Built as a separate object before the insertion, which may move the elements of the
        // vector and the original with them.
        CompoundLine copy = DuplicatedLine(EngineSurvey(), lines[static_cast<std::size_t>(at)]);
        lines.insert(lines.begin() + at + 1, std::move(copy));
        SelectLine(dialog, s, at + 1);
        return;
    }
    default: return;
    }
}

// The name changes only when the question is confirmed, so callers can pass a table's own name
// directly.
bool AskTableName(std::string& name)
{
    std::string text = name;
    if (!AskString(TranslateScreenText(FrenchText("Donner un nom au tableau composé")), text, true))
        return false;
    name = text;
    return true;
}

void TableButton(HWND dialog, EditorState& s, int id)
{
    CompoundTableSet& set = CompoundTables();
    CompoundTable* table = CurrentCompoundTable();
    switch (id)
    {
    case CtNewTable:
    {
        if (set.tables.size() >= static_cast<std::size_t>(MaximumCompoundTables))
        {
            static std::string text;
            text = FrenchText("Le nombre maximum de tableaux composés est atteint");
            ShowShellMessage(13389, text.c_str(), {});
            return;
        }
        std::string name = ProposedCompoundTableName(static_cast<int>(set.tables.size()) + 1);
        if (!AskTableName(name))
            return;
        // Read before the new table is added, because growing the vector may move the table this
        // pointer refers to. Without a current table the first question is used.
        const int column = table ? table->columnQuestion : 0;
        CompoundTable* made = AppendCompoundTable(column);
        made->name = name;
        break;
    }
    case CtDeleteTable:
        // The last table cannot be deleted, so the editor always has one to show afterwards.
        if (set.tables.size() < 2 || !table)
            return;
        // The table before the deleted one becomes current, or the new first one. The line index
        // belonged to the deleted table and starts again at 0.
        set.tables.erase(set.tables.begin() + set.current);
        set.current = std::max(0, set.current - 1);
        set.currentLine = 0;
        break;
    case CtRenameTable:
        if (!table || !AskTableName(table->name))
            return;
        break;
    default: return;
    }
    // The names must be in the combo before ShowTable selects the current one by its position.
    FillTableCombo(dialog);
    ShowTable(dialog, s);
}

void Confirm(HWND dialog, EditorState& s)
{
    CompoundTable* table = CurrentCompoundTable();
    if (!table)
        return;
    // The flat button overrides whatever question is still selected in the column combo.
    if (IsDlgItemChecked(dialog, CtFlat))
        table->columnQuestion = -1;
    // Stops at the first incomplete line, selects it and leaves the dialog open. IDOK is returned
    // only when all lines of the current table are complete; the other tables are not checked.
    for (int l = 0; l < static_cast<int>(table->lines.size()); l++)
        if (!IsCompoundLineComplete(EngineSurvey(), table->lines[static_cast<std::size_t>(l)]))
        {
            // Comes before the message is shown: refilling the title sends a command, and Command
            // hides the message on everything except OK.
            SelectLine(dialog, s, l);
            SetDlgItemString(dialog, CtIncomplete, TranslateScreenText(FrenchText("Compléter la définition de la ligne.")));
            (void)ShowDlgItem(dialog, CtIncomplete);
            return;
        }
    platform::EndDialog(dialog, platform::IDOK);
}

void Init(HWND dialog, EditorState& s)
{
    TranslateDialog(dialog);
    SurveyDocument& doc = EngineSurvey();
    s.showing = true;
    // Added in order of their numbers, so a line's kind is also its position in the combo.
    for (std::uint32_t k = 0; k < CompoundLineKindCount; k++)
        AddComboString(dialog, CtKindCombo, CompoundKindName(k));
    // Entry 0 is the whole sample and entry n is stratum n, the same numbering that the count
    // uses.
    AddComboString(dialog, CtStratumCombo, PaperText(833, "Echantillon total"));
    for (int n = 1; n <= static_cast<int>(doc.selection.strata.size()); n++)
        AddComboString(dialog, CtStratumCombo, StratumName(doc, n));
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsClosedQuestion(doc, q))
        {
            // Appended together with the three entries below, so that one position means the same
            // question in both combos and in the list.
            s.closed.push_back(q);
            const std::string label = GetQuestionListLabel(doc, q);
            AddComboString(dialog, CtColumnCombo, label);
            AddComboString(dialog, CtQuestionCombo, label);
            (void)AddListString(dialog, CtQuestionList, label);
        }
    const int tab = 100;
    (void)SetListTabStops(dialog, CtLineList, 1, &tab);
    (void)HideDlgItem(dialog, CtIncomplete);
    s.showing = false;
    CompoundTableSet& set = CompoundTables();
    if (set.current < 0)
        set.current = 0;
    // Opens on the last line of the table, whereas switching to another table later starts at its
    // first line.
    if (CompoundTable* table = CurrentCompoundTable())
        set.currentLine = static_cast<int>(table->lines.size()) - 1;
    FillTableCombo(dialog);
    ShowTable(dialog, s);
}

void Command(HWND dialog, EditorState& s, int id, unsigned code)
{
    // The message about an incomplete line goes away with the next command of another control.
    if (id != platform::IDOK)
        (void)HideDlgItem(dialog, CtIncomplete);
    switch (id)
    {
    case CtTableCombo:
        if (code == platform::CBN_SELCHANGE && !s.showing)
        {
            // A combo without a selection falls back to table 0 instead of leaving a negative
            // index.
            CompoundTables().current = std::max(0, GetComboSelection(dialog, CtTableCombo));
            CompoundTables().currentLine = 0;
            ShowTable(dialog, s);
        }
        return;
    case CtColumnCombo:
    case CtFlat:
    case CtCrossed:
        if (CompoundTable* table = CurrentCompoundTable(); table && !s.showing)
        {
            const int column = ComboQuestion(dialog, s, CtColumnCombo);
            // Choosing a question implies a crossed table, so the button is switched before it is
            // read below; otherwise the choice would be lost while flat is still checked.
            if (id == CtColumnCombo && code == platform::CBN_SELCHANGE)
                platform::CheckRadioButton(dialog, CtFlat, CtCrossed, CtCrossed);
            // If crossed is checked but no question is selected, column is -1 and the table stays
            // flat for now.
            table->columnQuestion = IsDlgItemChecked(dialog, CtFlat) ? -1 : column;
        }
        return;
    case CtLineList:
        if (code == platform::LBN_SELCHANGE)
        {
            CompoundTables().currentLine = std::max(0, GetListSelection(dialog, CtLineList));
            ShowLine(dialog, s);
        }
        return;
    case CtKindCombo:
    case CtQuestionCombo:
    case CtCategoryCombo:
    case CtStratumCombo:
        if (code == platform::CBN_SELCHANGE)
            ReadLine(dialog, s);
        return;
    case CtQuestionList:
        if (code == platform::LBN_SELCHANGE)
            ReadLine(dialog, s);
        return;
    case CtTitle:
    case CtValues:
    case CtPath:
        if (code == platform::EN_CHANGE)
            ReadLine(dialog, s);
        return;
    case CtBold: ReadLine(dialog, s); return;
    case CtDefineProfile:
        if (CompoundLine* line = CurrentLine())
        {
            (void)EditRecordProfile(EngineSurvey(), line->profile, ProfileDialogMode::ObservationProfile);
            // The profile was changed in place, so its text is shown first; ReadLine then renews
            // the line's entry in the list.
            ShowLine(dialog, s);
            ReadLine(dialog, s);
        }
        return;
    case CtBrowse:
        if (CompoundLine* line = CurrentLine())
        {
            std::string path = line->otherSurvey;
            // Starts in the folder of the line's own file if it has one, otherwise in the folder
            // used last.
            std::string folder = line->otherSurvey.empty() ? s.lastFolder : FolderOf(line->otherSurvey);
            if (ChooseFileToOpen(path, 14, folder))
            {
                s.lastFolder = folder;
                SetDlgItemString(dialog, CtPath, path.substr(0, CompoundPathCharacters));
                ReadLine(dialog, s);
            }
        }
        return;
    case CtAddLine:
    case CtDeleteLine:
    case CtLineUp:
    case CtLineDown:
    case CtDuplicateLine: LineButton(dialog, s, id); return;
    case CtNewTable:
    case CtDeleteTable:
    case CtRenameTable: TableButton(dialog, s, id); return;
    case platform::IDOK: Confirm(dialog, s); return;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return;
    default: return;
    }
}

} // namespace

// Prepares the likely next line. With 4 categories, a line on category 2 gives 3, and one on
// category 4 gives category 1 of the next closed question. Kinds other than category and cumulated
// are copied unchanged.
CompoundLine DuplicatedLine(const SurveyDocument& doc, const CompoundLine& line)
{
    CompoundLine copy = line;
    // The questions stay the same and only the shared category moves on, from 2 to 3 for example.
    if (line.kind == LineCumulated)
        copy.category = line.category + 1;
    if (line.kind != LineCategory || !IsValidQuestionIndex(doc, line.question))
        return copy;
    if (line.category < doc.Question(line.question).NbModalites)
    {
        copy.category = line.category + 1;
        return copy;
    }
    for (int q = line.question + 1; q < doc.QuestionCount(); q++)
        if (IsClosedQuestion(doc, q))
        {
            copy.question = q;
            copy.category = 1;
            return copy;
        }
    // With no closed question after this one, the copy starts again at category 1 of the same
    // question.
    copy.category = 1;
    return copy;
}

// Spaces, semicolons, tabs and line ends all separate, and several in a row count as one: "12;; 7
// abc" gives 12, 7 and 0, because atoi turns text without a number into 0.
std::vector<int> ParseFixedValues(const std::string& text)
{
    std::vector<int> values;
    std::size_t at = 0;
    while (at < text.size() && values.size() < static_cast<std::size_t>(MaximumFixedValues))
    {
        const std::size_t start = text.find_first_not_of(" ;\t\r\n", at);
        if (start == std::string::npos)
            break;
        // The last value has no separator after it; npos is then cut down to the text's length,
        // which also ends the loop.
        const std::size_t end = std::min(text.find_first_of(" ;\t\r\n", start), text.size());
        values.push_back(std::atoi(text.substr(start, end - start).c_str()));
        at = end;
    }
    return values;
}

platform::INT_PTR RunCompoundTableDialog()
{
    // Lives on this stack frame, which is enough because the modal call returns only once the
    // dialog has closed.
    EditorState state;
    return RunModalDialog(CompoundTableTemplate, CompoundTableProc, reinterpret_cast<platform::LPARAM>(&state));
}

platform::INT_PTR CompoundTableProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Must come before Init, whose filling of the controls can already send commands that look
        // the state up.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (EditorState* s = EditorOf(dialog))
            Init(dialog, *s);
        // A result of 1 lets the system give the focus to the default control.
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {CtIncomplete}, GetPaletteColor(-2));
    EditorState* s = EditorOf(dialog);
    // Commands that arrive before the state is stored are left to the default handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    // The low word is the control's id and the high word its notification code.
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace quorin
