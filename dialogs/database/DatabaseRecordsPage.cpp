/*
 * Shows the observations that the samples accept as rows of a grid, and writes cell edits,
 * appended rows and deletions straight into the survey. ApplyColumns picks the questions, builds
 * the columns and then calls Refresh, which rebuilds the list of observations, the rows and the
 * new-observation row; FillVisibleRows then writes texts for the rows in sight only. Row r stands
 * for the entry r - 1 of that list, so a row number holds only until the next Refresh. Each of
 * these changes is first recorded in the undo list, and EndChanges saves them or has UndoAll
 * replay the list backwards. The free functions format, translate and check answers without
 * needing the page.
 */
#include "dialogs/database/DatabaseRecordsPage.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/study/FindReplaceWizard.h"
#include "dialogs/study/insertion/SelectVariablesDialog.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "script/samples/SampleConditions.h"
#include "shell/settings/Setup.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "survey/files/DBase.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/xml/QuestionXML.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{

// These ids belong to dialog 33080 alone: 4 is the question box here but First in DBaseRecordPage.
enum RecordsControl
{
    RecordsGrid = 3,
    RecordsQuestion = 4,
    RecordsSelection = 5,
    RecordsApply = 6,
    RecordsChoose = 7,
    RecordsReplace = 8,
    RecordsDelete = 9,
    RecordsUndo = 10,
    RecordsCategories = 11,
};

constexpr int RecordsNumberWidth = 40;
constexpr int RecordsColumnWidth = 80;

std::string RecordsUtf8(const String& text) { return text.ToUTF8().GetText(); }

String RecordsNumberText(int n) { return String(std::to_string(n).c_str()); }

// The blanks that digit grouping puts between groups of three digits.
String RecordsWithoutGrouping(const String& text)
{
    // Works character by character, so the text must already be out of UTF-8, where a no-break
    // space takes two bytes. "2 100,50" becomes "2100,50".
    String plain;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ' && text[i] != '\xA0')
            plain += text[i];
    return plain;
}

} // namespace

std::vector<std::string> DatabaseCategoryOptions(const Question& question)
{
    // The empty entry at index 0 makes each later index equal to its category code, as codes start
    // at 1.
    std::vector<std::string> options{std::string()};
    const Strings labels = question.GetModalities();
    for (int i = 0; i < labels.GetCount(); ++i)
        options.push_back(RecordsUtf8(labels.GetAt(i)));
    return options;
}

DBaseRecordsPage::DBaseRecordsPage(Study& study, bool editable, const String& selection)
    : DBasePage(study, 33080), selection(selection), editable(editable)
{
    MapCommand(RecordsApply, [this] { ApplyColumns(); });
    MapControl(RecordsQuestion, platform::CBN_SELCHANGE, [this] { ApplyColumns(); });
    MapControl(RecordsCategories, platform::CBN_SELCHANGE, [this] {
        // The choice is kept in the sheet, from where OnInitDialog sets the box again.
        if (sheet)
            sheet->CategoriesAsNumbers() = GetComboSelection(RecordsCategories) == 1;
        ApplyColumns();
    });
    MapCommand(RecordsChoose, [this] { ChooseQuestions(); });
    MapCommand(RecordsReplace, [this] { ReplaceValues(); });
    MapCommand(RecordsDelete, [this] { (void)DeleteSelected(false); });
    MapCommand(RecordsUndo, [this] { AskUndo(); });
    MapNotify(RecordsGrid, GRIDN_ENDEDIT, [this](const platform::NMHDR& header) -> platform::LRESULT {
        // The cast holds only because the grid's notification structure begins with the NMHDR that
        // is passed here.
        const auto& item = reinterpret_cast<const GridNotifyItem&>(header);
        // The grid holds UTF-8 text while the study's functions take String, so the text is
        // converted here on its way in, as RecordsUtf8 does on its way out.
        const String typed = String(grid.GetCellText(item.row, item.column).c_str()).FromUTF8();
        return StoreCellText(item.row, item.column, typed) ? 0 : -1;
    });
    MapNotify(RecordsGrid, GRIDN_SCROLLED, [this](const platform::NMHDR&) -> platform::LRESULT {
        // Rows scrolled into sight have no texts yet, as Refresh fills only the visible ones.
        FillVisibleRows();
        return 0;
    });
    MapNotify(RecordsGrid, GRIDN_COLUMNCLICK, [this](const platform::NMHDR&) -> platform::LRESULT {
        // Nothing is sorted here: Refresh reads the sort column and direction from the grid and
        // orders the observations itself.
        Refresh();
        return 0;
    });
    MapNotify(RecordsGrid, GRIDN_SELCHANGED, [this](const platform::NMHDR&) -> platform::LRESULT {
        // The constructor's parameter has the same name as the member, so the member must be
        // reached through this; the parameter is gone when the handler runs.
        EnableItem(RecordsDelete, this->editable && DeleteSelected(true));
        return 0;
    });
}

void DBaseRecordsPage::ApplyOffset()
{
    DBasePage::ApplyOffset();
    // The categories' box stays at the grid's right edge, the buttons below it.
    MoveItemBy(RecordsCategories, offset.cx, 0);
    for (int id : {RecordsReplace, RecordsDelete, RecordsUndo})
        MoveItemBy(id, 0, offset.cy);
}

bool DBaseRecordsPage::OnInitDialog()
{
    DBasePage::OnInitDialog();
    Strings names;
    names.Add(InterfaceText("Toutes les variables").GetText());
    // Entry 0 stands for all questions, so question i is entry i + 1; ApplyColumns takes the 1 off
    // again.
    if (survey)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            names.Add(ListedName(*survey->GetQuestion(i)).GetText());
    FillComboBox(GetItem(RecordsQuestion).GetHandle(), names);
    SetComboSelection(RecordsQuestion, 0);
    Strings modes;
    modes.Add(InterfaceText("Noms des modalités").GetText());
    modes.Add(InterfaceText("Numéros des modalités").GetText());
    FillComboBox(GetItem(RecordsCategories).GetHandle(), modes);
    SetComboSelection(RecordsCategories, sheet && sheet->CategoriesAsNumbers() ? 1 : 0);
    SetItemText(RecordsSelection, selection);
    const StudyShellValues* values = Service<StudyShellValues>::Find();
    ShowItem(RecordsDelete, values != nullptr && values->GetSurveyOpenMode() == 2);
    // The question chooser and the replace wizard both take the setup by reference, so their
    // buttons stay off without one.
    const bool withSetup = sheet != nullptr && sheet->GetSetup() != nullptr;
    EnableItem(RecordsChoose, withSetup);
    EnableItem(RecordsReplace, withSetup && editable);
    grid.SetEditable(editable);
    grid.SetHeaderSort(true);
    // Must come after the boxes and the selection text are filled, since it reads them to decide
    // on columns and cell texts.
    ApplyColumns();
    EnableItem(RecordsUndo, false);
    return true;
}

bool DBaseRecordsPage::ShowsNumbers() const { return GetComboSelection(RecordsCategories) == 1; }

void DBaseRecordsPage::ApplyColumns()
{
    if (!survey)
        return;
    (void)shown.SetCount(0); // the survey owns the questions
    const int chosen = GetComboSelection(RecordsQuestion);
    // A negative index, meaning that no entry is selected, counts as all questions too.
    const bool all = chosen <= 0;
    if (all)
    {
        selection = GetItemText(RecordsSelection);
        ParseQuestionList(selection, *survey, shown);
        // A selection that yields no question, such as an empty one, shows the whole survey
        // instead of an empty table.
        if (shown.GetCount() == 0)
            for (int i = 0; i < survey->GetQuestionCount(); ++i)
                shown.Add(survey->GetQuestion(i));
    }
    else if (chosen <= survey->GetQuestionCount())
        shown.Add(survey->GetQuestion(chosen - 1));
    // The typed selection matters only while the box stands on all questions, so it is locked when
    // a single one is chosen.
    EnableItem(RecordsSelection, all);
    EnableItem(RecordsApply, all);
    columns.clear();
    // A question with three positions gives three columns with positions 0, 1 and 2, all under the
    // same name. A question with one position gets -1, which stands for its whole answer.
    for (int i = 0; i < shown.GetCount(); ++i)
        for (int p = 0; p < shown[i]->GetPositions(); ++p)
            columns.push_back({shown[i], shown[i]->GetPositions() > 1 ? p : -1});
    (void)grid.SetRowCount(1);
    (void)grid.SetColumnCount(1 + static_cast<int>(columns.size()));
    (void)grid.SetColumnWidth(0, RecordsNumberWidth);
    (void)grid.SetCellText(0, 0, RecordsUtf8(InterfaceText("N°")));
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        // Column 0 holds the observation number, so columns[c] is shown in grid column c + 1.
        const int column = static_cast<int>(c) + 1;
        (void)grid.SetColumnWidth(column, RecordsColumnWidth);
        (void)grid.SetCellText(0, column, RecordsUtf8(columns[c].question->GetName()));
    }
    Refresh();
}

void DBaseRecordsPage::Refresh()
{
    if (!survey || grid.GetColumnCount() == 0)
        return;
    // The samples are collected anew each time, so a changed sample shows its effect at the next
    // Refresh.
    Samples samples;
    CollectSamples(samples);
    observations.clear();
    for (int o = 0; o < survey->GetRecordCount(); ++o)
        if (samples.Accepts(o))
            observations.push_back(o);
    const int sortColumn = grid.GetSortColumn();
    const bool ascending = grid.GetSortAscending();
    // Column 0 and a sort column beyond the present columns, possible after fewer questions are
    // chosen, fall through to plain observation order, reversed below when descending.
    if (sortColumn >= 1 && sortColumn <= static_cast<int>(columns.size()))
    {
        // SortRecords works on an Array, so the observations are copied into one and back; their
        // count stays the same.
        Array<int> list;
        for (int o : observations)
            list.Add(o);
        const Column& by = columns[static_cast<std::size_t>(sortColumn - 1)];
        by.question->SortRecords(list, ascending, by.position, nullptr);
        for (int i = 0; i < list.GetCount(); ++i)
            observations[static_cast<std::size_t>(i)] = list[i];
    }
    else if (!ascending)
        std::reverse(observations.begin(), observations.end());
    // The new-observation row appears only when no observation is filtered out. With 50 records,
    // all accepted, there are 52 rows with the header, and newRow is 51.
    const bool withNewRow = editable && static_cast<int>(observations.size()) == survey->GetRecordCount();
    const int rows = 1 + static_cast<int>(observations.size()) + (withNewRow ? 1 : 0);
    grid.ClearSelection();
    (void)grid.SetRowCount(1);
    (void)grid.SetRowCount(rows);
    newRow = withNewRow ? rows - 1 : -1;
    // The rebuilt rows hold no answer texts, so FillVisibleRows must not find an old range to
    // clear; -1 makes its first loop stop at once.
    filledFirst = filledLast = -1;
    for (int r = 1; r < rows; ++r)
    {
        // The new-observation row lies past the end of the list and so gets -1, which also goes
        // into its cell data.
        const int o = GetRowObservation(r);
        (void)grid.SetCellText(r, 0, r == newRow ? std::string("*") : std::to_string(o + 1));
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            (void)grid.SetCellData(r, c, o);
        (void)grid.SetCellState(r, 0, grid.GetCellState(r, 0) | GRIDSTATE_READONLY);
    }
    ShadeRows(grid);
    FillVisibleRows();
    EnableItem(RecordsDelete, editable && DeleteSelected(true));
    grid.SetSortColumn(sortColumn);
    grid.Invalidate();
}

int DBaseRecordsPage::GetRowObservation(int row) const
{
    // The upper bound matters: the new-observation row is one past the last entry and must not
    // index the list.
    if (row < 1 || row > static_cast<int>(observations.size()))
        return -1;
    return observations[static_cast<std::size_t>(row - 1)];
}

void DBaseRecordsPage::FillVisibleRows()
{
    const GridCellRange visible = grid.VisibleCellRange(nullptr, true);
    // Row 0 is the header and must not be overwritten. In a grid with only a header, last is 0 and
    // nothing is filled.
    const int first = std::max(1, visible.minRow);
    const int last = std::min(grid.GetRowCount() - 1, visible.maxRow);
    // Only rows that left the view are emptied. If rows 1 to 20 were filled and 11 to 30 are now
    // visible, 1 to 10 are cleared and 11 to 30 are written again.
    for (int r = filledFirst; r >= 1 && r <= filledLast && r < grid.GetRowCount(); ++r)
        if (r < first || r > last)
            ClearRowTexts(r);
    for (int r = first; r <= last; ++r)
        SetRowTexts(r);
    filledFirst = first;
    filledLast = last;
}

void DBaseRecordsPage::ClearRowTexts(int row)
{
    for (int c = 1; c < grid.GetColumnCount(); ++c)
        (void)grid.SetCellText(row, c, std::string());
}

void DBaseRecordsPage::SetRowTexts(int row)
{
    const int o = GetRowObservation(row);
    // Cells offer a drop-down list only where labels can be picked; with category numbers shown,
    // the number is typed and StoreCellText turns it into a label.
    const bool lists = editable && !ShowsNumbers();
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        const int column = static_cast<int>(c) + 1;
        const Question& question = *columns[c].question;
        const bool combo = lists && question.IsClosed();
        // The cell is replaced only when its kind is wrong, for instance after a switch from
        // labels to numbers, so scrolling does not recreate cells needlessly.
        const bool isCombo = dynamic_cast<GridCellCombo*>(grid.GetCell(row, column)) != nullptr;
        if (combo != isCombo)
        {
            (void)grid.ReplaceCellClass(row, column, combo ? &MakeGridCell<GridCellCombo> : &MakeGridCell<GridCell>);
            (void)grid.SetCellData(row, column, o);
            // The replaced cell needs its shading again, as ShadeRows ran before, in Refresh.
            if (row % 2 == 0)
                (void)grid.SetCellBackColour(row, column, DatabaseShadedRow);
        }
        if (combo)
            if (auto* cell = dynamic_cast<GridCellCombo*>(grid.GetCell(row, column)))
            {
                cell->SetOptions(DatabaseCategoryOptions(question));
                cell->SetStyle(platform::CBS_DROPDOWNLIST);
            }
        (void)grid.SetCellText(row, column, o < 0 ? std::string() : RecordsUtf8(GetCellText(question, o, columns[c].position)));
    }
}

String DBaseRecordsPage::GetCellText(const Question& question, int o, int position) const
{
    return DatabaseCellText(study, question, o, position, ShowsNumbers());
}

String DatabaseCellText(const Study& study, const Question& question, int o, int position, bool numbers)
{
    const Survey* survey = question.GetOwner();
    // An observation of -1, an invalid one or a missing answer shows as an empty cell.
    if (!survey || !survey->IsValidRecord(o) || question.IsMissing(o, false))
        return String();
    const bool grouping = study.thousandsSeparator != 0;
    if (question.GetType() == TypeNumeric)
    {
        // A real of the real storage kinds (3 and 4) shows with its
        // question's decimals (2100,50 is not 2101); the others are whole.
        const double value = question.GetNumericValue(o, -1);
        const QuestionRecord& kind = question.GetRecord();
        if ((kind.TypeNombre == 3 || kind.TypeNombre == 4) && kind.NbDecimales > 0)
            return FormatNumber(value, kind.NbDecimales, true, grouping);
        // Kinds 3 and 4 with decimals have already returned, so this concerns the other kinds with
        // three decimals or more. What is left is rounded to a whole number.
        if (kind.NbDecimales > 2)
            return study.FormatValue(value, &question);
        return FormatRoundedNumber(value, grouping);
    }
    // An open answer may hold several lines; on one line it fits a cell and keeps GetText at one
    // line per observation.
    if (!question.IsClosed())
        return question.GetValueText(o, -1).ToSingleLine();
    // Category codes start at 1 while the label list starts at 0; a code of 0 means no answer at
    // that position.
    const auto answer = [&question, numbers](int code) {
        if (code <= 0)
            return String();
        return numbers ? RecordsNumberText(code) : question.GetModalities().GetAt(code - 1);
    };
    // A one-position question is asked for with -1, which is raised to its only position, 0.
    if (position >= 0 || question.GetPositions() == 1)
        return answer(question.GetClosedAnswer(o, std::max(position, 0)));
    // Trailing empty positions are dropped, but gaps are kept as "-" so that the later answers
    // keep their place. Codes 2, 0, 5, 0 shown as numbers give "2 ; - ; 5".
    int last = -1;
    for (int p = 0; p < question.GetPositions(); ++p)
        if (question.GetClosedAnswer(o, p) != 0)
            last = p;
    String text;
    for (int p = 0; p <= last; ++p)
    {
        if (p > 0)
            text += " ; ";
        const int code = question.GetClosedAnswer(o, p);
        text += code != 0 ? answer(code) : String("-");
    }
    return text;
}

String DatabaseNumberToLabel(const Question& question, const String& typed)
{
    String number = typed;
    number.Trim();
    if (number.IsEmpty() || number == "0")
        return String();
    const int n = std::atoi(number.GetText());
    // Comparing the number's text with what was typed guards against atoi reading only the leading
    // digits: "3" gives the third label, while "03" or "3 rooms" stays as typed.
    if (n >= 1 && n <= question.GetModalityCount() && number == RecordsNumberText(n))
        return question.GetModalities().GetAt(n - 1);
    return typed;
}

bool DatabaseCheckAnswer(Study& study, const Question& question, int o, const String& text, int position,
                         String& message)
{
    const Survey* survey = question.GetOwner();
    // An empty mandatory answer is refused here only if the survey's checks are active; otherwise
    // it goes on to ValidateAnswer like any other text.
    if (survey && survey->GetHeader().ControlesActifs != 0 && (question.GetRecord().Attributs & QuestionMandatory) != 0 &&
        text.IsEmpty())
    {
        message = question.GetAlert(study.translation);
        // A question without an alert of its own gets a general message, so that the refusal is
        // not shown blank.
        if (message.IsEmpty())
            message = InterfaceText("Saisie obligatoire.");
        return false;
    }
    return study.ValidateAnswer(question, o, text, position, 1, message);
}

bool DBaseRecordsPage::StoreCellText(int row, int column, const String& typed)
{
    if (!survey || column < 1 || column > static_cast<int>(columns.size()))
        return false;
    const Question& question = *columns[static_cast<std::size_t>(column - 1)].question;
    const int position = columns[static_cast<std::size_t>(column - 1)].position;
    String text = typed;
    // The cell may show grouped digits, so their blanks are removed before the text is checked and
    // stored.
    if (question.GetType() == TypeNumeric)
        text = RecordsWithoutGrouping(text);
    else if (question.IsClosed() && ShowsNumbers())
        text = DatabaseNumberToLabel(question, text);
    const bool appended = row == newRow;
    // Nothing typed in the new-observation row appends nothing.
    if (appended && text.IsEmpty())
        return false;
    // A new record is inserted before the check because the check needs an observation to refer
    // to; a refusal below deletes it again.
    int o = appended ? survey->InsertRecord(survey->GetRecordCount()) : GetRowObservation(row);
    if (!survey->IsValidRecord(o))
        return false;
    String message;
    if (!DatabaseCheckAnswer(study, question, o, text, position, message))
    {
        if (appended)
            survey->DeleteRecord(o);
        (void)ShowError(message);
        return false;
    }
    // Must come before SetValueText, since it takes a copy of the values as they are now. For an
    // appended record, the undo is simply its deletion.
    Remember(o, false, appended);
    columns[static_cast<std::size_t>(column - 1)].question->SetValueText(o, text, position);
    study.UpdateSystemVariables(o, 0, 0.0, nullptr);
    // An appended record changes the row list and moves the new-observation row, so everything is
    // rebuilt. An ordinary edit rewrites its row only, which keeps its place even if the new value
    // would sort elsewhere.
    if (appended)
        Refresh();
    else
        SetRowTexts(row);
    return true;
}

void DBaseRecordsPage::Remember(int observation, bool deleted, bool inserted)
{
    UndoItem item;
    item.observation = observation;
    item.deleted = deleted;
    item.inserted = inserted;
    // The whole record is kept as text, not just the edited answer, so one kind of item serves
    // both edits and deletions.
    item.values = survey->GetRecordText(observation);
    undo.push_back(item);
    modified = true;
    EnableItem(RecordsUndo, true);
}

String DBaseRecordsPage::DescribeRuns(const std::vector<int>& numbers, const char* separator)
{
    String text;
    for (std::size_t i = 0; i < numbers.size();)
    {
        // Extends the run while each number is one more than the last, so the list must be in
        // ascending order. 1, 2, 4 with ";" gives "1-2;4", and an empty list gives an empty text.
        std::size_t end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        if (!text.IsEmpty())
            text += separator;
        text += RecordsNumberText(numbers[i]);
        if (end > i)
            text += "-" + RecordsNumberText(numbers[end]);
        i = end + 1;
    }
    return text;
}

bool DBaseRecordsPage::DeleteSelected(bool testOnly)
{
    std::vector<int> chosen;
    // A row counts as selected when its cell in column 1 is, so the grid needs at least one
    // question column.
    for (int r = 1; r < grid.GetRowCount(); ++r)
        if (r != newRow && grid.GetColumnCount() > 1 && grid.IsCellSelected(r, 1) && GetRowObservation(r) >= 0)
            chosen.push_back(GetRowObservation(r));
    if (testOnly || chosen.empty() || !survey)
        return !chosen.empty();
    // The grid may be sorted by another column, so the numbers are put in ascending order for both
    // the runs in the question and the deletion order.
    std::sort(chosen.begin(), chosen.end());
    std::vector<int> numbers;
    for (int o : chosen)
        numbers.push_back(o + 1);
    const String question = chosen.size() == 1
                                ? InterfaceText("Supprimer cette observation ?")
                                : InterfaceText("Supprimer les observations %s ?").Format1(DescribeRuns(numbers, ", "));
    // A refusal still returns true, because the result tells whether rows were selected, not
    // whether they were deleted.
    if (AskOkCancelDefaultCancel(question) != platform::IDOK)
        return true;
    // Deleting from the highest number down leaves the remaining ones valid: with 3 and 7 chosen,
    // deleting 3 first would turn 7 into 6.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
    {
        Remember(*it, true, false);
        survey->DeleteRecord(*it);
    }
    AfterDataChange();
    Refresh();
    return true;
}

void DBaseRecordsPage::AfterDataChange()
{
    // Runs after deletions, undoing and saving, but not after each typed value. The profile passed
    // is the one already in use.
    study.SetCurrentProfile(study.currentProfile);
    study.Refresh();
}

void DBaseRecordsPage::UndoAll()
{
    if (!survey)
        return;
    // The latest change is undone first, so that each stored observation number again means the
    // record it meant when it was noted. If 7 and then 3 were deleted, 3 comes back before 7.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    {
        if (it->inserted)
        {
            if (survey->IsValidRecord(it->observation))
                survey->DeleteRecord(it->observation);
            continue;
        }
        // A deleted record first gets an empty place at its old number, then its values below; an
        // edited one needs only the values.
        if (it->deleted)
            (void)survey->InsertRecord(it->observation);
        if (survey->IsValidRecord(it->observation))
            survey->SetRecordFromText(it->observation, it->values);
    }
    undo.clear();
    modified = false;
    AfterDataChange();
}

void DBaseRecordsPage::AskUndo()
{
    if (AskYesNo(InterfaceText("Annuler les modifications ?")) != platform::IDYES)
        return;
    UndoAll();
    // The undo list is empty now; Remember turns the button on again at the next change.
    EnableItem(RecordsUndo, false);
    Refresh();
}

void DBaseRecordsPage::EndChanges()
{
    if (!modified)
        return;
    if (AskYesNo(InterfaceText("Enregistrer les modifications ?")) != platform::IDYES)
    {
        // The grid is not refreshed here, as the page is closing; AskUndo does that when the page
        // stays open.
        UndoAll();
        return;
    }
    // The survey already holds the changes, so accepting them means dropping the means to undo
    // them. Clearing modified also keeps a second call from asking again.
    undo.clear();
    modified = false;
    AfterDataChange();
    // A study without a file keeps the changes until the user saves it.
    if (study.path.IsEmpty())
        study.SetModified(true, nullptr);
    else if (!study.Save())
    {
        // The files on disk are as they were; the changes stay to be saved again.
        study.SetModified(true, nullptr);
        (void)ShowError(InterfaceText("Les modifications n'ont pas pu être enregistrées."));
    }
}

bool DBaseRecordsPage::OnApply()
{
    EndChanges();
    return DBasePage::OnApply();
}

// Cancelling does not discard the edits by itself, as they are already in the survey, so the user
// is asked here too.
void DBaseRecordsPage::OnReset() { EndChanges(); }

void DBaseRecordsPage::ChooseQuestions()
{
    if (!sheet || !sheet->GetSetup() || !survey)
        return;
    SelectVariablesDialog dialog(study, *sheet->GetSetup());
    if (dialog.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    // The chosen questions are matched by identity and turned into places counted from 1, the form
    // in which the selection text lists them.
    std::vector<int> places;
    for (const Question* chosen : SelectVariablesDialog::Selected())
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            if (survey->GetQuestion(i) == chosen)
                places.push_back(i + 1);
    std::sort(places.begin(), places.end());
    SetItemText(RecordsSelection, DescribeRuns(places, ";"));
    // ApplyColumns reads the selection text only when the box stands on all questions, so it is
    // set back first.
    SetComboSelection(RecordsQuestion, 0);
    ApplyColumns();
}

void DBaseRecordsPage::ReplaceValues()
{
    if (!sheet || !sheet->GetSetup())
        return;
    // The wizard gets samples collected the same way as those Refresh uses to choose the rows.
    Samples samples;
    CollectSamples(samples);
    FindReplaceWizard wizard(study, samples, *sheet->GetSetup());
    if (wizard.Run())
        Refresh();
}

bool DBaseRecordsPage::GetText(String& text)
{
    text.Clear();
    if (grid.GetColumnCount() < 2 || !survey)
        return false;
    ProgressDialogs* dialogs = Service<ProgressDialogs>::Find();
    // Without the progress service the text is still built, just with no progress window and no
    // way to stop it.
    std::unique_ptr<ProgressSteps> wait =
        dialogs ? dialogs->Open(InterfaceText("Construction du texte"), grid.GetRowCount(), true) : nullptr;
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        if (c > 0)
            text += "\t";
        text += columns[c].question->GetName();
    }
    text += "\r\n";
    // One selected row does not limit the text: with none or one selected all observations are
    // written, with two or more only those.
    int selectedRows = 0;
    for (int r = 1; r < grid.GetRowCount(); ++r)
        selectedRows += grid.IsCellSelected(r, 1) ? 1 : 0;
    for (int r = 1; r < grid.GetRowCount(); ++r)
    {
        // When the user stops the work, the half-built text is dropped so that the caller gets
        // nothing partial.
        if (wait && wait->Step())
        {
            text.Clear();
            return false;
        }
        const int o = GetRowObservation(r);
        if (o < 0 || (selectedRows > 1 && !grid.IsCellSelected(r, 1)))
            continue;
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            if (c > 0)
                text += "\t";
            // The text is made anew rather than read from the grid, because rows out of sight have
            // empty cells.
            text += GetCellText(*columns[c].question, o, columns[c].position);
        }
        text += "\r\n";
    }
    return true;
}
