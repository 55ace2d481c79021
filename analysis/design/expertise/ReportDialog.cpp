// The report dialog IDD_001_CHECK2: the three section buttons, the context,
// "Plus", the transfer and the built-in viewer.
#include "analysis/design/expertise/AnalysisAdvice.h"
#include "analysis/design/expertise/ExpertiseFiles.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// Posted by the opening so that the dialog is on screen before any section is computed.
constexpr unsigned OpenReportMessage = platform::WM_APP + 115;

// Tab stops of the text, in dialog units.
constexpr int ReportTabStops[] = {130, 185, 240, 295, 350};

// The text's columns fall at the dialog's units whatever the text's font:
// the edit counts its stops in quarters of its own font's average width,
// so each stop is given in those.
void SetReportTabStops(HWND dialog)
{
    // Both controls get the same stops so that the columns stay in place when one replaces the
    // other.
    for (int id : {ReportText, ReportViewer})
    {
        const HWND edit = platform::GetDlgItem(dialog, id);
        if (edit == nullptr)
            continue;
        int average = 0;
        if (platform::controls::ClientDC dc(edit); dc)
            average = dc->GetTextMetrics().aveCharWidth;
        int stops[std::size(ReportTabStops)];
        for (std::size_t i = 0; i < std::size(ReportTabStops); ++i)
        {
            // MapDialogRect turns the stop from dialog units into pixels, left in r.right.
            platform::Rect r{0, 0, ReportTabStops[i], 0};
            (void)platform::MapDialogRect(dialog, &r);
            // Rounds up to the next quarter of a character. A stop at 195 pixels with an average
            // width of 7 gives (780 + 6) / 7 = 112. If no width could be read, the dialog units
            // are used as they are, which also avoids dividing by zero.
            stops[i] = average > 0 ? (r.right * 4 + average - 1) / average : ReportTabStops[i];
        }
        (void)SetEditTabStops(dialog, id, static_cast<int>(std::size(stops)), stops);
    }
}

// These are the buttons that the WM_DRAWITEM case paints. Another owner-drawn button in the
// template must be added here, since that case reports the message as handled even when it paints
// nothing.
bool IsOwnerDrawnButton(unsigned id)
{
    return id == ReportQuestionnaire || id == ReportDataSet || id == ReportAdvice || id == ReportContext ||
           id == ReportClose || id == ReportTransfer;
}

// Shows the current section from its file and computes it first only if it is not yet marked as
// computed. Callers that changed something the text depends on must rebuild the section
// beforehand, as ComputeAndShow does.
void ShowReportSection(HWND dialog)
{
    ExpertiseRun& run = ExpertiseRunState();
    const int k = run.currentSection;
    if (!run.computed[static_cast<std::size_t>(k)])
        BuildReportSection(*run.doc, k);
    const std::string& path = run.files[static_cast<std::size_t>(k)];
    (void)LoadTextFileIntoDlgItem(dialog, ReportText, path, 0);
    // The program's text font, that of the results (null before the fonts
    // are made: the control keeps its own).
    if (const platform::HFONT font = GetSharedFont(SharedFont::Analysis))
        for (int id : {ReportText, ReportViewer})
            SetDlgItemFont(dialog, id, font);
    // Comes after the font change because the stops are worked out from the control's character
    // width.
    SetReportTabStops(dialog);
    if (ExpertiseViewerOn() && platform::IsWindowVisible(platform::GetDlgItem(dialog, ReportViewer)))
        (void)ShowInHtmlViewer(dialog, path);
}

// Rebuilds even a section already computed; needed after a change of context or of the advice
// count, when the existing file no longer matches.
void ComputeAndShow(HWND dialog)
{
    ExpertiseRun& run = ExpertiseRunState();
    BuildReportSection(*run.doc, run.currentSection);
    ShowReportSection(dialog);
}

// Asks for the context only if the current section lacks part of it. Completeness is tested again
// afterwards, so it is the stored context, not the way the dialog ended, that decides whether the
// report stays open.
void OnOpenReport(HWND dialog)
{
    ExpertiseRun& run = ExpertiseRunState();
    if (IsStudyContextComplete(*run.doc, run.currentSection) == 0)
    {
        (void)EditStudyContext();
        if (IsStudyContextComplete(*run.doc, run.currentSection) == 0)
        {
            platform::EndDialog(dialog, ReportClose);
            return;
        }
    }
    ComputeAndShow(dialog);
}

// Switches section, asking for missing context first. A cancelled context dialog puts the previous
// section back and leaves the display as it was.
void OnSectionButton(HWND dialog, int section)
{
    ExpertiseRun& run = ExpertiseRunState();
    const int previous = run.currentSection;
    // Must be set before EditStudyContext, because the context dialog reads currentSection to
    // decide which answers its OK button requires.
    run.currentSection = section;
    if (IsStudyContextComplete(*run.doc, section) == 0)
    {
        if (!EditStudyContext())
        {
            run.currentSection = previous;
            return;
        }
        // The answers have just changed, so the section is rebuilt before it is shown, even if it
        // had been computed earlier.
        BuildReportSection(*run.doc, section);
    }
    UpdateMoreButton(dialog);
    ShowReportSection(dialog);
}

// Reached with Ctrl held on the context button. The text control is hidden only once the viewer
// has started, so a template without the viewer keeps its text visible.
void ToggleViewer(HWND dialog)
{
    bool& on = ExpertiseViewerOn();
    on = !on;
    if (on)
    {
        if (StartHtmlViewer(dialog) == 1)
        {
            (void)HideDlgItem(dialog, ReportText);
            (void)ShowInHtmlViewer(dialog, ExpertiseRunState().files[static_cast<std::size_t>(ExpertiseRunState().currentSection)]);
        }
        return;
    }
    (void)ShowDlgItem(dialog, ReportText);
    (void)StopHtmlViewer(dialog);
}

platform::INT_PTR OnReportCommand(HWND dialog, int id)
{
    ExpertiseRun& run = ExpertiseRunState();
    switch (id)
    {
    case ReportQuestionnaire:
    case ReportDataSet:
    // The three ids are consecutive and in section order, so 12 - 10 gives section 2. Renumbering
    // them would break this mapping.
    case ReportAdvice: OnSectionButton(dialog, id - ReportQuestionnaire); return 1;
    case ReportContext:
        if (IsKeyDown(static_cast<int>(platform::VK_CONTROL)))
            ToggleViewer(dialog);
        else if (EditStudyContext())
            ComputeAndShow(dialog);
        return 1;
    case ReportMore:
        // The count must be raised before the rebuild, which is what brings the additional advice
        // into the file.
        run.adviceCount = NextAdviceCount(run.adviceCount);
        ComputeAndShow(dialog);
        return 1;
    case ReportTransfer: TransferReportSection(); return 1;
    case platform::IDOK:
    case ReportClose: platform::EndDialog(dialog, id); return 1;
    default: return 0;
    }
}

platform::INT_PTR ExpertiseReportDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                                     platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
    {
        // Recorded before the opening message is posted, since handling that message may open the
        // context dialog, which takes this window as its owner.
        ExpertiseRunState().reportWindow = dialog;
        std::string notice;
        (void)GetDlgItemString(dialog, ReportNotice, &notice, 512);
        // The template's text carries a line break as the three characters "%0D". Only the first
        // one is replaced.
        if (const std::size_t at = notice.find("%0D"); at != std::string::npos)
            notice.replace(at, 3, "\r\n");
        SetDlgItemString(dialog, ReportNotice, notice);
        SetReportTabStops(dialog);
        (void)HideDlgItem(dialog, ReportViewer);
        UpdateMoreButton(dialog);
        (void)platform::ShowWindow(dialog, platform::SW_SHOW);
        (void)platform::PostMessage(dialog, OpenReportMessage, 0, 0);
        return 1;
    }
    case OpenReportMessage: OnOpenReport(dialog); return 1;
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {ReportNotice}, GetPaletteColor(-1));
    case platform::WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
            item != nullptr && item->hDC && IsOwnerDrawnButton(item->CtlID))
            DrawTextButton(*item);
        return 1;
    case platform::WM_COMMAND: return OnReportCommand(dialog, platform::LOWORD(wParam));
    case platform::WM_CLOSE: platform::EndDialog(dialog, ReportClose); return 1;
    default: return 0;
    }
}

} // namespace

void UpdateMoreButton(HWND dialog) { (void)ShowDlgItemIf(dialog, ReportMore, ExpertiseRunState().currentSection == 2); }

// An empty path means that the current section has no file yet, and the button then does nothing.
void TransferReportSection()
{
    const ExpertiseRun& run = ExpertiseRunState();
    const std::string& path = run.files[static_cast<std::size_t>(run.currentSection)];
    if (!path.empty())
        (void)TransferTextFile(path, TransferAsk);
}

// Lays the viewer exactly over the text control and shows it. A result of 0 means that the
// template has no viewer control; the caller then leaves the text control alone.
int StartHtmlViewer(HWND dialog)
{
    if (platform::GetDlgItem(dialog, ReportViewer) == nullptr)
        return 0;
    platform::Rect place;
    GetDlgItemRect(dialog, ReportText, &place);
    MoveDlgItem(dialog, ReportViewer, place);
    (void)ShowDlgItem(dialog, ReportViewer);
    return 1;
}

int ShowInHtmlViewer(HWND dialog, const std::string& path)
{
    if (platform::GetDlgItem(dialog, ReportViewer) == nullptr)
        return 0;
    // The whole file, read-only: the viewer is never given anything to run.
    SetDlgItemString(dialog, ReportViewer, ReadWholeTextFile(path));
    return 1;
}

// Only hides the control; its content stays until the next ShowInHtmlViewer replaces it.
int StopHtmlViewer(HWND dialog)
{
    if (platform::GetDlgItem(dialog, ReportViewer) == nullptr)
        return 0;
    (void)HideDlgItem(dialog, ReportViewer);
    return 1;
}

// Blocks until the dialog ends, then removes what the run left behind. The computed flags are not
// changed here, so they must be false again before another report, or ShowReportSection would look
// for a file under an empty path.
void RunExpertiseReport()
{
    (void)RunModalDialog(ExpertiseReportTemplate, ExpertiseReportDialogProc);
    ExpertiseRun& run = ExpertiseRunState();
    // The window no longer exists at this point, so it must not remain as owner for a later
    // context dialog.
    run.reportWindow = nullptr;
    for (std::string& path : run.files)
    {
        if (!path.empty())
            (void)DeleteNamedFile(path);
        // Cleared along with the deletion, because an empty path is how the other functions
        // recognise a section without a file.
        path.clear();
    }
}

} // namespace quorin
