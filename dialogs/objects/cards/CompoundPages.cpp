/*
 * Carries the property pages of compound tables: the parts shown, the values, and the table's
 * layout. Each page loads its controls from the selected objects and writes them back on apply, by
 * numbered properties for settings shared by several cards and directly on the object for those of
 * a single one. The values page has no controls and takes its tick from the contents page. The
 * table page edits copies of the row and column profiles and hands them over on apply, so a load
 * must come before each apply. Transposing, the outside editor and the rules dialog change the
 * object at once.
 */
#include "dialogs/objects/cards/CompoundPages.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPageProfiles.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/cards/CardFormatDialogs.h"
#include "dialogs/objects/cards/CardTotals.h"
#include "dialogs/objects/results/ResultsNumbersDialog.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "forms/dialogs/CardProfileDialogs.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/results/ResultsTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "shell/view/insert/ViewInsertState.h"
#include "platform/win/WinConstants.h"
#include "script/language/BasicFormatter.h"
#include "script/study/QuorinBasicVariable.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

#include <utility>

namespace {

constexpr int CompoundWidthsProperty = 58;
// The timer of a table inserted through the assistant, and its delay in ms.
constexpr platform::UINT_PTR PendingTypeTimer = 1;
constexpr platform::UINT PendingTypeDelay = 100;
// Ties a check box to the number of the property it shows. A tickable box may have a request from
// another page waiting, so its loaded value passes through the pending ticks first.
struct CompoundBox
{
    int id;
    int number;
    bool tickable;
};
constexpr CompoundBox CompoundBoxes[] = {
    {CompoundContentPage::NameShownId, 142, false}, {CompoundContentPage::DescriptionId, 143, false},
    {CompoundContentPage::ValuesId, 144, true},     {CompoundContentPage::TableId, 145, true},
    {CompoundContentPage::ChartId, 146, true},
};

constexpr int CompoundTotalsProperty = 230;
constexpr int CompoundRowSortProperty = 204;
constexpr int CompoundColumnSortProperty = 229;
constexpr int CompoundTruncateProperty = 59;
constexpr int CompoundPercentProperty = 231;
// This and the next are member numbers for GetMemberName, which gives the text after the point in
// a cell expression.
constexpr int MeanMember = 12;
constexpr int SumMember = 15;
constexpr int ProfileTextLength = 25;
constexpr unsigned CompoundIcons[] = {32984, 32940, 32978, 33031, 32949}; // add, remove, condition, up, down
constexpr platform::ColorRef CompoundHintColour = 0xFF0000;                 // blue
// Question types a side of the table falls back on when it has no valid question of its own.
constexpr unsigned ClosedMask = TypeClosed | TypeMultiple | TypeOrdered | TypeScale;
// Question types offered for a mean or a sum in the cells.
constexpr unsigned CellQuestionMask = TypeScale | TypeNumeric;

// The array size is deduced, so a list can grow without a count to keep in step. The order matters
// to callers, since the entry's index is what the page reads back.
template <std::size_t N> Strings CompoundTexts(const char* const (&texts)[N])
{
    Strings items;
    for (const char* text : texts)
        items.AddString(Literal(text));
    return items;
}

// Both the reading and the writing of the cells go through this text, so a count stored by the
// page is recognised as a count at the next load.
String CountExpression() { return ResultsText(34261, "NombreObservations"); }

// Gives the place in the survey of the first question sharing at least one bit with the mask, or
// -1 when there is no survey or no match.
int FirstQuestionOf(const Survey* survey, unsigned mask)
{
    for (int i = 0; survey != nullptr && i < survey->GetQuestionCount(); ++i)
        if ((survey->GetQuestion(i)->GetType() & mask) != 0)
            return i;
    return -1;
}

// Cuts without any mark: at length 25, a text of 30 characters keeps its first 25 and one of 25 is
// unchanged.
String CutText(const String& text, int length) { return text.GetLength() > length ? text.Left(length) : text; }

} // namespace

CompoundContentPage::CompoundContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_COMPCONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

// Searches by type rather than by position, so the order of the pages is free. Null when the owner
// has no such page, which callers must check.
CompoundContentPage* CompoundContentPage::Of(const ObjectProperties& owner)
{
    for (int i = 0; i < owner.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CompoundContentPage*>(owner.GetPage(i)))
            return page;
    return nullptr;
}

// The widths controls depend on the table box, and a box ticked from code raises no click, so they
// are refreshed here.
void CompoundContentPage::RequestTick(int id)
{
    if (pending.Request(*this, id))
        Refresh();
}

Variant CompoundContentPage::ReadTick(int id) const { return pending.Read(*this, id); }

void CompoundContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null unless the selection comes down to one compound table; the name box depends on it here
    // and in the apply.
    single = dynamic_cast<CompoundObject*>(SingleObject(KindCompoundTable, defaultStyle, selectionOnly));
    // Setting the name raises EN_CHANGE, which OnCommand would take as typing and answer by
    // ticking the name box.
    BeginUpdate();
    SetItemText(NameId, single != nullptr ? single->GetName() : String());
    EnableItem(NameId, single != nullptr);
    for (const CompoundBox& box : CompoundBoxes)
    {
        const Variant value = ReadProperty(kind, box.number, defaultStyle, selectionOnly);
        SetCheck(box.id, box.tickable ? pending.Take(box.id, value) : value);
    }
    SetCheckText(WidthsOnId, WidthsId, ReadProperty(kind, CompoundWidthsProperty, defaultStyle, selectionOnly));
    EndUpdate();
    // Comes after the boxes are set, because it reads the table and widths ticks back from the
    // controls.
    Refresh();
}

bool CompoundContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // A name belongs to one card, so it is written neither to the defaults nor to a multiple
    // selection. An unchanged name is left alone, which avoids marking a change for nothing.
    if (single != nullptr && !defaultStyle && GetItemText(NameId) != single->GetName())
    {
        single->SetTitle(GetItemText(NameId));
        NoteDirectChange();
    }
    for (const CompoundBox& box : CompoundBoxes)
        WriteProperty(kind, box.number, GetCheck(box.id), defaultStyle, selectionOnly);
    WriteProperty(kind, CompoundWidthsProperty, GetCheckedText(WidthsOnId, WidthsId), defaultStyle, selectionOnly);
    return true;
}

// Without the table its widths are hidden altogether; with it, the widths text can be edited once
// its own box is ticked.
void CompoundContentPage::Refresh() const
{
    const bool table = IsItemChecked(TableId);
    ShowItem(WidthsOnId, table);
    ShowItem(WidthsId, table);
    EnableItem(WidthsId, IsItemChecked(WidthsOnId));
}

bool CompoundContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // A null control means a menu or accelerator command, and notifications during a load come
    // from the page itself; both go to the base class.
    if (control != nullptr && !IsUpdating())
    {
        if (item == NameId && code == platform::EN_CHANGE)
        {
            // Typing a name implies showing it, so the box is ticked along with the first change.
            CheckItem(NameShownId, true);
            return true;
        }
        if (code == platform::BN_CLICKED && (item == TableId || item == WidthsOnId))
        {
            Refresh();
            return true;
        }
    }
    return ObjectPage::OnCommand(id, code, control);
}

CompoundValuesPage::CompoundValuesPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_COMPVALUES")
{
    SetTitle(Literal("Valeurs").GetText());
}

// Writes the same property 144 as the contents page and takes the value from that page's tick, so
// the two agree whichever is applied last. Without a contents page nothing is written.
bool CompoundValuesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (const CompoundContentPage* content = CompoundContentPage::Of(GetOwner()))
        WriteProperty(kind, 144, content->ReadTick(CompoundContentPage::ValuesId), defaultStyle, selectionOnly);
    return true;
}

CompoundTablePage::CompoundTablePage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_COMPTABLE")
{
    SetTitle(Literal("Tableau").GetText());
}

// Splits a cell expression into a mode and a question. With M standing for the mean member's name,
// "[Q1].M" is cut at position 4 into "[Q1]" and "M", the brackets go, and Q1 is looked up: the
// result is MeanCells. The question is set for a mean or a sum alone and is null in the other
// modes.
int CompoundTablePage::ReadCellExpression(const String& cells, const Survey* survey, const Question*& question)
{
    question = nullptr;
    if (cells.Compare(CountExpression(), false) == 0)
        return CountCells;
    // The last point separates the member, so a question name may hold points: "[a.b].M" gives
    // "a.b" and "M".
    const int point = cells.FindLastChar('.');
    String variable = point >= 0 ? cells.Left(point) : cells;
    const String member = point >= 0 ? cells.MidToEnd(point + 1) : String();
    // The length test protects the two index reads from an empty text. For "[Q1]", Mid(1, 2)
    // leaves "Q1".
    if (variable.GetLength() >= 2 && variable[0] == '[' && variable[variable.GetLength() - 1] == ']')
        variable = variable.Mid(1, variable.GetLength() - 2);
    question = survey != nullptr ? survey->FindQuestion(variable) : nullptr;
    if (question == nullptr)
        return ScriptCells;
    if (member.Compare(GetMemberName(MeanMember), false) == 0)
        return MeanCells;
    if (member.Compare(GetMemberName(SumMember), false) == 0)
        return SumCells;
    // A known question with another member is still a free script, and callers take a non-null
    // question as one to select.
    question = nullptr;
    return ScriptCells;
}

void CompoundTablePage::PrepareControls()
{
    FillComboBox(GetItem(TotalsKindId).GetHandle(), CompoundTexts({"Lignes", "Colonnes", "Lignes et colonnes"}));
    FillComboBox(GetItem(TotalsPlaceId).GetHandle(), CompoundTexts({"A la fin", "Au début"}));
    FillComboBox(GetItem(SortOrderId).GetHandle(),
                 CompoundTexts({"(défaut)", "Valeurs décroissantes", "Valeurs croissantes", "Modalités décroissantes",
                                "Modalités croissantes"}));
    const Strings questions = CardQuestionNames(GetSurvey());
    for (int offset : {0, ColumnOffset})
    {
        // The index chosen is stored as the side's mode: 0 for profiles, 1 for a question.
        FillComboBox(GetItem(RowModeId + offset).GetHandle(), CompoundTexts({"Profils", "Variable"}));
        FillComboBox(GetItem(RowQuestionId + offset).GetHandle(), questions);
    }
    // Entries follow the CellMode values, as the selected index is compared with them directly.
    FillComboBox(GetItem(CellModeId).GetHandle(), CompoundTexts({"Effectif", "Moyenne", "Somme", "Calcul Basic"}));
    Strings cellQuestions;
    // The cell combo lists part of the survey, so each entry's survey place is kept beside it.
    // With suitable questions at places 1 and 4 this holds {1, 4}, and entry 1 stands for question
    // 4. Clearing first keeps the two lists in step if the controls are prepared again.
    questionIndexes.clear();
    const Survey* survey = GetSurvey();
    for (int i = 0; survey != nullptr && i < survey->GetQuestionCount(); ++i)
        if ((survey->GetQuestion(i)->GetType() & CellQuestionMask) != 0)
        {
            questionIndexes.push_back(i);
            // Relies on the names list having one entry per survey question in survey order; the
            // row and column combos rely on it too, using their index as the question's place.
            cellQuestions.AddString(questions.GetAt(i));
        }
    FillComboBox(GetItem(CellQuestionId).GetHandle(), cellQuestions);
    FillComboBox(GetItem(ValueKindId).GetHandle(), CompoundTexts({"Valeurs", "Effectifs", "Chaînes"}));
    FillComboBox(GetItem(PercentBaseId).GetHandle(), CompoundTexts({"En ligne", "En colonne", "Sur total"}));
    const platform::HWND self = Window::GetHandle();
    // Buttons 0 to 4 serve the rows and 5 to 9 the columns, with the icons in the order of the
    // control ids. Button 7 is 15 + 13 + 2 = 30, the columns' condition button, and takes icon 2.
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const int side = i < 5 ? 0 : ColumnOffset;
        (void)buttons[i].SubclassWithIcon(RowAddId + side + static_cast<int>(i % 5), CompoundIcons[i % 5], self);
    }
    ObjectPage::PrepareControls();
    // Started only when an insertion has left a definition waiting; the editor then opens from the
    // timer message and not in the middle of preparing the page.
    if (!GetViewInsertState().pendingCompoundDefinition.IsEmpty())
        (void)platform::SetTimer(self, PendingTypeTimer, PendingTypeDelay, nullptr);
}

// A Windows timer repeats until it is killed, so this one is stopped before the editor opens and
// acts once.
bool CompoundTablePage::OnTimer(platform::UINT_PTR id)
{
    if (id != PendingTypeTimer)
        return ObjectPage::OnTimer(id);
    (void)platform::KillTimer(Window::GetHandle(), PendingTypeTimer);
    // A reference to the shared insert state, so the later Clear empties the state itself and not
    // a copy.
    String& pending = GetViewInsertState().pendingCompoundDefinition;
    if (pending.IsEmpty())
        return true;
    // "*" asks for the editor alone; another text is the new table's type.
    if (single != nullptr && pending != String("*"))
    {
        single->typeText = pending;
        single->MarkModified();
        NoteDirectChange();
    }
    // Emptied before the editor runs, so that a page prepared afterwards does not start it again.
    // It is emptied even when there is no single table to receive the type.
    pending.Clear();
    RunAssistant();
    return true;
}

// Fills the shared settings for any selection and the rows, columns and cells for a single table.
// The profiles are copied, so edits stay on the page until it is applied.
void CompoundTablePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    single = dynamic_cast<CompoundObject*>(SingleObject(KindCompoundTable, defaultStyle, selectionOnly));
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    const Survey* survey = GetSurvey();
    // Keeps the notifications raised by filling the controls from being handled as the user's own
    // changes.
    BeginUpdate();
    LoadCardTotals(*this, TotalsId, TotalsKindId, TotalsPlaceId, read(CompoundTotalsProperty));
    SetCheckCombo(SortId, SortOrderId, read(CompoundRowSortProperty));
    SetCheckNumberDefault(TruncateId, TruncateCountId, read(CompoundTruncateProperty), 1);
    SetCheckCombo(PercentsId, PercentBaseId, read(CompoundPercentProperty));
    for (bool columns : {false, true})
    {
        const int offset = columns ? ColumnOffset : 0;
        const int mode = single == nullptr ? 0 : columns ? single->columnMode : single->rowMode;
        SetComboSelection(RowModeId + offset, mode);
        const String name = single == nullptr ? String() : columns ? single->columnVariable : single->rowVariable;
        // The stored question counts only when the side is in question mode; otherwise the index
        // stays -1 and the fallback below applies.
        int chosen = single != nullptr && mode != 0 ? CardQuestionIndex(survey, name) : -1;
        // Also reached when the stored name is no longer in the survey. The combo then offers the
        // first closed question, ready for a switch to question mode.
        if (chosen < 0)
            chosen = FirstQuestionOf(survey, ClosedMask);
        SetComboSelection(RowQuestionId + offset, chosen);
        std::vector<Profile>& working = Side(columns);
        // Profiles left from the previous load must go, also for a side that shows a question.
        working.clear();
        if (single != nullptr && mode == 0)
            for (const Profile* profile : columns ? single->columnProfiles : single->rowProfiles)
                working.push_back(*profile);
    }
    const Question* question = nullptr;
    // Without a single table the cells count as a script; the expression controls are then shown
    // but disabled below.
    const int cellMode = single != nullptr ? ReadCellExpression(single->cells, survey, question) : ScriptCells;
    SetComboSelection(CellModeId, cellMode);
    // The first entry is proposed when the expression names no question, and nothing is selected
    // when no question fits.
    int cellQuestion = questionIndexes.empty() ? -1 : 0;
    for (std::size_t i = 0; question != nullptr && i < questionIndexes.size(); ++i)
        if (survey->GetQuestion(questionIndexes[i]) == question)
            cellQuestion = static_cast<int>(i);
    SetComboSelection(CellQuestionId, cellQuestion);
    SetItemText(ExpressionId, single != nullptr ? single->cells : String());
    SetComboSelection(ValueKindId, single != nullptr ? single->content : -1);
    EndUpdate();
    // Depends on the ids from 10 to 41 being one unbroken block holding the controls that concern
    // a single table; a shared setting numbered inside it would be disabled for multiple
    // selections.
    for (int id = RowsFrameId; id <= ExpressionId; ++id)
        EnableItem(id, single != nullptr);
    // Must follow the loop above, which enables the whole block: this narrows the profile buttons
    // to what the selected line allows.
    ShowProfiles(false, 0);
    ShowProfiles(true, 0);
    ShowItem(TransposeId, single != nullptr);
    ShowItem(AssistantId, single != nullptr && tabcomp.IsAvailable());
    Refresh();
}

void CompoundTablePage::ShowProfiles(bool columns, int selected)
{
    const int offset = columns ? ColumnOffset : 0;
    Strings lines;
    for (const Profile& profile : Side(columns))
        lines.AddString(CutText(profile.Describe(Literal("Tous"), nullptr, nullptr, false), ProfileTextLength));
    FillListBox(GetItem(RowListId + offset).GetHandle(), lines);
    const int count = static_cast<int>(Side(columns).size());
    SetListSelection(RowListId + offset, count == 0 ? -1 : std::min(selected, count - 1));
    // Selecting from code sends no LBN_SELCHANGE, so the dependent controls are updated by hand.
    OnProfileSelected(columns);
}

void CompoundTablePage::OnProfileSelected(bool columns)
{
    const int offset = columns ? ColumnOffset : 0;
    const int i = GetListSelection(RowListId + offset);
    const std::vector<Profile>& working = Side(columns);
    const bool selected = single != nullptr && i >= 0 && i < static_cast<int>(working.size());
    // Covers the up and down buttons as well, so the two lines after it have to come later to
    // switch them off at the ends of the list.
    for (int id = RowRemoveId; id <= RowDescriptionId; ++id)
        EnableItem(id + offset, selected);
    EnableItem(RowUpId + offset, selected && i > 0);
    EnableItem(RowDownId + offset, selected && i < static_cast<int>(working.size()) - 1);
    // Setting the name raises EN_CHANGE, which would be handled as a rename and rebuild the list.
    // The earlier state is remembered so that an update begun by the caller is not ended here.
    const bool updating = IsUpdating();
    BeginUpdate();
    SetItemText(RowNameId + offset,
                selected ? working[static_cast<std::size_t>(i)].GetDisplayName(GetSurvey(), nullptr) : String());
    if (!updating)
        EndUpdate();
    SetItemText(RowDescriptionId + offset,
                selected ? CutText(working[static_cast<std::size_t>(i)].Describe(String(), GetSurvey(), nullptr, true),
                                   ProfileTextLength)
                         : String());
}

// Shows the controls that fit the chosen modes and enables those whose box is ticked. It reads the
// controls alone, so it runs after each tick or mode change and at the end of a load.
void CompoundTablePage::Refresh() const
{
    const auto on = [this](int id) { return IsItemChecked(id); };
    EnableItem(TotalsKindId, on(TotalsId));
    EnableItem(TotalsPlaceId, on(TotalsId));
    EnableItem(SortOrderId, on(SortId));
    EnableItem(TruncateCountId, on(TruncateId));
    EnableItem(PercentBaseId, on(PercentsId));
    for (int offset : {0, ColumnOffset})
    {
        const bool question = GetComboSelection(RowModeId + offset) == 1;
        ShowItem(RowQuestionId + offset, question);
        ShowItem(RowRulesId + offset, question);
        // The ids from 14 to 22 are the profile list and its controls, which give way to the
        // question combo and rules button.
        for (int id = RowListId; id <= RowDescriptionId; ++id)
            ShowItem(id + offset, !question);
    }
    const int cellMode = GetComboSelection(CellModeId);
    // A count needs neither a question nor an expression, so in that mode both groups are hidden.
    ShowItem(CellQuestionId, cellMode == MeanCells || cellMode == SumCells);
    for (int id : {ValueKindId, ExpressionButtonId, ExpressionId})
        ShowItem(id, cellMode == ScriptCells);
}

// Checks the cell question before the first write, so a refusal leaves the objects as they were.
// Then come the properties shared by all selected cards, and last the single table's sides and
// cells.
bool CompoundTablePage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const Survey* survey = GetSurvey();
    const int cellMode = GetComboSelection(CellModeId);
    const int chosen = GetComboSelection(CellQuestionId);
    const Question* cellQuestion = survey != nullptr && chosen >= 0 && chosen < static_cast<int>(questionIndexes.size())
                                       ? survey->GetQuestion(questionIndexes[static_cast<std::size_t>(chosen)])
                                       : nullptr;
    // A mean or a sum of no question has nothing to compute.
    if (single != nullptr && !defaultStyle && (cellMode == MeanCells || cellMode == SumCells) && cellQuestion == nullptr)
    {
        (void)ShowError(Literal("Sélectionner une variable."));
        // Transpose stops on this result too.
        return false;
    }
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    write(CompoundTotalsProperty, ReadCardTotals(*this, TotalsId, TotalsKindId, TotalsPlaceId));
    // One control serves both directions: the load shows the row order, and the apply gives it to
    // rows and columns alike.
    const Variant sort = GetCheckCombo(SortId, SortOrderId);
    write(CompoundRowSortProperty, sort);
    write(CompoundColumnSortProperty, sort);
    write(CompoundTruncateProperty, GetCheckedTextOrZero(TruncateId, TruncateCountId));
    write(CompoundPercentProperty, GetCheckCombo(PercentsId, PercentBaseId));
    // What follows is held by one table and has no place in the defaults or in a multiple
    // selection.
    if (single == nullptr || defaultStyle)
        return true;
    for (bool columns : {false, true})
    {
        const int offset = columns ? ColumnOffset : 0;
        // No selection reads as -1 and is taken as mode 0, profiles.
        const int mode = std::max(GetComboSelection(RowModeId + offset), 0);
        const int question = GetComboSelection(RowQuestionId + offset);
        String name;
        if (mode != 0 && survey != nullptr && question >= 0 && question < survey->GetQuestionCount())
            name = survey->GetQuestion(question)->GetName();
        // A side that shows a question keeps no profiles.
        Profiles& profiles = columns ? single->columnProfiles : single->rowProfiles;
        // The stored profiles are replaced as a whole, which carries over additions, removals and
        // moves without comparing the lists.
        profiles.RemoveAll();
        if (mode == 0)
            for (const Profile& profile : Side(columns))
                (void)profiles.Add(new Profile(profile));
        // The working copy is empty from here on, so a load has to refill it before the next
        // apply, as Transpose does.
        Side(columns).clear();
        (columns ? single->columnMode : single->rowMode) = mode;
        (columns ? single->columnVariable : single->rowVariable) = name;
    }
    if (cellMode == CountCells)
    {
        single->cells = CountExpression();
        // Content is the index in the value kind combo; 1 is its entry for counts.
        single->content = 1;
    }
    else if (cellMode == MeanCells || cellMode == SumCells)
    {
        // The question cannot be null here, as the check at the top has refused that case.
        // ReadCellExpression takes this text apart again at the next load.
        single->cells = QuoteScriptName(cellQuestion->GetName()) + "." +
                        GetMemberName(cellMode == MeanCells ? MeanMember : SumMember);
        const int storage = cellQuestion->GetRecord().TypeNombre;
        // The type is compared as a whole, not by mask, so a scale question does not qualify
        // whatever its storage.
        const bool real = cellQuestion->GetType() == TypeNumeric && (storage == 3 || storage == 4);
        // A mean gets content 0 in any case. A sum gets 0 for a numeric question stored as 3 or 4,
        // and 1 otherwise.
        single->content = cellMode == MeanCells || real ? 0 : 1;
    }
    else if (cellMode == ScriptCells)
    {
        single->cells = GetItemText(ExpressionId);
        // With no kind selected the table keeps the content it had.
        if (const int valueKind = GetComboSelection(ValueKindId); valueKind >= 0)
            single->content = valueKind;
    }
    single->MarkModified();
    NoteDirectChange();
    return true;
}

// The exchange is made on the object, not on the controls, which is why the page is applied before
// it and loaded again after it. A refused apply leaves the table untransposed.
void CompoundTablePage::Transpose()
{
    if (single == nullptr)
        return;
    const ObjectProperties& owner = GetOwner();
    // The page's other changes come first.
    if (!ApplyToObjects(owner.GetKind(), owner.IsDefaultStyle(), owner.IsSelectionOnly()))
        return;
    single->ExchangeRowsAndColumns();
    single->MarkModified();
    NoteDirectChange();
    // Shows the exchanged sides and refills the working profiles that the apply emptied.
    LoadFromObjects(owner.GetKind(), owner.IsDefaultStyle(), owner.IsSelectionOnly());
}

// Hands the table itself to the outside editor. A cancelled or failed edit changes nothing on the
// page; an accepted one is noted and the controls are loaded again from the table.
void CompoundTablePage::RunAssistant()
{
    if (single == nullptr || !tabcomp.IsAvailable())
        return;
    const Study* study = GetStudy();
    // The editor gets an empty path when there is no study or it has no database.
    const String database = study != nullptr && study->database ? String(study->database->GetFile()) : String();
    if (!tabcomp.Edit(*single, database))
        return;
    NoteDirectChange();
    const ObjectProperties& owner = GetOwner();
    LoadFromObjects(owner.GetKind(), owner.IsDefaultStyle(), owner.IsSelectionOnly());
}

// Handles one side's list, name, buttons and rules. The id is always the row control's, and the
// offset leads back to the real one. False means the command was not used, so OnCommand goes on
// looking.
bool CompoundTablePage::OnSideCommand(bool columns, int rowId, unsigned code)
{
    std::vector<Profile>& working = Side(columns);
    const int offset = columns ? ColumnOffset : 0;
    const int i = GetListSelection(RowListId + offset);
    const bool selected = i >= 0 && i < static_cast<int>(working.size());
    // The id is tested with the code because notification codes are shared between control
    // classes: LBN_SELCHANGE and CBN_SELCHANGE are both 1.
    if (rowId == RowListId && code == platform::LBN_SELCHANGE)
    {
        OnProfileSelected(columns);
        // The user goes on by typing the chosen profile's name over.
        if (selected && single != nullptr)
        {
            FocusItem(RowNameId + offset);
            (void)platform::SendMessage(GetItem(RowNameId + offset).GetHandle(), platform::EM_SETSEL, 0, -1);
        }
    }
    else if (rowId == RowNameId && code == platform::EN_CHANGE)
    {
        // There is no profile to rename, but the command still counts as handled.
        if (!selected)
            return true;
        working[static_cast<std::size_t>(i)].SetName(GetItemText(RowNameId + offset));
        // The list is rebuilt to show the new name, which also sets the name box again; without
        // the bracket that would return here as another change.
        BeginUpdate();
        ShowProfiles(columns, i);
        EndUpdate();
    }
    else if (code != platform::BN_CLICKED)
        return false;
    else if (rowId == RowAddId)
    {
        working.emplace_back();
        ShowProfiles(columns, static_cast<int>(working.size()) - 1);
    }
    else if (rowId == RowRemoveId && selected)
    {
        working.erase(working.begin() + i);
        // The same index now names the profile that followed. After removing the last line,
        // ShowProfiles falls back to the one before.
        ShowProfiles(columns, i);
    }
    else if ((rowId == RowUpId && selected && i > 0) ||
             (rowId == RowDownId && selected && i + 1 < static_cast<int>(working.size())))
    {
        const int j = rowId == RowUpId ? i - 1 : i + 1;
        std::swap(working[static_cast<std::size_t>(i)], working[static_cast<std::size_t>(j)]);
        // The selection follows the moved profile, so repeated clicks carry it further.
        ShowProfiles(columns, j);
    }
    else if (rowId == RowConditionId && selected)
    {
        if (EditPageProfile(*this, RowConditionId + offset, working[static_cast<std::size_t>(i)]))
            ShowProfiles(columns, i);
    }
    else if (rowId == RowRulesId && single != nullptr)
    {
        const Survey* survey = GetSurvey();
        const int question = GetComboSelection(RowQuestionId + offset);
        const Question* chosen =
            survey != nullptr && question >= 0 && question < survey->GetQuestionCount() ? survey->GetQuestion(question) : nullptr;
        // The rules are edited on the table itself, with no working copy, so accepting them is
        // noted at once and does not wait for the apply.
        StatisticRulesDialog dialog(columns ? single->columnRules : single->rowRules, GetStudy(), chosen);
        if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        {
            single->MarkModified();
            NoteDirectChange();
        }
    }
    else
        return false;
    return true;
}

// Tries the two sides first, then the mode combos, then the page's own buttons. What none of them
// uses goes to the base class.
bool CompoundTablePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    if (item >= RowRulesId && item <= RowDescriptionId && OnSideCommand(false, item, code))
        return true;
    // Column ids run from 26 to 35 and are brought back to row ids: 30 becomes 17, the condition
    // button.
    if (item >= RowRulesId + ColumnOffset && item <= RowDescriptionId + ColumnOffset &&
        OnSideCommand(true, item - ColumnOffset, code))
        return true;
    if (code == platform::CBN_SELCHANGE && (item == RowModeId || item == RowModeId + ColumnOffset || item == CellModeId))
    {
        Refresh();
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    switch (item)
    {
    case TotalsId:
    case SortId:
    case TruncateId:
    case PercentsId: Refresh(); break;
    case TransposeId: Transpose(); break;
    case AssistantId: RunAssistant(); break;
    case ExpressionButtonId: EditExpression(); break;
    case FormatsId: EditCardFormats(*this, single); break;
    case NumbersId: EditCardNumbers(*this, ResultsNumbersDialog::NumberFormatTemplate); break;
    default: return ObjectPage::OnCommand(id, code, control);
    }
    return true;
}

void CompoundTablePage::EditExpression()
{
    // The cells' formulas, one a piece between ";" or line breaks.
    String expression = GetItemText(ExpressionId);
    // The accepted formula goes to the text box alone; the table receives it on apply.
    if (EditStudyFormula(Window::GetHandle(), GetStudy(), expression, nullptr, true))
        SetItemText(ExpressionId, expression);
}

// Colours the two profile descriptions. A zero brush means the static is another one, and the base
// class answers for it.
platform::LRESULT CompoundTablePage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {RowDescriptionId, RowDescriptionId + ColumnOffset}, CompoundHintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}
