/*
 * Implements three pages of the database sheet: the variables with their categories, one
 * observation with its answers, and the structured list. Row 0 of the two grids holds headings, so
 * question i stands in row i + 1 and handlers subtract 1 to get back. On the observation page,
 * moves, typed numbers and refreshes search the selected samples through Find and end in
 * ShowObservation, which sets the current observation and redraws. Edited cells pass through
 * StoreValue, which checks before it stores. The list page forwards its controls and timer to
 * DBaseListControls.
 */
#include "dialogs/database/DatabasePages.h"

#include "core/text/Strings.h"
#include "dialogs/database/DatabaseRecordsPage.h"
#include "forms/pages/FormPageServices.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "survey/xml/QuestionXML.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

constexpr int VariablesCategoriesLabel = 4;
constexpr int VariablesCategories = 5;
constexpr int VariablesLabelWidth = 300;
// In milliseconds, long enough to type a number of several digits before the page jumps.
constexpr int RecordTypingDelay = 2000;

// The grid takes its texts as UTF-8; what is read back from it goes through FromUTF8.
std::string PagesUtf8(const String& text) { return text.ToUTF8().GetText(); }

} // namespace

// Variables.

DBaseVariablesPage::DBaseVariablesPage(Study& study) : DBasePage(study, 33083)
{
    MapNotify(3, GRIDN_SELCHANGED, [this](const platform::NMHDR&) -> platform::LRESULT {
        ShowCategoriesOfRow(grid.GetFocusCell().row);
        return 0;
    });
}

void DBaseVariablesPage::ApplyOffset()
{
    DBasePage::ApplyOffset();
    // The categories beside the grid, as tall as it.
    MoveItemBy(VariablesCategoriesLabel, offset.cx, 0);
    MoveItemBy(VariablesCategories, offset.cx, 0);
    GrowItem(VariablesCategories, 0, offset.cy);
}

bool DBaseVariablesPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    // Without a survey the grid keeps its heading row alone.
    const int count = survey ? survey->GetQuestionCount() : 0;
    (void)grid.SetColumnCount(5);
    (void)grid.SetRowCount(1 + count);
    const char* headers[] = {"N°", "Variable", "Type", "Libellé", "Modalités"};
    for (int c = 0; c < 5; ++c)
        (void)grid.SetCellText(0, c, PagesUtf8(InterfaceText(headers[c])));
    for (int i = 0; i < count; ++i)
    {
        const Question& question = *survey->GetQuestion(i);
        String type = QuestionTypeName(question.GetType());
        // These types also show their number of positions, as " (3)" behind the type name.
        if (question.GetType() == TypeMultiple || question.GetType() == TypeOrdered)
            type += " (" + String(std::to_string(question.GetPositions()).c_str()) + ")";
        (void)grid.SetCellText(i + 1, 0, std::to_string(i + 1));
        (void)grid.SetCellText(i + 1, 1, PagesUtf8(question.GetName()));
        (void)grid.SetCellText(i + 1, 2, PagesUtf8(type));
        (void)grid.SetCellText(i + 1, 3, PagesUtf8(question.GetLabel(study.translation)));
        if (question.IsClosed())
            (void)grid.SetCellText(i + 1, 4, PagesUtf8(JoinStrings(question.GetModalities())));
    }
    ShadeRows(grid);
    FitColumns(grid, 0);
    // Limited after FitColumns, which would otherwise widen the column again for a long label.
    if (grid.GetColumnWidth(3) > VariablesLabelWidth)
        (void)grid.SetColumnWidth(3, VariablesLabelWidth);
    // No row is chosen yet, so the category list starts empty and disabled.
    ShowCategoriesOfRow(-1);
    return true;
}

void DBaseVariablesPage::ShowCategoriesOfRow(int row)
{
    // Row 3 gives question index 2; the heading row and -1 give no question, which empties the
    // list.
    const Question* question = survey && row >= 1 && row <= survey->GetQuestionCount() ? survey->GetQuestion(row - 1) : nullptr;
    const bool closed = question != nullptr && question->IsClosed();
    Strings labels;
    if (closed)
        labels = question->GetModalities();
    FillListBox(GetItem(VariablesCategories).GetHandle(), labels);
    EnableItem(VariablesCategories, closed);
    EnableItem(VariablesCategoriesLabel, closed);
}

// One observation.

DBaseRecordPage::DBaseRecordPage(Study& study, bool editable) : DBasePage(study, 33079), editable(editable)
{
    MapCommand(First, [this] { Move(First); });
    MapCommand(Previous, [this] { Move(Previous); });
    MapCommand(Next, [this] { Move(Next); });
    MapCommand(Last, [this] { Move(Last); });
    MapControl(Number, platform::EN_CHANGE, [this] {
        // ShowObservation sets the number itself, which also sends EN_CHANGE; showing keeps that
        // from starting a jump. For typed digits, setting the same timer again restarts the wait,
        // so the jump comes two seconds after the last one.
        if (!showing)
            (void)platform::SetTimer(Window::GetHandle(), NumberTimer, RecordTypingDelay, nullptr);
    });
    MapControl(Categories, platform::CBN_SELCHANGE, [this] {
        // Kept on the sheet rather than here, so OnInitDialog finds the mode again when the page
        // is next made.
        if (sheet)
            sheet->CategoriesAsNumbers() = GetComboSelection(Categories) == 1;
        ShowObservation(observation);
    });
    MapNotify(3, GRIDN_ENDEDIT, [this](const platform::NMHDR& header) -> platform::LRESULT {
        const auto& item = reinterpret_cast<const GridNotifyItem&>(header);
        // The cell already holds the typed text at this point. The answer is 0 when it was stored
        // and -1 when it was refused.
        const String typed = String(grid.GetCellText(item.row, item.column).c_str()).FromUTF8();
        return StoreValue(item.row, typed) ? 0 : -1;
    });
}

void DBaseRecordPage::ApplyOffset()
{
    DBasePage::ApplyOffset();
    MoveItemBy(Categories, offset.cx, 0);
}

bool DBaseRecordPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    Strings modes;
    modes.Add(InterfaceText("Noms des modalités").GetText());
    modes.Add(InterfaceText("Numéros des modalités").GetText());
    FillComboBox(GetItem(Categories).GetHandle(), modes);
    SetComboSelection(Categories, sheet && sheet->CategoriesAsNumbers() ? 1 : 0);
    const int count = survey ? survey->GetQuestionCount() : 0;
    (void)grid.SetColumnCount(2);
    (void)grid.SetRowCount(1 + count);
    (void)grid.SetFixedColumnCount(1);
    (void)grid.SetCellText(0, 0, PagesUtf8(InterfaceText("Variable")));
    for (int i = 0; i < count; ++i)
        (void)grid.SetCellText(i + 1, 0, PagesUtf8(survey->GetQuestion(i)->GetName(NumberedQuestionNames())));
    grid.SetEditable(editable);
    ShadeRows(grid);
    Refresh();
    return true;
}

platform::LRESULT DBaseRecordPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Stopped at once, because a Windows timer repeats and would jump again every two seconds.
    if (message == platform::WM_TIMER && wParam == NumberTimer)
    {
        (void)platform::KillTimer(Window::GetHandle(), NumberTimer);
        GoToTypedNumber();
        return 0;
    }
    return DBasePage::WindowProc(message, wParam, lParam);
}

// Looks from start onwards, forwards with step 1 and backwards with -1; a negative result means
// none was found. The samples are collected anew at each call, so a changed selection counts
// immediately.
int DBaseRecordPage::Find(int start, int step) const
{
    Samples samples;
    CollectSamples(samples);
    return study.FindObservation(start, step, samples);
}

void DBaseRecordPage::Refresh()
{
    // Stays on the same observation while it is still selected, else takes the next one selected,
    // else the first. If observation 7 has dropped out and 9 is the next, 9 is shown; with nothing
    // selected, -1 empties the page.
    const int kept = observation >= 0 ? Find(observation, 1) : -1;
    ShowObservation(kept >= 0 ? kept : Find(0, 1));
}

void DBaseRecordPage::Move(int command)
{
    const int count = survey ? survey->GetRecordCount() : 0;
    int found = -1;
    if (command == First)
        found = Find(0, 1);
    else if (command == Previous)
        found = Find(observation - 1, -1);
    else if (command == Next)
        found = Find(observation + 1, 1);
    else if (command == Last)
        found = Find(count - 1, -1);
    // At either end nothing is found and the page stays where it is.
    if (found >= 0)
        ShowObservation(found);
}

void DBaseRecordPage::GoToTypedNumber()
{
    const int count = survey ? survey->GetRecordCount() : 0;
    if (count == 0)
        return;
    // The user counts from 1, the records from 0. With 100 records "250" becomes 100 and then
    // index 99, while text that is no number reads as 0, becomes 1 and gives index 0.
    const int typed = std::clamp(std::atoi(GetItemText(Number).GetText()), 1, count) - 1;
    // A number outside the selection leads to the next selected observation, or to the last one
    // before it.
    const int forward = Find(typed, 1);
    ShowObservation(forward >= 0 ? forward : Find(typed, -1));
}

void DBaseRecordPage::ShowObservation(int o)
{
    observation = o;
    const bool inside = survey && survey->IsValidRecord(o);
    // Counts on the ids from First to Number being consecutive; these controls are hidden when
    // there is no observation to show.
    for (int id = First; id <= Number; ++id)
        ShowItem(id, inside);
    showing = true;
    if (inside)
    {
        // First and Previous depend on the same search, as do Next and Last: a button is usable
        // only if it leads somewhere.
        EnableItem(First, Find(o - 1, -1) >= 0);
        EnableItem(Previous, Find(o - 1, -1) >= 0);
        EnableItem(Next, Find(o + 1, 1) >= 0);
        EnableItem(Last, Find(o + 1, 1) >= 0);
        SetItemText(Number, String(std::to_string(o + 1).c_str()));
    }
    showing = false;
    const bool numbers = GetComboSelection(Categories) == 1;
    const int count = survey ? survey->GetQuestionCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        const Question& question = *survey->GetQuestion(i);
        // Closed questions are answered from a list of categories, except when numbers are shown,
        // which are typed. The cell class is set again each time because the mode may have changed
        // since.
        const bool combo = editable && question.IsClosed() && !numbers;
        (void)grid.ReplaceCellClass(i + 1, 1, combo ? &MakeGridCell<GridCellCombo> : &MakeGridCell<GridCell>);
        if (auto* cell = dynamic_cast<GridCellCombo*>(grid.GetCell(i + 1, 1)))
        {
            cell->SetOptions(DatabaseCategoryOptions(question));
            cell->SetStyle(platform::CBS_DROPDOWNLIST);
        }
        (void)grid.SetCellText(i + 1, 1, inside ? PagesUtf8(DatabaseCellText(study, question, o, -1, numbers)) : std::string());
    }
    ShadeRows(grid);
    grid.Invalidate();
}

bool DBaseRecordPage::StoreValue(int row, const String& typed)
{
    // Refuses the edit when no observation is shown or the row is no question's row.
    if (!survey || !survey->IsValidRecord(observation) || row < 1 || row > survey->GetQuestionCount())
        return false;
    Question& question = *survey->GetQuestion(row - 1);
    String text = typed;
    // In number mode the typed number is turned into its category label first, so the check and
    // the storing below work on labels in both modes.
    if (question.IsClosed() && GetComboSelection(Categories) == 1)
        text = DatabaseNumberToLabel(question, text);
    String message;
    // Nothing has been changed yet when an answer is refused, so the stored value stays.
    if (!DatabaseCheckAnswer(study, question, observation, text, -1, message))
    {
        (void)ShowError(message);
        return false;
    }
    question.SetValueText(observation, text, -1);
    study.UpdateSystemVariables(observation, 0, 0.0, nullptr);
    // Shows the value as it was stored, along with other answers that the update may have changed.
    ShowObservation(observation);
    return true;
}

// The structured list.

DBaseListPage::DBaseListPage(Study& study, const String& definition)
    : DBasePage(study, 33078),
      controls(std::make_unique<DBaseListControls>(study, NumberedQuestionNames(), [this](Samples& list) { CollectSamples(list); }))
{
    // Set before Start, whose FillDefinitions looks it up among the saved definitions.
    controls->definition = definition;
    // The handlers refer to the object that controls owns, so it must not be replaced while the
    // page lives.
    DBaseListControls& list = *controls;
    MapControl(DBaseListControls::Definitions, platform::CBN_EDITCHANGE, [&list] { list.TakeTypedDefinition(); });
    MapControl(DBaseListControls::Definitions, platform::CBN_SELCHANGE, [&list] { list.TakeChosenDefinition(); });
    MapControl(DBaseListControls::Sort, platform::CBN_SELCHANGE, [&list] { list.Rebuild(); });
    MapControl(DBaseListControls::Order, platform::CBN_SELCHANGE, [&list] { list.Rebuild(); });
    MapCommand(DBaseListControls::Build, [&list] { list.Rebuild(); });
    MapCommand(DBaseListControls::Edit, [&list] { list.EditDefinition(); });
    MapCommand(DBaseListControls::Save, [&list] { list.SaveDefinition(); });
    MapCommand(DBaseListControls::Remove, [&list] { list.RemoveDefinition(); });
    MapCommand(DBaseListControls::OpenOutside, [&list] { list.OpenPageOutside(); });
}

bool DBaseListPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    const DatabaseListFont font = GetListFont();
    // Given before Start, which may build the first page at once and would write it without this
    // font.
    controls->SetListFont(font.face, font.points);
    controls->Start(*this);
    return true;
}

platform::LRESULT DBaseListPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Timers other than the editor's go on to the base page.
    if (message == platform::WM_TIMER && controls->OnTimer(wParam))
        return 0;
    return DBasePage::WindowProc(message, wParam, lParam);
}
