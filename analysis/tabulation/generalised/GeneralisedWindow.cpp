/*
 * Runs the modeless window of the generalised table: it opens on a question or a choice of
 * questions, shows the rows in a list drawn here, and turns buttons, keys and messages into
 * changes of the shared settings. A change in what is counted goes through RebuildAndFill, which
 * builds the table and then calls FillGeneralisedList; a change of sort or display needs only the
 * latter. Each list item carries a value index, by which drawing and selection find their value.
 * Window handle, settings and data exist once, so one table is open at a time, and CloseWindowNow
 * undoes what OpenGeneralisedTable set up.
 */
#include "analysis/tabulation/generalised/GeneralisedWindow.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/generalised/CodeList.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedText.h"
#include "analysis/tabulation/generalised/TableVariable.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/HandedCountTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace quorin
{

namespace
{

using platform::HWND;

// The window procedure also writes the list and the two edits as plain 3, 4 and 5, so a change of
// these numbers must be made there too.
constexpr int ListControl = 3;
constexpr int CommentEdit = 4;
constexpr int TitleEdit = 5;
constexpr int GeneralisedValuesButton = 100;
constexpr int ButtonSort = 101;
constexpr int ButtonCross = 102;
constexpr int ButtonReduce = 103;
constexpr int ButtonAnalyse = 104;
constexpr int ButtonRecode = 106;
constexpr int ButtonTransfer = 108;
constexpr int ButtonGroup = 110;
constexpr int ButtonEditRules = 114;
constexpr int ButtonDrop = 115;
constexpr int ButtonOther = 107;
constexpr int ButtonCharacterise = 109;
constexpr int DisplayCombo = 111;
constexpr int DisplayLabel = 112;
// The last line of the dates' display combo: the duration.
constexpr int DurationFormat = 10;

// What button 103 does for the chosen questions.
enum class ReduceAction
{
    Durations,
    CodePositions,
    NumericClasses,
    Words,
    BuildOptions
};

ReduceAction ReduceActionOf()
{
    const GeneralisedSettings& s = Generalised();
    const TypeSummary& t = GeneralisedTableData().types;
    const bool one = s.chosen.size() == 1;
    // The first match wins and the order matters, because several flags can be true together: a
    // TypeSummary starts with all of them set. Classes and words work on one question, so several
    // numeric or text questions fall through to the build options.
    return t.dates ? ReduceAction::Durations
           : t.coded ? ReduceAction::CodePositions
           : one && t.numeric ? ReduceAction::NumericClasses
           : one && t.text ? ReduceAction::Words
                           : ReduceAction::BuildOptions;
}

// Button 103's label; the actions whose dialogs are not held here leave it greyed.
void UpdateReduceButton(HWND window)
{
    const char* label = "Options";
    switch (ReduceActionOf())
    {
    // This literal and the next are cut after the escape, since "e" and "d" would be read as
    // further hexadecimal digits.
    case ReduceAction::Durations: label = "Dur\xE9" "e"; break;
    case ReduceAction::CodePositions: label = "R\xE9" "duire"; break;
    case ReduceAction::NumericClasses: label = "Classes..."; break;
    // The label names the mode a click leads to, not the current one: in word mode the button
    // offers the answers.
    case ReduceAction::Words: label = Generalised().wordMode ? "R\xE9ponses" : "Mots"; break;
    case ReduceAction::BuildOptions: break;
    }
    SetDlgItemString(window, ButtonReduce, label);
    (void)EnableDlgItemIf(window, ButtonReduce,
                          ReduceActionOf() != ReduceAction::NumericClasses || GeneralisedNumericClasses());
    (void)EnableDlgItemIf(window, GeneralisedValuesButton, Generalised().crossOn);
}

// Null means no table is open. WM_INITDIALOG sets it and CloseWindowNow clears it.
HWND& WindowHandle()
{
    static HWND window = nullptr;
    return window;
}

// The answers of the survey the engine is attached to at the time of the call.
struct EngineAnswers : SurveyGeneralisedAnswers
{
    EngineAnswers() : SurveyGeneralisedAnswers(EngineSurvey()) {}
};

const char* WindowTitle(int filter)
{
    switch (filter)
    {
    case 64: return "INTERPRETER DES CODES";
    case 128: return "CONVERTIR DES DATES";
    case 32: return "TABLEAU DES REPONSES";
    default: return "TABLEAU GENERALISE";
    }
}

// Codes: the code list of the chosen questions (the last one naming a file
// that is there), else the one of the previous opening while it is there.
void SwitchOnCodeList(GeneralisedSettings& s)
{
    const SurveyDocument& doc = EngineSurvey();
    for (const int q : s.chosen)
        if (IsValidQuestionIndex(doc, q) && CodeFileExists(doc.Question(q).FichierCodes.Get()))
            s.codeListFile = doc.Question(q).FichierCodes.Get();
    // A file that is there but does not load leaves the option off; its path stays in the settings
    // for a later opening.
    s.codeListOn = CodeFileExists(s.codeListFile) && LoadCodeList(s.codeListFile) == 1;
}

// The sort, the display and the code list at opening and after a new choice
// of questions.
void PrepareGeneralisedOptions()
{
    GeneralisedSettings& s = Generalised();
    s.codeListOn = false;
    s.simplifications.clear();
    s.simplificationFile.clear();
    EngineAnswers answers;
    // The classification comes first because the type flags it sets decide the sort, the date
    // format and the code list below.
    ClassifyChosenVariables(answers);
    const TypeSummary& t = GeneralisedTableData().types;
    if (t.coded || t.dates || t.numeric)
    {
        s.sortMode = 4;
        // Mode 4 sorts on the key: ascending for codes, descending for dates and numbers.
        s.descending = !t.coded;
        // Codes that are not reduced to some of their positions go back to the most cited first,
        // as texts do.
        if (t.coded && !s.positionsOn)
        {
            s.sortMode = 1;
            s.descending = true;
        }
    }
    else
    {
        s.sortMode = 1;
        s.descending = true;
    }
    if (!t.dates)
        s.dateFormat = 0;
    else
        s.durationOn = false;
    if (!t.coded)
        s.positionsOn = false;
    else
        SwitchOnCodeList(s);
}

std::string LinesAsDashes(std::string text)
{
    // The search resumes 3 characters on, past the dash just put in place of the 2 characters of
    // the line break. "Q1", a line break and "Age" become "Q1 - Age".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 3))
        text.replace(at, 2, " - ");
    return text;
}

void DrawGeneralisedRow(HWND window, const platform::DRAWITEMSTRUCT& item)
{
    platform::DeviceContext& dc = *item.hDC;
    // The item data is the value index, not the row number. The text is made at each paint, so a
    // new cell content mode needs only a repaint.
    const std::string row = FormatGeneralisedRow(static_cast<int>(item.itemData));
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRect(item.rcItem, selected ? 0x000000 : 0xFFFFFF);
    (void)dc.SetTextColor(selected ? 0xFFFFFF : 0x000000);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    HWND list = platform::GetDlgItem(window, ListControl);
    int left = item.rcItem.left;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last cell, after a final tab, is still handled; the
    // loop ends at the cell with no tab behind it.
    for (int column = 0; start <= row.size(); column++)
    {
        std::size_t tab = row.find('\t', start);
        const std::string cell = row.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // The width is asked of the list at each paint, so the cells stay under their headers when
        // a column is resized.
        const int width = static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH,
                                                                  static_cast<platform::WPARAM>(column), 0));
        platform::Rect frame{left + 3, item.rcItem.top, left + width - 3, item.rcItem.bottom};
        const unsigned align = column == 0 ? platform::DT_LEFT : platform::DT_RIGHT;
        (void)dc.DrawText(cell, frame, platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX | align);
        left += width;
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    if ((item.itemState & platform::ODS_FOCUS) != 0)
        dc.DrawFocusRect(item.rcItem);
}

} // namespace

int GeneralisedRowHeight(platform::HWND list)
{
    // A sample text in the list's own font, with 2 pixels above and below.
    int height = 13;
    // Without a list or a device context the height stays 13, and 17 is returned with the margins.
    if (platform::HDC dc = list != nullptr ? platform::GetDC(list) : nullptr)
    {
        const auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(list, platform::WM_GETFONT, 0, 0));
        platform::FontHandle previous;
        if (font != nullptr)
            previous = dc->SelectFont(platform::FontHandle(platform::FontHandle(), font));
        height = dc->GetTextExtent("Toto").cy;
        // The previous font goes back before the device context is released; the list's font
        // belongs to the list.
        if (font != nullptr)
            (void)dc->SelectFont(previous);
        (void)platform::ReleaseDC(list, dc);
    }
    return height + 4;
}

namespace
{

// The first column fits the widest value followed by five blanks, but never
// takes more than the list less two number columns.
int ValueColumnWidth(HWND list)
{
    const GeneralisedData& data = GeneralisedTableData();
    int widest = 0;
    if (platform::HDC dc = platform::GetDC(list))
    {
        for (int v : data.order)
        {
            // TOTAL has the index valueCount, so it fails the range test and is measured by its
            // label.
            const std::string& text = v >= 0 && v < data.valueCount ? data.values[static_cast<std::size_t>(v)].text
                                                                    : std::string("TOTAL");
            widest = std::max(widest, dc->GetTextExtent(text + "     ").cx);
        }
        platform::ReleaseDC(list, dc);
    }
    platform::Rect client{};
    (void)platform::GetClientRect(list, &client);
    // In a list 600 pixels wide with number columns of 100, 400 are left: a widest text of 450 is
    // held to 400. When the number columns take all the room, the column still gets 5 pixels.
    const int room = client.right - client.left - 2 * Generalised().columnWidth;
    return std::max(5, std::min(widest, room));
}

// The selection of the list into the values' flags (TOTAL never selected).
void ReadListSelection(HWND window)
{
    HWND list = platform::GetDlgItem(window, ListControl);
    GeneralisedData& data = GeneralisedTableData();
    const int rows = static_cast<int>(data.order.size());
    for (int item = 0; item < rows; item++)
    {
        // The value is found through the item data because the rows are sorted. The list must
        // still match the order, so this has to run before a rebuild or a new sort.
        const int v = static_cast<int>(GetListViewItemData(list, item));
        // Values hidden by the minimum rule have no item, so their flags stay as they were.
        if (v >= 0 && v < data.valueCount)
            data.values[static_cast<std::size_t>(v)].selected = IsListViewItemSelected(list, item) != 0;
    }
}

void TransferGeneralisedTable(HWND window, int choice)
{
    // The table text looks at the flags of the values and not at the list, so the selection is
    // copied first.
    ReadListSelection(window);
    // This first temporary file serves only to learn the folder; it is deleted, and the transfer
    // file gets its own name there.
    std::string probe;
    if (MakeTempFileName(&probe) == 0)
        return;
    const std::string folder = std::filesystem::path(probe).parent_path().string();
    (void)DeleteNamedFile(probe);
    EngineAnswers answers;
    const std::string path = WriteGeneralisedTransferFile(answers, folder);
    if (path.empty())
        return;
    (void)TransferTextFile(path, choice);
    (void)DeleteNamedFile(path);
}

} // namespace

void CopyGeneralisedTable()
{
    if (const HWND window = GeneralisedWindow())
        TransferGeneralisedTable(window, TransferClipboard);
}

void TransferGeneralisedTableToReport()
{
    if (const HWND window = GeneralisedWindow())
        TransferGeneralisedTable(window, TransferReport);
}

// Making the text also sets the transfer offsets, which then describe the table's place in the
// string returned here.
std::string GeneralisedWindowText()
{
    const HWND window = GeneralisedWindow();
    if (window == nullptr)
        return {};
    ReadListSelection(window);
    EngineAnswers answers;
    return GeneralisedTransferText(answers);
}

namespace
{

void CycleCellContent(HWND window)
{
    if (ResultTable* t = CurrentResult())
    {
        const int c = t->CellContentMode();
        // The modes go round 1, 2, 4, 8 and back to 1; an unknown mode also returns to 1.
        t->CellContentMode() = c == 1 ? 2 : c == 2 ? 4 : c == 4 ? 8 : 1;
    }
    // Neither the counts nor the order change, and the rows are formatted as they are drawn, so a
    // repaint is enough.
    platform::InvalidateRect(platform::GetDlgItem(window, ListControl), nullptr, true);
}

void RebuildAndFill(HWND window)
{
    EngineAnswers answers;
    // The build comes before the fill, which sorts and shows the values it finds.
    BuildGeneralisedTable(answers);
    FillGeneralisedList(window);
}

void AnalyseAsCountTable(HWND window);
void CloseWindowNow(HWND window);
void OpenClassesInstead(HWND window);

void OnReduceButton(HWND window)
{
    switch (ReduceActionOf())
    {
    case ReduceAction::Words:
        // Words need no dialog: the click itself switches the mode. The other actions rebuild only
        // when their dialog was accepted.
        Generalised().wordMode = !Generalised().wordMode;
        RebuildAndFill(window);
        break;
    case ReduceAction::BuildOptions:
        if (RunBuildOptionsDialog())
            RebuildAndFill(window);
        break;
    case ReduceAction::CodePositions:
        if (RunRegroupCodesDialog())
            RebuildAndFill(window);
        break;
    case ReduceAction::Durations:
        if (RunTableDurationDialog())
            RebuildAndFill(window);
        break;
    // This can destroy the window, so nothing may use the handle after it.
    case ReduceAction::NumericClasses: OpenClassesInstead(window); break;
    }
}

// The brief listing of the observations citing the first selected value; its
// previous and next answers move a row up or down, wrapping over the value
// rows (TOTAL skipped).
void ListObservationsWithValue(HWND window)
{
    BriefListing* listing = Service<BriefListing>::Find();
    SurveyDocument& doc = EngineSurvey();
    const GeneralisedData& data = GeneralisedTableData();
    HWND list = platform::GetDlgItem(window, ListControl);
    // Counted from the order and not taken from valueCount, because the minimum rule may hide
    // values. TOTAL is last, so the value rows are 0 to valueRows - 1.
    int valueRows = 0;
    for (int v : data.order)
        valueRows += v < data.valueCount ? 1 : 0;
    // With nothing selected, or only TOTAL, the listing starts at the first row.
    int row = GetListViewSelection(list);
    if (row < 0 || row >= valueRows)
        row = 0;
    // The codes are cleared last in the test, so they are left alone when there is no listing or
    // no row to show.
    if (listing == nullptr || valueRows == 0 || !ClearObservationCodes(doc, 1, 1))
        return;
    // The tabulation's cell listing collects its own codes again.
    CellCodesStale() = true;
    for (;;)
    {
        // The selection follows the listing, so the window shows which value is being listed.
        SelectListViewItemOnly(list, row);
        const int value = static_cast<int>(GetListViewItemData(list, row));
        ObservationCellCodes& codes = TheObservationCellCodes();
        for (int i = 0; i < doc.observationCount; i++)
        {
            // Observations for which no codes are held are passed over; they have no row code to
            // write.
            if (!codes.Holds(i))
                continue;
            bool cites = false;
            // A list holds value indexes plus one and ends at 0, so value 4 is looked for as 5.
            for (const std::uint32_t* at = ObservationValues(i); *at != 0 && !cites; at++)
                cites = static_cast<int>(*at) == value + 1;
            // Both outcomes are written, which wipes the marks left by the value listed before.
            codes.Rows(i)[0] = cites ? 1u : 0u;
        }
        // The criterion is reset on each turn and asks for row category 0, which goes with the 1
        // written in the first row code above; the two must be changed together.
        BriefListingCriterion& criterion = TheBriefListingCriterion();
        criterion = BriefListingCriterion{};
        criterion.kind = BriefListingCellMembers;
        criterion.rowCategories = {0};
        const std::string text =
            value >= 0 && value < data.valueCount ? data.values[static_cast<std::size_t>(value)].text : std::string();
        const int answer = listing->Show(doc, FillPlaceholders("Observations ayant la valeur '#'", {text}),
                                         BriefListingSteps);
        if (answer == 1)
            row = (row + 1) % valueRows;
        else if (answer == -1)
            row = (row + valueRows - 1) % valueRows;
        else
            return;
    }
}

// Combo 111: the code list's columns for codes, the date formats and the
// duration for dates.
void FillDisplayCombo(HWND window)
{
    const GeneralisedSettings& s = Generalised();
    const TypeSummary& t = GeneralisedTableData().types;
    (void)ShowDlgItemIf(window, DisplayCombo, t.coded || t.dates);
    (void)ShowDlgItemIf(window, DisplayLabel, t.dates || (t.coded && s.codeListOn));
    ClearCombo(window, DisplayCombo);
    if (t.dates)
    {
        // The lines are added in the order of the format kinds, so a line's position is its kind.
        // OnDisplayCombo relies on this when it stores the selection as the date format.
        for (int kind = 0; kind <= DurationFormat; kind++)
            AddComboString(window, DisplayCombo, DateFormatName(kind));
        (void)SetComboSelection(window, DisplayCombo, s.durationOn ? DurationFormat : s.dateFormat);
    }
    else if (t.coded && s.codeListOn)
    {
        for (const std::string& name : CodeColumnNames())
            AddComboString(window, DisplayCombo, name);
        (void)SetComboSelection(window, DisplayCombo, s.codeColumn);
    }
}

void OnDisplayCombo(HWND window)
{
    GeneralisedSettings& s = Generalised();
    const TypeSummary& t = GeneralisedTableData().types;
    const int chosen = GetComboSelection(window, DisplayCombo);
    if (chosen < 0)
        return;
    if (t.dates && chosen == DurationFormat)
    {
        // The combo already shows the duration line. When the dialog is cancelled, the line
        // matching the unchanged settings is put back and nothing is rebuilt.
        if (!RunTableDurationDialog())
        {
            (void)SetComboSelection(window, DisplayCombo, s.durationOn ? DurationFormat : s.dateFormat);
            return;
        }
    }
    else if (t.dates)
    {
        s.dateFormat = chosen;
        s.durationOn = false;
    }
    else if (t.coded && s.codeListOn)
        s.codeColumn = chosen;
    else
        return;
    // Date texts and code groupings are made during the build, so a new display needs new values
    // and not just a repaint.
    RebuildAndFill(window);
}

// "Classes...": the numeric classes window on the table's question, in place of the table.
void OpenClassesInstead(HWND window)
{
    const std::function<int(int)> open = GeneralisedNumericClasses();
    // With no opener installed, or several questions chosen, the table stays open.
    if (!open || Generalised().chosen.size() != 1)
        return;
    // The opener and the question are held in locals before the window is closed, and only these
    // are used afterwards.
    const int question = Generalised().chosen.front();
    CloseWindowNow(window);
    (void)open(question);
}

void OnGeneralisedCommand(HWND window, int id)
{
    // The dialogs and exports started below work from the values' flags, so the list's selection
    // is copied before any command runs.
    ReadListSelection(window);
    switch (id)
    {
    case ButtonSort:
        // FillGeneralisedList sorts before it fills, so a new sort needs no rebuild.
        if (RunSortDialog())
            FillGeneralisedList(window);
        break;
    case ButtonGroup:
    case ButtonDrop:
    case ButtonEditRules:
        // The dialog opens in mode 1 to group, 0 to drop and 2 to edit the rules.
        if (RunSimplifyDialog(id == ButtonGroup ? 1 : id == ButtonDrop ? 0 : 2))
            RebuildAndFill(window);
        break;
    case ButtonRecode:
        // The name is asked only once the recoding is accepted, and giving up on the name creates
        // nothing. The table is not rebuilt in either case.
        if (RunRecodeDialog())
        {
            SurveyDocument& doc = EngineSurvey();
            std::string name = DefaultTableVariableName(doc);
            if (AskTableVariableName(doc, name))
                (void)CreateVariableFromTable(doc, name);
        }
        break;
    case ButtonCharacterise: ListObservationsWithValue(window); break;
    case ButtonTransfer: TransferGeneralisedTable(window, 0); break;
    case ButtonAnalyse: AnalyseAsCountTable(window); break;
    case ButtonOther:
        if (RunVariableChoiceDialog(Generalised().typeFilter == 255))
        {
            // Other questions may have other types, so sort, display and code list are chosen
            // again before the build reads them.
            PrepareGeneralisedOptions();
            RebuildAndFill(window);
        }
        break;
    case GeneralisedValuesButton:
        if (RunCellValuesDialog())
            FillGeneralisedList(window);
        break;
    case ButtonCross:
        if (RunCrossDialog())
            RebuildAndFill(window);
        break;
    case ButtonReduce: OnReduceButton(window); break;
    default: break;
    }
}

// F5 and F6 widen the number columns by 5 pixels (1 with Ctrl), narrowed with Shift, never below 5.
void ResizeColumns(HWND window)
{
    // The high bit of the key state tells that the key is held down.
    const bool fine = (platform::GetKeyState(platform::VK_CONTROL) & 0x8000) != 0;
    const bool narrow = (platform::GetKeyState(platform::VK_SHIFT) & 0x8000) != 0;
    int& width = Generalised().columnWidth;
    // From 100, a plain press gives 105 and Ctrl with Shift gives 99; from 7, Shift alone stops at
    // 5 instead of 2.
    width = std::max(5, width + (narrow ? -1 : 1) * (fine ? 1 : 5));
    // The width of the first column depends on this one, so the whole list is laid out again.
    FillGeneralisedList(window);
}

// "Anal&yser": the rows taken become a table of counts, analysed once the window has closed.
void AnalyseAsCountTable(HWND window)
{
    // The limit is checked on the rows the export would take, so selecting three or more rows can
    // avoid the question.
    if (RowsTaken().size() > static_cast<std::size_t>(GeneralisedExportMaxRows))
    {
        MessageBuffer() = FillPlaceholders("Le tableau sera limit\xE9 aux # premi\xE8res lignes. Continuer ?",
                                           {std::to_string(GeneralisedExportMaxRows)});
        if (AskYesNo(0) != 1)
            return;
    }
    EngineAnswers answers;
    // The text is made before the window closes, because closing frees the table it is read from.
    const std::string text = ExportTableForAnalysis(answers);
    if (text.empty())
        return;
    CloseWindowNow(window);
    (void)AnalyseHandedCountTable(text);
}

// The client size the controls are laid out for.
platform::Size& LaidOutClient()
{
    static platform::Size size;
    return size;
}

platform::Size ClientSize(HWND window)
{
    platform::Rect client{};
    (void)platform::GetClientRect(window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

void MoveItemBy(HWND window, int id, int dx, int dy, int growWidth, int growHeight)
{
    platform::Rect r{};
    GetDlgItemRect(window, id, &r);
    MoveDlgItem(window, id, {r.left + dx, r.top + dy, r.right + dx + growWidth, r.bottom + dy + growHeight});
}

// The list follows the window both ways; the comment under it moves down
// and widens, the title widens; the buttons stay.
void LayOutGeneralisedWindow(HWND window)
{
    const platform::Size now = ClientSize(window);
    platform::Size& kept = LaidOutClient();
    // Only the change since the last layout is applied: from 400 to 450 pixels wide, dx is 50.
    const int dx = now.cx - kept.cx;
    const int dy = now.cy - kept.cy;
    // Kept at once, so that the next size message does not apply the same change again.
    kept = now;
    if (dx == 0 && dy == 0)
        return;
    MoveItemBy(window, ListControl, 0, 0, dx, dy);
    // The comment moves down by just what the list gained in height, which keeps the gap between
    // them.
    MoveItemBy(window, CommentEdit, 0, dy, dx, 0);
    MoveItemBy(window, TitleEdit, 0, 0, dx, 0);
}

// The kind of table followed by the observations it is made on.
void SetGeneralisedTitle(HWND window)
{
    SetTitleWithSampleInfo(window, WindowTitle(Generalised().typeFilter), CurrentSample(EngineSurvey()));
}

// A click never leaves the TOTAL row selected; a double click lists the
// observations of the first selected value.
platform::INT_PTR OnListNotify(HWND window, platform::LPARAM lParam)
{
    const auto* header = reinterpret_cast<const platform::NMHDR*>(lParam);
    if (header == nullptr || header->idFrom != ListControl)
        return 0;
    if (header->code == static_cast<platform::UINT>(platform::NM_DBLCLK))
    {
        ListObservationsWithValue(window);
        return 1;
    }
    if (header->code != static_cast<platform::UINT>(platform::NM_CLICK))
        return 0;
    HWND list = platform::GetDlgItem(window, ListControl);
    // TOTAL is the last item of the order; an empty order gives -1, which the next test rejects.
    const int total = static_cast<int>(GeneralisedTableData().order.size()) - 1;
    if (total >= 0 && IsListViewItemSelected(list, total) != 0)
        SelectListViewItem(list, total, false);
    return 1;
}

// The window goes first, so that no late paint asks for rows of a freed table. The simplifications
// last only as long as the window, and the help context popped here is the one
// OpenGeneralisedTable pushed, so this must run once for each opening.
void CloseWindowNow(HWND window)
{
    (void)platform::DestroyWindow(window);
    WindowHandle() = nullptr;
    Generalised().simplifications.clear();
    Generalised().simplificationFile.clear();
    FreeGeneralisedTable();
    PopHelpContext();
}

platform::INT_PTR GeneralisedWindowProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
        // Set before the rest, so that GeneralisedWindow() already answers while the window is
        // being prepared.
        WindowHandle() = dialog;
        SetGeneralisedTitle(dialog);
        // The comment and the title open the links they hold, as every result's do.
        SubclassLinkEdit(dialog, 4);
        SubclassLinkEdit(dialog, 5);
        // Measured before the window is fitted to the main area. Otherwise the size change made by
        // that fitting would go unnoticed and the controls would keep their first places.
        LaidOutClient() = ClientSize(dialog);
        FitWindowToMainArea(dialog);
        FillGeneralisedList(dialog);
        (void)platform::ShowWindow(dialog, platform::SW_SHOW);
        return 1;
    case platform::WM_SIZE: LayOutGeneralisedWindow(dialog); return 1;
    case platform::WM_WINDOWPOSCHANGING:
        if (lParam != 0)
            KeepWindowInPlace(reinterpret_cast<platform::WINDOWPOS*>(lParam));
        return 0;
    case platform::WM_MEASUREITEM:
        // The list may not be there yet while the dialog is being created; the height function
        // accepts a null list.
        if (auto* measure = reinterpret_cast<platform::MEASUREITEMSTRUCT*>(lParam))
            measure->itemHeight = static_cast<platform::UINT>(GeneralisedRowHeight(platform::GetDlgItem(dialog, 3)));
        return 1;
    case platform::WM_DRAWITEM:
        if (auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam); item && item->hDC)
            DrawGeneralisedRow(dialog, *item);
        return 1;
    // Another set of observations changes the caption as well as the counts, so both are made
    // again.
    case SelectionChangedMessage:
        SetGeneralisedTitle(dialog);
        RebuildAndFill(dialog);
        return 1;
    case platform::WM_NOTIFY: return OnListNotify(dialog, lParam);
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE)
            CloseWindowNow(dialog);
        else if (wParam == platform::VK_F12)
            CycleCellContent(dialog);
        else if (wParam == platform::VK_F5 || wParam == platform::VK_F6)
            ResizeColumns(dialog);
        return 1;
    case platform::WM_COMMAND:
        if (platform::LOWORD(wParam) == platform::IDCANCEL)
            CloseWindowNow(dialog);
        else if (platform::LOWORD(wParam) == DisplayCombo)
        {
            // The combo sends other notifications under the same number; they are swallowed here
            // so that they never reach the button commands.
            if (platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
                OnDisplayCombo(dialog);
        }
        else
            OnGeneralisedCommand(dialog, platform::LOWORD(wParam));
        return 1;
    case platform::WM_CLOSE: CloseWindowNow(dialog); return 1;
    default: return 0;
    }
}

} // namespace

HWND GeneralisedWindow() { return WindowHandle(); }

void CloseGeneralisedWindow()
{
    // The test keeps a second close from popping a help context that belongs to another window.
    if (WindowHandle() != nullptr)
        CloseWindowNow(WindowHandle());
}

void FillGeneralisedList(HWND window)
{
    EngineAnswers answers;
    // The sort comes first: the display order it makes, with TOTAL last, drives the rows and
    // widths below, and it must follow each build.
    SortGeneralisedValues();
    HWND list = platform::GetDlgItem(window, ListControl);
    ClearListView(list);
    // The columns are removed from the front until none is left, since a cross can change their
    // number between two fills.
    while (CountListViewColumns(list) > 0)
        (void)platform::SendMessage(list, platform::LVM_DELETECOLUMN, 0, 0);
    const std::vector<std::string> titles = GeneralisedColumnTitles(answers);
    for (std::size_t k = 0; k < titles.size(); k++)
    {
        (void)InsertListViewColumn(list, titles[k], k == 0 ? platform::LVCFMT_LEFT : platform::LVCFMT_RIGHT,
                                   static_cast<int>(k));
        if (k > 0)
            (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, static_cast<platform::WPARAM>(k),
                                        Generalised().columnWidth);
    }
    // Each item keeps its value index as data, which drawing, selection reading and the
    // observation listing use to get back to the value.
    for (int v : GeneralisedTableData().order)
        (void)AppendListViewItemData(list, v);
    (void)platform::SendMessage(list, platform::LVM_SETCOLUMNWIDTH, 0, ValueColumnWidth(list));
    const std::string title = BuildGeneralisedTitle(answers);
    const GeneralisedSettings& s = Generalised();
    const std::vector<std::string> columns = s.codeListOn ? CodeColumnNames() : std::vector<std::string>{};
    // The stored column may lie outside the code list now loaded. The name is then empty and the
    // comment leaves out its lines about grouped codes.
    const std::string comment = BuildGeneralisedComment(
        s.codeColumn >= 0 && s.codeColumn < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(s.codeColumn)]
                                                                            : std::string());
    // The transfer text takes its title and comment from the current result, so both are stored
    // there as well as shown in the window.
    if (ResultTable* t = CurrentResult())
    {
        t->Title = title;
        t->Notes = comment;
    }
    SetDlgItemString(window, TitleEdit, LinesAsDashes(title));
    SetDlgItemString(window, CommentEdit, comment);
    UpdateReduceButton(window);
    FillDisplayCombo(window);
}

std::function<int(int question)>& GeneralisedNumericClasses()
{
    // Empty until an opener is installed; until then the classes button stays greyed.
    static std::function<int(int)> open;
    return open;
}

bool AskTableVariableName(SurveyDocument& doc, std::string& name)
{
    for (;;)
    {
        // Any answer but 1 gives up, and the caller then creates nothing.
        if (AskString(TranslateScreenText("Nom de la nouvelle variable :"), name, true) != 1)
            return false;
        const std::size_t first = name.find_first_not_of(' ');
        // Blanks are trimmed at both ends: in "  Age " the first letter is at 2 and the last at 4,
        // so 3 characters are kept. A name made only of blanks becomes empty.
        name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
        // An empty name, or one over 40 bytes, is asked for again without a message, starting from
        // the trimmed text.
        if (name.empty() || name.size() > 40)
            continue;
        if (!IsTableVariableNameUsed(doc, name))
            return true;
        MessageBuffer() = FillPlaceholders(TranslateScreenText(FrenchText("Le nom '#' est d\xC3\xA9j\xC3\xA0 utilis\xC3\xA9.")), {name});
        (void)ShowMessage(0, 1);
    }
}

HWND OpenGeneralisedTable(int question, int typeFilter)
{
    GeneralisedSettings& s = Generalised();
    // A question of 0 or more opens the table on it alone, -3 and -4 keep the questions already
    // chosen, and other negative numbers ask for a choice.
    if (question >= 0)
    {
        s.chosen = {question};
        s.typeFilter = typeFilter;
        s.crossOn = s.sequenceMode = s.namePrefix = s.minimumOn = s.exclusionOn = false;
        // Positions, duration and word mode survive from the previous table only when the new one
        // has the filter they belong to.
        s.positionsOn = s.positionsOn && typeFilter == 64;
        s.durationOn = s.durationOn && typeFilter == 128;
        s.wordMode = s.wordMode && typeFilter == 32;
    }
    else if (question == -3 || question == -4)
    {
        // A filter of -1 keeps the one already in the settings; -4 differs from -3 only by turning
        // the sequence mode on.
        if (typeFilter != -1)
            s.typeFilter = typeFilter;
        s.sequenceMode = question == -4;
    }
    else
    {
        s.typeFilter = typeFilter;
        // A cancelled choice returns before the open window is closed.
        if (!RunVariableChoiceDialog(typeFilter == 255))
            return nullptr;
    }
    if (s.chosen.empty())
        return nullptr;
    // The old window is closed before the new table is prepared and built. Closing frees the
    // shared data, so done later it would free the new table.
    CloseGeneralisedWindow();
    if (SurveyOperations& survey = Handlers().survey; survey.closeActiveView)
        (void)survey.closeActiveView(false);
    PrepareGeneralisedOptions();
    EngineAnswers answers;
    // The build precedes the creation of the window, because WM_INITDIALOG fills the list at once.
    BuildGeneralisedTable(answers);
    PushHelpContext(GeneralisedWindowTemplate);
    HWND window = CreateModelessDialog(GeneralisedWindowTemplate, GeneralisedWindowProc, 0, MainWindow());
    // With no window, CloseWindowNow will not run, so the help context and the table are released
    // here.
    if (window == nullptr)
    {
        PopHelpContext();
        FreeGeneralisedTable();
    }
    return window;
}

int OpenGeneralisedCommand(int typeFilter)
{
    // The -1 leads to the choice of questions. The analysis is recorded only once the window is
    // open, so a cancelled choice leaves no trace in the history.
    if (OpenGeneralisedTable(-1, typeFilter) == nullptr)
        return 0;
    (void)RecordGeneralisedAnalysis();
    return 1;
}

} // namespace quorin
