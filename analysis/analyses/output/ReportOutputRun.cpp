/*
 * Sends results to a report, either through the report writer or through a word processor. A run
 * goes from Begin through its Paste calls to End, with Failed to ask for errors; all four branch
 * on the target in ReportOutputSettings, which the choice dialog fills. Settings and run state are
 * static, so the choice and the save folder last from one run to the next. Return values need
 * care: 0 is success for the writer's document calls and for SaveReport, but failure for Begin,
 * CreateDocument and SaveReportAs.
 */
#include "analysis/analyses/output/ReportOutputRun.h"

#include "analysis/analyses/output/FileDialogHook.h"
#include "analysis/analyses/output/RtfClipboardWriter.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

constexpr int TargetList = 11;
constexpr int TextBox = 20;
constexpr int PictureBox = 21;
constexpr int AutomaticBox = 30;
constexpr int SaveTitleText = 91;
// A save kind of no fixed texts: the title and filter are the caller's.
constexpr int ReportSaveKind = 12;
constexpr const char* ReportModule = "Rapportquorin.";

// The failure flag belongs to one run: Begin clears it, ReportSaveFailed sets it, Failed and End
// read it. The folder isn't cleared, so the next save dialog is handed the same string.
struct RunState
{
    bool saveFailed = false;
    std::string folder;
};

RunState& Run()
{
    static RunState state;
    return state;
}

// A format of 0 means none was chosen yet; RTF is then written into the settings, so later callers
// see it too.
int EffectiveFormat()
{
    ReportSettings& s = ReportOutputSettings();
    if (s.format == 0)
        s.format = ReportFormatRtf;
    return s.format;
}

// Opening is tried first, and a new document is created if that returns non-zero; the writer's 0
// for success becomes 1 for ready.
int OpenReportPlugin()
{
    ReportWriter& writer = TheReportWriter();
    writer.Prepare(EffectiveFormat());
    if (writer.DocumentOpen("") == 0)
        return 1;
    return writer.DocumentCreate() == 0 ? 1 : 0;
}

bool HasSavedDocument()
{
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
        return !WordProcessor().documentPath.empty();
    return !TheReportWriter().Path().empty();
}

void ReportSaveFailed(const std::string& path)
{
    Run().saveFailed = true;
    static const std::string text = FrenchText("Impossible d'écrire le fichier '#'.");
    ShowShellMessage(0, text.c_str(), {path}, MessageIcon::Warning);
}

class ReportChoiceDialogBox : public ReportChoiceDialog
{
public:
    bool Run(ReportChoiceBoxes& boxes) override
    {
        // The dialog edits a copy through the pointer passed to ReportChoiceProc, so cancelling
        // leaves the caller's boxes untouched; the copy outlives the dialog because the call is
        // modal.
        ReportChoiceBoxes edited = boxes;
        if (RunModalDialog(ReportChoiceTemplate, ReportChoiceProc, reinterpret_cast<platform::LPARAM>(&edited)) !=
            platform::IDOK)
            return false;
        boxes = edited;
        return true;
    }
};

void FillReportChoice(platform::HWND dialog, const ReportChoiceBoxes& boxes)
{
    for (const std::string& target : boxes.targets)
        AddComboString(dialog, TargetList, target);
    (void)SetComboSelection(dialog, TargetList, boxes.position);
    (void)CheckDlgItem(dialog, TextBox, boxes.tablesAsText ? 1 : 0);
    (void)CheckDlgItem(dialog, PictureBox, boxes.tablesAsText ? 0 : 1);
    (void)CheckDlgItem(dialog, AutomaticBox, boxes.automatic ? 1 : 0);
}

void ReadReportChoice(platform::HWND dialog, ReportChoiceBoxes& boxes)
{
    boxes.position = GetComboSelection(dialog, TargetList);
    boxes.tablesAsText = IsDlgItemChecked(dialog, TextBox) != 0;
    boxes.automatic = IsDlgItemChecked(dialog, AutomaticBox) != 0;
}

} // namespace

ReportSettings& ReportOutputSettings()
{
    static ReportSettings settings;
    return settings;
}

// An installed service takes precedence over the local writer, and it is looked up at each call,
// so a later installation takes effect at the next one.
ReportWriter& TheReportWriter()
{
    static ReportWriter writer;
    ReportWriter* installed = Service<ReportWriter>::Find();
    return installed != nullptr ? *installed : writer;
}

ReportChoiceBoxes OpenReportChoiceBoxes()
{
    ReportChoiceBoxes boxes;
    boxes.targets = {"Microsoft Word 2000 / XP / 2002 / 2003", "Open Office / Star Office",
                     "Microsoft Word 6 / 95 / 97"};
    boxes.position = 0;
    boxes.tablesAsText = CurrentSettings().reportAsText != 0;
    boxes.automatic = ReportOutputSettings().automaticChoice;
    return boxes;
}

// Positions follow the order of the targets in OpenReportChoiceBoxes. Position 2 leaves the format
// as it was, and a position outside 0 to 2 changes neither target nor format; the check boxes are
// stored in either case.
void AcceptReportChoice(const ReportChoiceBoxes& boxes)
{
    ReportSettings& s = ReportOutputSettings();
    switch (boxes.position)
    {
    case 0: s.target = ReportTargetWriter; s.format = ReportFormatRtf; break;
    case 1: s.target = ReportTargetWriter; s.format = ReportFormatOdt; break;
    case 2: s.target = ReportTargetWordProcessor; break;
    default: break;
    }
    CurrentSettings().reportAsText = boxes.tablesAsText ? 1 : 0;
    s.automaticChoice = boxes.automatic;
}

// The pointer to the boxes arrives with WM_INITDIALOG and is kept in the dialog's user data, since
// WM_COMMAND doesn't carry it. The boxes are written back on OK alone.
platform::INT_PTR ReportChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (auto* boxes = reinterpret_cast<ReportChoiceBoxes*>(lParam))
            FillReportChoice(dialog, *boxes);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        if (auto* boxes = reinterpret_cast<ReportChoiceBoxes*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER)))
            ReadReportChoice(dialog, *boxes);
        (void)platform::EndDialog(dialog, platform::IDOK);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    // The two boxes act as one choice: a click on either checks it and clears the other, even if
    // it was checked already.
    case TextBox:
    case PictureBox:
        (void)CheckDlgItem(dialog, TextBox, platform::LOWORD(wParam) == TextBox ? 1 : 0);
        (void)CheckDlgItem(dialog, PictureBox, platform::LOWORD(wParam) == PictureBox ? 1 : 0);
        return 1;
    default: return 0;
    }
}

int OpenReportChoice()
{
    static ReportChoiceDialogBox box;
    ReportChoiceDialog* dialog = Service<ReportChoiceDialog>::Find();
    ReportChoiceBoxes boxes = OpenReportChoiceBoxes();
    if (!(dialog != nullptr ? *dialog : box).Run(boxes))
        return 0;
    AcceptReportChoice(boxes);
    return 1;
}

// Pastes the clipboard once for each tested bit of the code, plain or in a typography set for that
// paste, then adds a line break. A code of 20 (4 + 16) gives a plain paste, a heading paste and
// the break; 0 gives one plain paste and the break. In -1 every bit is set, so it is tested first:
// it gives a single paste without a break.
int PluginPaste(int pasteCode)
{
    ReportWriter& writer = TheReportWriter();
    int saved = writer.Typo(TypoNormal);
    if (pasteCode != -1)
    {
        const auto styled = [&writer, &saved](int typography) {
            saved = writer.Typo(typography);
            writer.Coller();
            (void)writer.Typo(saved);
        };
        if (pasteCode == 0)
            writer.Coller();
        if (pasteCode & 4)
            writer.Coller();
        if (pasteCode & 8)
            styled(TypoEmphasised);
        if (pasteCode & 16)
            styled(TypoHeading);
        if (pasteCode & 32)
            styled(TypoEmphasised);
        if (pasteCode & 1)
            styled(TypoEmphasised);
        if (pasteCode & 0x1000)
            writer.Coller();
        // Takes the place of the result on the clipboard, so the last Coller pastes the break and
        // not the result again.
        CopyTextToClipboard("\r\n ");
    }
    writer.Coller();
    return writer.Typo(saved);
}

ReportFileType ReportFileTypeOf(int format)
{
    if (format == ReportFormatOdt)
        return {"Fichiers OpenDocument(*.odt)|*.odt|", "odt"};
    return {"Fichiers RTF(*.rtf)|*.rtf|", "rtf"};
}

// Returns 1 once the file is written and 0 when cancelled or failed, the opposite sense of
// SaveReport. The title and the filter have to be set before ChooseFileToSave is called.
int SaveReportAs()
{
    const int format = EffectiveFormat();
    const ReportFileType type = ReportFileTypeOf(format);
    FileDialogState& dialogs = FileDialogs();
    dialogs.title = LoadScreenString(SaveTitleText);
    dialogs.filter = type.filter;
    std::string path;
    if (!ChooseFileToSave(path, ReportSaveKind, Run().folder))
        return 0;
    int failed = 1;
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
        failed = WordProcessorExecute(std::string(ReportModule) + "qvn_enregsous(\"" + path + "\")");
    else
        failed = TheReportWriter().Creer(format, path);
    if (failed != 0)
    {
        ReportSaveFailed(path);
        return 0;
    }
    return 1;
}

int SaveReport()
{
    int failed = 1;
    std::string path;
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
    {
        failed = WordProcessorSave();
        path = WordProcessor().documentPath;
    }
    else
    {
        failed = TheReportWriter().Enregistrer();
        path = TheReportWriter().Path();
    }
    if (failed != 0)
        ReportSaveFailed(path);
    return failed;
}

void ActivateReportTarget()
{
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
        WordProcessorShow();
    else
        TheReportWriter().Activer();
}

void PluginPageBreak() { TheReportWriter().Page("", 0); }

// Returns 0 if the choice was cancelled or the target couldn't be made ready. The wait cursor is
// shown for a ready target alone, and End puts the cursor back.
int ReportOutputRun::Begin()
{
    Run().saveFailed = false;
    if (!ReportOutputSettings().automaticChoice && !OpenReportChoice())
        return 0;
    int ready = 0;
    switch (ReportOutputSettings().target)
    {
    case ReportTargetWriter: ready = OpenReportPlugin(); break;
    case ReportTargetWordProcessor: ready = WordProcessorBegin(); break;
    default: break;
    }
    if (ready)
        ShowWaitCursor();
    return ready;
}

int ReportOutputRun::CreateDocument()
{
    if (ReportOutputSettings().target == ReportTargetWriter && TheReportWriter().DocumentCreate() != 0)
        return 0;
    return SaveReportAs();
}

int ReportOutputRun::Paste(int pasteCode)
{
    switch (ReportOutputSettings().target)
    {
    case ReportTargetWriter: return PluginPaste(pasteCode);
    case ReportTargetWordProcessor:
        // After an error the word processor gets no further paste; the pending error is returned
        // instead.
        if (WordProcessorLastError() != 0)
            return WordProcessorLastError();
        return WordProcessorPaste(pasteCode);
    default: return 1;
    }
}

int ReportOutputRun::Failed()
{
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
        return WordProcessorLastError();
    return Run().saveFailed ? 1 : 0;
}

// A run whose save already failed isn't saved again, and the message and the offer to switch
// follow a successful save alone. SaveReport is compared with 0 and SaveReportAs with non-zero
// because their success values are opposite. The word processor's end and the cursor's return
// happen whatever the outcome.
void ReportOutputRun::End()
{
    // What was pasted goes to disk with the run: under its name, or under
    // one asked for the first time (cancelled: it stays for the next run).
    if (!Run().saveFailed && (HasSavedDocument() ? SaveReport() == 0 : SaveReportAs() != 0))
    {
        MessageBuffer() = FrenchText("Les éléments ont été copiés sur le traitement de textes. \r"
                                     "Basculez vers cette application pour ajouter vos propres commentaires et "
                                     "enregistrer le document.");
        if (ReportOutputSettings().offerSwitch && AskYesNo(0) == 1)
            ActivateReportTarget();
    }
    if (ReportOutputSettings().target == ReportTargetWordProcessor)
        WordProcessorEnd();
    RestoreCursor();
}

void InstallReportOutput()
{
    // Static because Install is given their addresses, which have to stay valid for as long as the
    // services are used.
    static ReportOutputRun output;
    static RtfPictureBuilder pictures;
    Service<ReportOutput>::Install(&output);
    Service<RichTextPictureBuilder>::Install(&pictures);
    ProgramFileDialogHook() = FileDialogHook;
}

} // namespace quorin
