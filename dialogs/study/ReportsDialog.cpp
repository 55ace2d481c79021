/*
 * Lets the user edit a study's reports directly in the study, with no copy to discard on cancel,
 * and print or export one of them. The index study.reports.selected says which report the controls
 * show; handlers change that index or the report behind it, and Refresh rebuilds the controls from
 * there. Refresh also fills studyLines and reportLines in the order of the two list boxes, so that
 * a selected line number can be turned back into a sheet. Printing and exporting go through
 * RunAction, which validates first; closing runs a lighter form of the same validation.
 */
#include "dialogs/study/ReportsDialog.h"

#include "core/Service.h"
#include "core/io/File.h"
#include "core/text/Variant.h"
#include "dialogs/objects/ObjectPage.h"
#include "dialogs/study/computation/StatisticRulesDialog.h"
#include "dialogs/study/StudyDocumentDialogs.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/document/Document.h"
#include "study/profiles/Profile.h"
#include "study/profiles/Report.h"
#include "study/Study.h"
#include "study/StudyPublishing.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/ShellServices.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

enum ReportsControl
{
    ReportsTitle = 3,
    ReportsNew = 4,
    ReportsDelete = 5,
    ReportsStudyViews = 6,
    ReportsAdd = 7,
    ReportsAddAll = 8,
    ReportsRemove = 9,
    ReportsRemoveAll = 10,
    ReportsReportViews = 11,
    ReportsAllStrata = 12,
    ReportsAllCategories = 13,
    ReportsQuestion = 14,
    ReportsStratumNote = 15,
    ReportsRules = 16,
    ReportsPrint = 17,
    ReportsHtml = 18,
    ReportsOffice = 19,
};

// Without a sheet collection no sheet qualifies; otherwise a sheet does unless it is a form.
bool IsReportView(const Study& study, const Sheet* sheet) { return study.sheets && !study.sheets->IsForm(sheet); }

// LB_GETCOUNT answers -1 on failure, which makes the loop in SelectedLines run zero times.
int ReportsListCount(const Window& dialog, int id)
{
    return static_cast<int>(platform::SendMessage(dialog.GetItem(id).GetHandle(), platform::LB_GETCOUNT, 0, 0));
}

} // namespace

// Brings the study into a state the controls can show before the window exists: invalid views
// dropped, a first report added to an empty study, and the selected index brought into range.
ReportsDialog::ReportsDialog(Study& study, int report, bool withHtml)
    : Dialog("IDD_STUDY_REPORTS"), study(study), withHtml(withHtml)
{
    for (int i = 0; i < study.reports.GetCount(); i++)
        study.reports[i]->RemoveInvalidViews();
    if (study.reports.GetCount() == 0)
        (void)study.AddReport();
    // With three reports, a request for 7 selects 2 and a request for -1 selects 0.
    study.reports.selected = std::clamp(report, 0, study.reports.GetCount() - 1);

    MapControl(ReportsTitle, platform::CBN_SELCHANGE, [this] { OnTitleChosen(); });
    MapControl(ReportsTitle, platform::CBN_EDITCHANGE, [this] { OnTitleTyped(); });
    // Typing a title changes the report's name but not the combo's own lines, so opening the list
    // goes through Refresh to bring them up to date.
    MapControl(ReportsTitle, platform::CBN_DROPDOWN, [this] { Refresh(); });
    MapCommand(ReportsNew, [this] { OnNew(); });
    MapCommand(ReportsDelete, [this] { OnDelete(); });
    MapCommand(ReportsAdd, [this] { AddViews(false); });
    MapCommand(ReportsAddAll, [this] { AddViews(true); });
    MapCommand(ReportsRemove, [this] { RemoveViews(false); });
    MapCommand(ReportsRemoveAll, [this] { RemoveViews(true); });
    MapControl(ReportsStudyViews, platform::LBN_DBLCLK, [this] { AddViews(false); });
    MapControl(ReportsReportViews, platform::LBN_DBLCLK, [this] { RemoveViews(false); });
    // Selecting lines changes no report; Refresh runs here because the Add and Remove buttons
    // depend on the selection.
    MapControl(ReportsStudyViews, platform::LBN_SELCHANGE, [this] { Refresh(); });
    MapControl(ReportsReportViews, platform::LBN_SELCHANGE, [this] { Refresh(); });
    MapCommand(ReportsAllStrata, [this] { OnModeBox(ReportsAllStrata); });
    MapCommand(ReportsAllCategories, [this] { OnModeBox(ReportsAllCategories); });
    MapControl(ReportsQuestion, platform::CBN_SELCHANGE, [this] { OnQuestionChosen(); });
    MapCommand(ReportsRules, [this] { EditRules(); });
    // The actions are passed as member pointers to virtual methods, so an override in a derived
    // class is the one that runs.
    MapCommand(ReportsPrint, [this] { RunAction(&ReportsDialog::PrintReport); });
    MapCommand(ReportsHtml, [this] { RunAction(&ReportsDialog::SaveHtml); });
    MapCommand(ReportsOffice, [this] { RunAction(&ReportsDialog::SaveToOffice); });
}

// Null when the index is out of range, as it is after Validate has emptied the reports and set it
// to -1; callers must test for it.
Report* ReportsDialog::GetCurrent() const
{
    const int selected = study.reports.selected;
    return selected >= 0 && selected < study.reports.GetCount() ? study.reports[selected] : nullptr;
}

bool ReportsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)icons.Attach(*this, ReportsNew, StudyIconButtons::NewIcon);
    (void)icons.Attach(*this, ReportsDelete, StudyIconButtons::DeleteIcon);
    ShowItem(ReportsHtml, withHtml);
    // The questions as the settings name them: by name, or numbered.
    Strings names;
    const bool numbered = NumberedQuestionNames();
    if (Survey* survey = study.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); i++)
            names.Add(survey->GetQuestion(i)->GetName(numbered).GetText());
    // The names go in survey order because Refresh and OnQuestionChosen use the combo's line as
    // the question's index.
    FillComboBox(GetItem(ReportsQuestion).GetHandle(), names);
    if (study.currentProfile)
    {
        // The control's initial text is the template: its "%s" gives way to the current sample's
        // title. Without a current profile the text stays as it is and ApplyMode hides it.
        String note = GetItemText(ReportsStratumNote);
        note.Replace(String("%s"), study.GetCurrentSampleTitle(false), true);
        SetItemText(ReportsStratumNote, note);
    }
    Refresh();
    return true;
}

// Lists the study's non-form sheets that the report does not hold yet, in study order. Validate
// also uses it to tell whether anything could still be added.
std::vector<Sheet*> ReportsDialog::StudyViewsOutside(const Report& report) const
{
    std::vector<Sheet*> outside;
    if (!study.sheets)
        return outside;
    for (int i = 0; i < study.sheets->GetCount(); i++)
    {
        Sheet* sheet = study.sheets->GetAt(i);
        if (IsReportView(study, sheet) && report.views.IndexOf(sheet) < 0)
            outside.push_back(sheet);
    }
    return outside;
}

// Rebuilds the controls from the current report. The order matters: selections are read before the
// lists are refilled, put back afterwards, and only then read again to enable the buttons.
void ReportsDialog::Refresh()
{
    Report* report = GetCurrent();
    if (!report)
        return;
    const std::vector<int> keptStudy = SelectedLines(ReportsStudyViews);
    const std::vector<int> keptReport = SelectedLines(ReportsReportViews);
    Strings titles;
    for (int i = 0; i < study.reports.GetCount(); i++)
        titles.Add(study.reports[i]->name.GetText());
    const platform::HWND titleBox = GetItem(ReportsTitle).GetHandle();
    // The title combo is refilled only when its line or its text disagrees with the study, so
    // other refreshes leave the edit field alone.
    if (GetComboSelection(ReportsTitle) != study.reports.selected || GetItemText(ReportsTitle) != report->name)
    {
        FillComboBox(titleBox, titles);
        SetComboSelection(ReportsTitle, study.reports.selected);
    }
    // The last remaining report cannot be deleted; OnDelete checks the same limit.
    EnableItem(ReportsDelete, study.reports.GetCount() >= 2);

    // These two vectors must be rebuilt together with the list boxes: AddViews looks up studyLines
    // by the line numbers selected on screen.
    studyLines = StudyViewsOutside(*report);
    reportLines.clear();
    for (int i = 0; i < report->views.GetCount(); i++)
        reportLines.push_back(report->views[i]);
    Strings studyNames;
    for (Sheet* sheet : studyLines)
        studyNames.Add(study.sheets->GetName(sheet).GetText());
    Strings reportNames;
    for (Sheet* sheet : reportLines)
        reportNames.Add(study.sheets ? study.sheets->GetName(sheet).GetText() : "");
    FillListBox(GetItem(ReportsStudyViews).GetHandle(), studyNames);
    FillListBox(GetItem(ReportsReportViews).GetHandle(), reportNames);
    // A selection survives a refill that did not change its line.
    for (int line : keptStudy)
        if (line < static_cast<int>(studyLines.size()))
            (void)platform::SendMessage(GetItem(ReportsStudyViews).GetHandle(), platform::LB_SETSEL, 1, line);
    for (int line : keptReport)
        if (line < static_cast<int>(reportLines.size()))
            (void)platform::SendMessage(GetItem(ReportsReportViews).GetHandle(), platform::LB_SETSEL, 1, line);

    Survey* survey = study.GetSurvey();
    // An index of -1, for no survey or no variable, leaves the question combo without a selection.
    const int question = survey && report->variable ? survey->IndexOf(report->variable) : -1;
    SetComboSelection(ReportsQuestion, question);
    CheckItem(ReportsAllStrata, report->samplesMode == 1);
    CheckItem(ReportsAllCategories, report->samplesMode == 2);

    EnableItem(ReportsAdd, !SelectedLines(ReportsStudyViews).empty());
    EnableItem(ReportsAddAll, !studyLines.empty());
    EnableItem(ReportsRemove, !SelectedLines(ReportsReportViews).empty());
    EnableItem(ReportsRemoveAll, !reportLines.empty());
    ApplyMode();
}

// Only mode 2, one report per category, uses the question, the rules and the note. The note also
// needs a current profile, since its text names that profile's sample.
void ReportsDialog::ApplyMode()
{
    const Report* report = GetCurrent();
    const bool categories = report && report->samplesMode == 2;
    EnableItem(ReportsQuestion, categories);
    EnableItem(ReportsRules, categories);
    EnableItem(ReportsStratumNote, categories);
    ShowItem(ReportsStratumNote, categories && study.currentProfile != nullptr);
}

// Returns the selected line numbers in ascending order, which RemoveViews relies on. LB_GETSEL
// gives a negative value on error, hence the test for more than 0.
std::vector<int> ReportsDialog::SelectedLines(int id) const
{
    std::vector<int> lines;
    const platform::HWND list = GetItem(id).GetHandle();
    const int count = ReportsListCount(*this, id);
    for (int i = 0; i < count; i++)
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(i), 0) > 0)
            lines.push_back(i);
    return lines;
}

void ReportsDialog::OnTitleChosen()
{
    const int chosen = GetComboSelection(ReportsTitle);
    // A combo without a valid selection falls back to the first report.
    study.reports.selected = chosen >= 0 && chosen < study.reports.GetCount() ? chosen : 0;
    Refresh();
}

// Stores the name on each keystroke without calling Refresh, so the text being typed is not
// replaced.
void ReportsDialog::OnTitleTyped()
{
    if (Report* report = GetCurrent())
        report->name = GetItemText(ReportsTitle);
}

void ReportsDialog::OnNew()
{
    Report* report = study.AddReport();
    if (!report)
        return;
    study.reports.selected = study.reports.GetCount() - 1;
    Refresh();
}

// The question comes last in the test, so the user is asked only when a deletion is possible.
void ReportsDialog::OnDelete()
{
    const int index = study.reports.selected;
    if (study.reports.GetCount() < 2 || index < 0 || AskOkCancel(Literal("Supprimer ce rapport ?")) != platform::IDOK)
        return;
    // The pointer is kept before RemoveAt takes it out of the list, because the report is deleted
    // by hand afterwards.
    Report* removed = study.reports[index];
    study.reports.RemoveAt(index);
    delete removed;
    // The report that moves into the gap becomes current: of three, deleting index 0 keeps 0,
    // while deleting index 2 selects 1.
    study.reports.selected = std::min(index, study.reports.GetCount() - 1);
    Refresh();
}

// Appends the selected sheets, or all those listed, to the report in list order. The line numbers
// refer to studyLines as the last Refresh left it.
void ReportsDialog::AddViews(bool all)
{
    Report* report = GetCurrent();
    if (!report)
        return;
    std::vector<int> lines = SelectedLines(ReportsStudyViews);
    if (all)
    {
        lines.clear();
        for (int i = 0; i < static_cast<int>(studyLines.size()); i++)
            lines.push_back(i);
    }
    for (int line : lines)
        report->views.Add(studyLines[static_cast<size_t>(line)]);
    FillListBox(GetItem(ReportsStudyViews).GetHandle(), Strings());
    Refresh();
}

void ReportsDialog::RemoveViews(bool all)
{
    Report* report = GetCurrent();
    if (!report)
        return;
    if (all)
        report->views.SetCount(0);
    else
    {
        const std::vector<int> lines = SelectedLines(ReportsReportViews);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            report->views.RemoveAt(*line);
    }
    // As in AddViews, the old line numbers must not be selected again on other sheets.
    FillListBox(GetItem(ReportsReportViews).GetHandle(), Strings());
    Refresh();
}

// The two boxes share one value: 1 for all strata, 2 for all categories, 0 for neither. Checking
// one therefore clears the other, and unchecking the active one returns to 0.
void ReportsDialog::OnModeBox(int id)
{
    Report* report = GetCurrent();
    if (!report)
        return;
    const bool on = IsItemChecked(id);
    if (id == ReportsAllStrata)
        report->samplesMode = on ? 1 : 0;
    else
        report->samplesMode = on ? 2 : 0;
    CheckItem(ReportsAllStrata, report->samplesMode == 1);
    CheckItem(ReportsAllCategories, report->samplesMode == 2);
    ApplyMode();
}

void ReportsDialog::OnQuestionChosen()
{
    Report* report = GetCurrent();
    Survey* survey = study.GetSurvey();
    const int chosen = GetComboSelection(ReportsQuestion);
    if (report && survey && chosen >= 0 && chosen < survey->GetQuestionCount())
        report->variable = survey->GetQuestion(chosen);
}

void ReportsDialog::EditRules()
{
    // The rules decide the categories of the strata variable; the dialog
    // writes them only on OK.
    if (Report* report = GetCurrent())
        (void)RunRulesDialog(*report);
}

bool ReportsDialog::RunRulesDialog(Report& report)
{
    StatisticRulesDialog dialog(report.rules, &study, report.variable);
    return dialog.DoModal(Window::GetHandle()) == platform::IDOK;
}

// True lets the caller go on, but does not promise that a report is left: a report without views
// in a study that has none to offer removes all the reports. RunAction therefore asks for the
// current report again.
bool ReportsDialog::Validate(bool countStrata)
{
    Report* report = GetCurrent();
    if (!report)
        return true;
    // Splitting by category needs a question to take the categories from.
    if (report->samplesMode == 2 && !report->variable)
    {
        ShowError(Literal("Sélectionner une variable."));
        return false;
    }
    if (report->views.GetCount() == 0)
    {
        if (!StudyViewsOutside(*report).empty())
        {
            ShowError(Literal("Sélectionner au moins une vue."));
            return false;
        }
        // A study without views keeps no report.
        study.reports.RemoveAll();
        study.reports.selected = -1;
    }
    else if (countStrata)
    {
        // The profiles are built only to be counted, then taken out of the list again.
        Profiles strata;
        (void)report->GetProfiles(strata);
        const int count = strata.GetCount();
        strata.RemoveAll();
        (void)study.EnableSampleFilter(false);
        // With the limit at 100, 99 strata pass silently and 100 ask. A refusal returns before the
        // study is marked as modified.
        if (count >= AskedStrataCount &&
            AskOkCancel(Literal("Créer %s rapports ?").Format1(Variant(count).ToString())) != platform::IDOK)
            return false;
    }
    // Edits were made in place without marking the study, so each successful check marks it here,
    // even if nothing was changed.
    study.SetModified(true, nullptr);
    return true;
}

void ReportsDialog::RunAction(void (ReportsDialog::*action)(Report&))
{
    if (!Validate(true))
        return;
    // Without views there is no report left to print or export.
    if (Report* report = GetCurrent())
        (this->*action)(*report);
    else
        EndDialog(platform::IDCANCEL);
}

// Cancelling undoes nothing. It runs the checks without the strata count and keeps the dialog open
// if one fails.
void ReportsDialog::OnCancel()
{
    if (Validate(false))
        Dialog::OnCancel();
}

platform::LRESULT ReportsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The stratum note is red.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {ReportsStratumNote}, 0x0000FF))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

void ReportsDialog::PrintReport(Report& report) { report.PrintAll(); }

// Takes one of two routes: the publication wizard when the study is a Document and the publishing
// service is installed, otherwise pages written straight to disk.
void ReportsDialog::SaveHtml(Report& report)
{
    // The document's export of the report: the local publication's wizard.
    if (auto* document = dynamic_cast<Document*>(&study); document && Service<StudyPublishing>::Find())
    {
        (void)PublishReport(*document, report);
        return;
    }
    // A program without the web layer writes the report's pages itself.
    // The pages go into a folder "html" beside the study, then open.
    File folder = study.path.GetDirectory();
    folder.Append("html", '/');
    (void)folder.CreateDirectories();
    String list;
    // A failed export reports the error and leaves the folder unopened.
    if (!study.ExportReportPages(report, folder, list))
    {
        ShowError(Literal("Enregistrement impossible."));
        return;
    }
    (void)ShellOpen(folder);
}

void ReportsDialog::SaveToOffice(Report& report)
{
    const bool none[3] = {false, false, false};
    String list;
    study.ExportReport(report, -1, none, list);
}
