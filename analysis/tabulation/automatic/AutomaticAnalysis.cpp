/*
 * Makes whole families of tables in one go, for the results browser, the printer, a report or a
 * text file. RunAutomaticAnalysis shows the dialog, which writes its choices into a shared
 * settings record, then acts on the destination held there. For the file and the built-in report,
 * the families are expanded into elements of index and kind, and each element is prepared as the
 * current result table, then visited. That table is a single shared one, so a visit must be done
 * with it before the next element is prepared.
 */
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/tables/EmptyElements.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "core/io/DurableFile.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

// Pairs a control with the setting value it stands for, so that filling the dialog and reading it
// back walk the same lists and cannot disagree.
struct AutomaticButton
{
    int id;
    int value;
};
constexpr AutomaticButton AutomaticDestinations[] = {{4, 0}, {5, 1}, {12, 2}, {9, 3}};
constexpr AutomaticButton AutomaticScreenLists[] = {{21, 1000}, {22, 2000}, {23, 1}, {24, 2}};
// The values are bits combined into AnalysisFamilies, unlike the two lists above, where one value
// is chosen.
constexpr AutomaticButton AutomaticFamilyBoxes[] = {{14, FamilySummary}, {10, FamilyFlat}, {13, FamilyCross}, {16, FamilyGroups}};
constexpr int AutomaticScreenRadio = 4;
constexpr int AutomaticSummaryRadio = 21;
constexpr int AutomaticGroupsRadio = 22;
constexpr int AutomaticFlatRadio = 23;
constexpr int AutomaticCrossRadio = 24;
constexpr int AutomaticOmitBox = 15;
constexpr int AutomaticForceBox = 11;
constexpr int AutomaticAddButton = 3;
constexpr int AutomaticTableOnly = 4;
constexpr int AutomaticWholeTable = 23;

// Shows either the screen lists or the family boxes, depending on the screen radio, then enables
// the group and cross lists only when they have something to show. Run it again after any change
// to the destination or the programmed pairs.
void AutomaticUpdateControls(platform::HWND dialog)
{
    const bool screen = IsDlgItemChecked(dialog, AutomaticScreenRadio) != 0;
    for (const AutomaticButton& b : AutomaticScreenLists)
        (void)ShowDlgItemIf(dialog, b.id, screen);
    for (const AutomaticButton& b : AutomaticFamilyBoxes)
        (void)ShowDlgItemIf(dialog, b.id, !screen);
    (void)ShowDlgItemIf(dialog, AutomaticAddButton, !screen);
    (void)ShowDlgItemIf(dialog, AutomaticOmitBox, !screen);
    const bool groups = !SummaryDefinitions(GroupSeries).empty();
    (void)EnableDlgItemIf(dialog, AutomaticGroupsRadio, groups);
    // The pairs are matched to the survey before being read; testing them first could enable the
    // cross list on outdated pairs.
    SyncProgrammedPairs(EngineSurvey());
    const bool crossTables = !Counts().programmedPairs.empty();
    (void)EnableDlgItemIf(dialog, AutomaticCrossRadio, crossTables);
    // A list that has just been disabled must not stay checked, or accepting the dialog would
    // store it; the choice falls back to the summary tables.
    if ((!crossTables && IsDlgItemChecked(dialog, AutomaticCrossRadio)) ||
        (!groups && IsDlgItemChecked(dialog, AutomaticGroupsRadio)))
    {
        (void)CheckDlgItem(dialog, AutomaticCrossRadio, 0);
        (void)CheckDlgItem(dialog, AutomaticGroupsRadio, 0);
        (void)CheckDlgItem(dialog, AutomaticSummaryRadio, 1);
    }
}

void AutomaticFill(platform::HWND dialog)
{
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    // The screen always starts on the summary tables.
    for (const AutomaticButton& b : AutomaticScreenLists)
        (void)CheckDlgItem(dialog, b.id, b.id == AutomaticSummaryRadio ? 1 : 0);
    for (const AutomaticButton& b : AutomaticDestinations)
        (void)CheckDlgItem(dialog, b.id, b.value == s.AnalysisDestination ? 1 : 0);
    for (const AutomaticButton& b : AutomaticFamilyBoxes)
        (void)CheckDlgItem(dialog, b.id, (s.AnalysisFamilies & b.value) ? 1 : 0);
    (void)CheckDlgItem(dialog, AutomaticOmitBox, s.OmitTitles ? 1 : 0);
    // Comes last because it reads the screen radio set above.
    AutomaticUpdateControls(dialog);
}

// Copies the controls into the settings and closes the dialog. If no destination is checked, the
// one already stored stays; the browser list and index change only for the screen destination.
void AutomaticAccept(platform::HWND dialog)
{
    AutomaticAnalysisSettings& s = AutomaticAnalysis();
    for (const AutomaticButton& b : AutomaticDestinations)
        if (IsDlgItemChecked(dialog, b.id))
            s.AnalysisDestination = b.value;
    if (s.AnalysisDestination == 0)
    {
        for (const AutomaticButton& b : AutomaticScreenLists)
            if (IsDlgItemChecked(dialog, b.id))
                s.BrowserList = b.value;
        s.BrowserIndex = 0;
    }
    // Cleared first because the boxes are added bit by bit; with no box checked the families stay
    // 0 and no table is listed.
    s.AnalysisFamilies = 0;
    for (const AutomaticButton& b : AutomaticFamilyBoxes)
        if (IsDlgItemChecked(dialog, b.id))
            s.AnalysisFamilies |= b.value;
    s.OmitTitles = IsDlgItemChecked(dialog, AutomaticOmitBox) != 0;
    // Must come before the caller makes any table, since the tables rest on these counts.
    if (IsDlgItemChecked(dialog, AutomaticForceBox))
        ClearEngineCounts();
    (void)platform::EndDialog(dialog, platform::IDOK);
}

// Adds the current result to the text: title, table, then notes if there are any. Omitting titles
// drops the notes too; without a current result nothing is added.
void AutomaticAppend(std::string& text, bool omitTitles)
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return;
    if (!omitTitles)
        text += t->Title + "\r\n\r\n";
    text += ResultTableAsText();
    if (!omitTitles && !t->Notes.empty())
        text += "\r\n" + t->Notes + "\r\n";
    text += "\r\n";
}

// Each table of the families in turn as the current result; the number made.
template <typename Visit> int AutomaticForEachTable(int families, Visit visit)
{
    // An element that cannot be prepared is passed over without a visit and is not counted, so the
    // result can be smaller than the list.
    int made = 0;
    for (const AutomaticElement& element : ListAutomaticElements(families))
        if (PrepareAutomaticElement(element))
        {
            visit();
            made++;
        }
    CloseResultTable();
    return made;
}

} // namespace

// The order is fixed whatever the order of the bits: summary, flat, groups, cross. With 2 summary
// definitions and 3 programmed pairs, those two families give summary 0 and 1, then pairs 0, 1 and
// 2 of kind 2. The index means a definition, a question or a pair according to the kind.
std::vector<AutomaticElement> ListAutomaticElements(int families)
{
    std::vector<AutomaticElement> elements;
    const auto entries = [&elements](int series, int kind)
    {
        const int count = static_cast<int>(SummaryDefinitions(series).size());
        for (int i = 0; i < count; i++)
            elements.push_back({i, kind});
    };
    if (families & FamilySummary)
        entries(TypeListSeries, AutomaticSummaryElement);
    if (families & FamilyFlat)
        for (int q = 0; q < EngineSurvey().QuestionCount(); q++)
            if (IsFlatTableQuestion(q))
                elements.push_back({q, 1});
    if (families & FamilyGroups)
        entries(GroupSeries, AutomaticGroupElement);
    SyncProgrammedPairs(EngineSurvey());
    if (families & FamilyCross)
        for (int i = 0; i < static_cast<int>(Counts().programmedPairs.size()); i++)
            elements.push_back({i, 2});
    return elements;
}

// Summary and group tables are set up here; every other kind goes to PrepareAnalysisTable. True
// means the element's table is ready to be visited.
bool PrepareAutomaticElement(const AutomaticElement& element)
{
    if (element.kind != AutomaticSummaryElement && element.kind != AutomaticGroupElement)
        return PrepareAnalysisTable(element.index, element.kind) != 0;
    FreeResultTable();
    if (!SetUpSummaryTable(element.index, element.kind == AutomaticSummaryElement ? TypeListSeries : GroupSeries))
    {
        // A failed set-up may have left a table begun; it is released so that none stays current.
        FreeResultTable();
        return false;
    }
    RemoveEmptyElements(*CurrentResult());
    return true;
}

AutomaticAnalysisSettings& AutomaticAnalysis()
{
    // Lives for the whole run, so the dialog opens again with the families and title choice last
    // accepted.
    static AutomaticAnalysisSettings settings;
    return settings;
}

// Returns 1 for messages handled here and 0 to leave them to the dialog manager; for
// WM_INITDIALOG, 1 also lets Windows set the initial focus.
platform::INT_PTR AutomaticAnalysisDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        AutomaticFill(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case platform::IDOK: AutomaticAccept(dialog); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case AutomaticAddButton:
        // No result window is drawn again while the cross tables are programmed.
        Tabulation().buildingAutomaticAnalysis = true;
        (void)ProgramCrossTables();
        // Lowered before the controls are refreshed; the refresh is needed because the cross list
        // may now have its first pairs.
        Tabulation().buildingAutomaticAnalysis = false;
        AutomaticUpdateControls(dialog);
        return 1;
    default:
        for (const AutomaticButton& b : AutomaticDestinations)
            if (b.id == id)
            {
                // The whole group is set by hand, one button on and the others off, before the
                // refresh reads the screen radio.
                for (const AutomaticButton& other : AutomaticDestinations)
                    (void)CheckDlgItem(dialog, other.id, other.id == id ? 1 : 0);
                AutomaticUpdateControls(dialog);
                return 1;
            }
        return 0;
    }
}

// Returns 1 once the dialog is accepted, 0 otherwise. The destination given is stored beforehand
// because the dialog fills its radios from the settings.
int ChooseAutomaticAnalysis(int destination)
{
    AutomaticAnalysisSettings& s = AutomaticAnalysis();
    const int before = s.AnalysisDestination;
    s.AnalysisDestination = destination;
    if (RunModalDialog(AutomaticAnalysisTemplate, AutomaticAnalysisDialogProc) != platform::IDOK)
    {
        // The destination is the one setting changed before acceptance, so restoring it undoes the
        // whole call.
        s.AnalysisDestination = before;
        return 0;
    }
    if (s.AnalysisDestination != 0)
        s.reportElements = s.OmitTitles ? AutomaticTableOnly : AutomaticWholeTable;
    return 1;
}

int ComputeAutomaticTables(int families)
{
    EnsureQuestionCounts();
    // The visit does nothing: the tables are made only to be counted.
    return AutomaticForEachTable(families, [] {});
}

bool ExportAutomaticAnalysis(const std::string& path, int families, bool omitTitles)
{
    EnsureQuestionCounts();
    std::string text;
    (void)AutomaticForEachTable(families, [&text, omitTitles] { AutomaticAppend(text, omitTitles); });
    // The file is opened only once the whole text is built, and a failed open or write returns
    // before Commit.
    DurableFileWriter file;
    if (!file.OpenNative(path) || !file.Write(text.data(), text.size()))
        return false;
    return file.Commit();
}

} // namespace quorin

namespace quorin
{

int ReportAutomaticAnalysis(int families, int elements)
{
    EnsureQuestionCounts();
    if (!BeginReportOutput())
        return 0;
    // The transfer elements are shared with other transfers, so the value found is put back once
    // the tables are sent.
    const int saved = TransferElements();
    TransferElements() = elements;
    const int made = AutomaticForEachTable(families, [] { TransferTableWindowToReport(); });
    TransferElements() = saved;
    EndReportOutput();
    return made;
}

// Gives the printer's own result, or -1 when no printer service is registered; the caller treats
// negative as failure and 0 as nothing printed.
int PrintAutomaticAnalysis(int families, bool omitTitles)
{
    AutomaticPrinter* printer = Service<AutomaticPrinter>::Find();
    return printer != nullptr ? printer->Print(families, omitTitles) : -1;
}

// A registered reporter takes precedence and is not given the elements; they serve only the
// built-in report. The number made is reduced to 1 or 0.
int ReportAutomaticFamilies(int families, bool omitTitles, int elements)
{
    if (AutomaticReporter* reporter = Service<AutomaticReporter>::Find())
        return reporter->Report(families, omitTitles) > 0 ? 1 : 0;
    return ReportAutomaticAnalysis(families, elements) > 0 ? 1 : 0;
}

// Returns 1 when the chosen output was produced, and 0 on cancel, failure or nothing made.
int RunAutomaticAnalysis(int destination)
{
    CloseActiveView();
    if (!ChooseAutomaticAnalysis(destination))
        return 0;
    const AutomaticAnalysisSettings& s = AutomaticAnalysis();
    switch (s.AnalysisDestination)
    {
    case 0: return OpenResultsBrowser() != nullptr ? 1 : 0;
    case 1:
    {
        const int pages = PrintAutomaticAnalysis(s.AnalysisFamilies, s.OmitTitles);
        // Zero pages gives 0 without a message; only a negative result is reported as a failure.
        if (pages >= 0)
            return pages > 0 ? 1 : 0;
        MessageBuffer() = FrenchText("L'impression a échoué.");
        (void)ShowMessage(0, 1);
        return 0;
    }
    case 2: return ReportAutomaticFamilies(s.AnalysisFamilies, s.OmitTitles, s.reportElements);
    case 3:
    {
        std::string path, folder;
        // Leaving the file dialog without a choice ends quietly, before any table is made.
        if (!ChooseFileToSave(path, AutomaticExportFileKind, folder))
            return 0;
        if (ExportAutomaticAnalysis(path, s.AnalysisFamilies, s.OmitTitles))
            return 1;
        MessageBuffer() = FillPlaceholders(FrenchText("Impossible d'écrire le fichier '#'."), {path});
        (void)ShowMessage(0, 1);
        return 0;
    }
    default: return 0;
    }
}

} // namespace quorin
