// The command that opens a data file.
#include "analysis/document/opening/DataFileOpening.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssImport.h"
#include "analysis/document/exchange/spss/SpssImportOptions.h"
#include "analysis/document/exchange/TabulatedFile.h"
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace quorin
{

namespace
{

using platform::HWND;

// The buttons' ids must stay consecutive from 101 to 106, because KindDialogProc tests and checks
// them as one range. The list of study formats, 113, lies outside it.
constexpr int KindDataFile = 101;
constexpr int KindDataSource = 102;
constexpr int KindStudy = 103;
constexpr int KindClipboard = 104;
constexpr int KindText = 105;
constexpr int KindWeb = 106;
constexpr int KindStudyList = 113;
constexpr int KindPrepareText = 3;

// Both the radio buttons' ids and the numbers their dialog ends with, which leaves 0 for a cancel.
constexpr int DataTextTabulated = 3;
constexpr int DataTextTagged = 4;
// The texts to analyse: annotated (3) or tagged (4).
constexpr int TextsAnnotated = 3;
constexpr int TextsTagged = 4;
// Differs from IDOK (1) and IDCANCEL (2), so that ChooseDataFileKind can tell this end from both.
constexpr int KindDialogPrepareEnd = 3;
constexpr int TextSidePanelKind = 1;

// Null when no text analysis is installed, so test the result before using it.
TextAnalysisExchange* TextExchange() { return Service<TextAnalysisExchange>::Find(); }

// The merging program's request actions of the opening.
constexpr int MergeConvertAction = 11;
constexpr int MergeOpenAction = 12;
constexpr int WebDataCompanionAction = 9;

// The way back from a kind to its button, to preselect the last choice. Kinds without a button
// fall to the data file: DataTextFile (7), reached from that button with Ctrl, gives 101, and so
// does CountTableFile (4).
int KindChoiceButtonOf(int kind)
{
    switch (kind)
    {
    case DataSourceForMerge: return KindDataSource;
    case SpssStudyFile:
    case TripleSStudyFile: return KindStudy;
    case ClipboardForMerge: return KindClipboard;
    case TextToAnalyse: return KindText;
    case WebData: return KindWeb;
    default: return KindDataFile;
    }
}

// Both kind dialogs share this, so a button that the dialog lacks is passed over before its state
// is read. 0 when none is checked.
int KindChosenButton(HWND dialog)
{
    for (int id : {KindDataFile, KindDataSource, KindStudy, KindClipboard, KindText, KindWeb})
        if (platform::GetDlgItem(dialog, id) != nullptr && IsDlgItemChecked(dialog, id))
            return id;
    return 0;
}

// The study format counts only with the study button, so the list is enabled only while that
// button is checked.
void KindEnableStudyList(HWND dialog)
{
    if (HWND list = platform::GetDlgItem(dialog, KindStudyList))
        platform::EnableWindow(list, KindChosenButton(dialog) == KindStudy);
}

void KindInit(HWND dialog, int dialogNumber)
{
    if (dialogNumber == 1)
    {
        AddComboString(dialog, KindStudyList, "SPSS pour Windows");
        AddComboString(dialog, KindStudyList, "Triple-s");
        (void)SetComboSelection(dialog, KindStudyList, DataFileKind() == TripleSStudyFile ? 1 : 0);
        platform::EnableWindow(platform::GetDlgItem(dialog, KindClipboard), ClipboardHasText());
        int button = KindChoiceButtonOf(DataFileKind());
        // The text (105) and web (106) buttons are not offered here, and the clipboard needs text
        // in it; otherwise the data file is checked. After WebData, for example, button is 106 and
        // becomes 101.
        if (button > KindClipboard || (button == KindClipboard && !ClipboardHasText()))
            button = KindDataFile;
        (void)CheckDlgItem(dialog, button, 1);
    }
    else
    {
        // The texts to analyse are imported by the text analysis: without
        // it their choice stays greyed.
        const bool texts = TextExchange() != nullptr;
        platform::EnableWindow(platform::GetDlgItem(dialog, KindText), texts);
        (void)CheckDlgItem(dialog, texts && DataFileKind() != WebData ? KindText : KindWeb, 1);
    }
    // Comes after the checks above, because the list's state follows the checked button.
    KindEnableStudyList(dialog);
}

platform::INT_PTR KindDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // At this message lParam is the dialog number that ChooseDataFileKind passed, 1 or 2.
        KindInit(dialog, static_cast<int>(lParam));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // Ctrl is read at the moment of OK, not when the button was chosen.
        const int kind = DataFileKindOfChoice(KindChosenButton(dialog), GetComboSelection(dialog, KindStudyList),
                                              IsKeyDown(platform::VK_CONTROL));
        // No button is checked: the message counts as handled and the dialog stays open.
        if (kind == 0)
            return 1;
        // Stored at OK only, so a cancel keeps the last kind. OpenDataFileAsking reads it once the
        // dialog has ended.
        DataFileKind() = kind;
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else if (id == KindPrepareText)
        platform::EndDialog(dialog, KindDialogPrepareEnd);
    else
    {
        // Checks the pressed button and clears the others of the range. The list is then brought
        // up to date whichever control sent the command.
        if (id >= KindDataFile && id <= KindWeb)
            platform::CheckRadioButton(dialog, KindDataFile, KindWeb, id);
        KindEnableStudyList(dialog);
    }
    return 1;
}

// Whether a text of data is tabulated (3) or tagged (4); 0 when cancelled.
platform::INT_PTR DataTextDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    // lParam is 1 when a tab was found in the file. Tagged is preselected only with the text
    // analysis installed and no tab found; otherwise tabulated is.
    if (message == platform::WM_INITDIALOG)
    {
        // Tagged data go to the text analysis's import: greyed without it.
        const bool tagged = TextExchange() != nullptr;
        platform::EnableWindow(platform::GetDlgItem(dialog, DataTextTagged), tagged);
        (void)CheckDlgItem(dialog, tagged && lParam == 0 ? DataTextTagged : DataTextTabulated, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
        platform::EndDialog(dialog, IsDlgItemChecked(dialog, DataTextTagged) ? DataTextTagged : DataTextTabulated);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 0);
    return 1;
}

// A tab in the first 10000 bytes suggests a tabulated text. The answer only preselects a button in
// ImportDataText; an unreadable file counts as having no tab.
bool DataFileHasTab(const std::string& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    return bytes.substr(0, 10000).find('\t') != std::string::npos;
}

// The data file: the path when it exists, else the one the user chooses.
bool ChooseDataFilePath(std::string& path)
{
    if (!path.empty() && PathExists(path))
        return true;
    // The dialog state is shared: title and filter are saved, changed for this one question and
    // put back before the result is used, so a cancel restores them too.
    FileDialogState& dialogs = FileDialogs();
    const std::string savedTitle = dialogs.title;
    const std::string savedFilter = dialogs.filter;
    // The last literal is cut after \xE9 because the "e" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    dialogs.title = "S\xE9lectionner le fichier de donn\xE9" "es";
    dialogs.filter = "Tout fichier (*.*)|*.*|";
    std::string folder = FolderOf(path);
    std::string chosen;
    constexpr int DataFileOpenKind = -1; // a kind of its own: the title and filter above
    const bool ok = ChooseFileToOpen(chosen, DataFileOpenKind, folder) == 1;
    dialogs.title = savedTitle;
    dialogs.filter = savedFilter;
    if (ok)
        path = chosen;
    return ok;
}

// The settings must be filled before the tool is started, as it reads them. The source is 1 for a
// data file, 4 for a data source and 2 for the clipboard; a path that does not exist is passed as
// empty.
int HandToMergeProgram(int kind, const std::string& path)
{
    DataImportSettings& settings = ImportSettings();
    settings.sourceKind = kind == DataFileForMerge ? 1 : kind == DataSourceForMerge ? 4 : 2;
    settings.filePath = !path.empty() && PathExists(path) ? path : std::string();
    return RunMergeTool(0, MergeOpenAction, false);
}

// The open survey stays open until the user has chosen what replaces it:
// a cancel on any of the opening's dialogs leaves it as it was.
bool CloseBeforeImport(SurveyDocument& doc) { return CloseSurvey(doc) != 0; }

// A text of data as a new survey; 1 when it exists with its observations.
int ImportDataText(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    const int form = static_cast<int>(RunModalDialog("IDD_240_BALOUTAB", DataTextDialogProc,
                                                     DataFileHasTab(path) ? 1 : 0));
    const bool tagged = form == DataTextTagged && TextExchange() != nullptr;
    // The close stands last in the test, so a cancelled (0) or failed (-1) dialog returns before
    // the open survey is touched.
    if ((!tagged && form != DataTextTabulated) || !CloseBeforeImport(doc))
        return 0;
    return tagged ? TextExchange()->ImportTaggedText(doc, path, target) : OpenTabulatedFile(doc, path, target);
}

// The options asked first: a cancelled dialog reads nothing.
int ImportSpssWithOptions(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    // The order of the && matters: options, then close, then import. A refusal at either of the
    // first two gives 0 and reads nothing.
    return RunSpssImportOptions(path) == 1 && CloseBeforeImport(doc) ? ImportSpssFile(doc, path, target) : 0;
}

// Whether the texts to analyse are annotated (3) or tagged (4); 0 when cancelled.
platform::INT_PTR TextsFormDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)CheckDlgItem(dialog, TextsAnnotated, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
        platform::EndDialog(dialog, IsDlgItemChecked(dialog, TextsTagged) ? TextsTagged : TextsAnnotated);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 0);
    return 1;
}

// Texts to analyse as a new survey, by the text analysis's imports.
int ImportTextsToAnalyse(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    TextAnalysisExchange* exchange = TextExchange();
    // Tested before the dialog, so without the text analysis nothing is asked and nothing closed.
    if (exchange == nullptr)
        return 0;
    const auto form = static_cast<int>(RunModalDialog("IDD_240_BALOUANNOT", TextsFormDialogProc));
    if ((form != TextsTagged && form != TextsAnnotated) || !CloseBeforeImport(doc))
        return 0;
    if (form == TextsTagged)
        return exchange->ImportTaggedText(doc, path, target);
    return exchange->ImportAnnotatedText(doc, path, target);
}

// The imported survey opened as the open one.
void OpenImportedSurvey(SurveyDocument& doc, const std::string& target, int kind)
{
    // Cleared before the close, so that what the import left in the document does not count as
    // unsaved changes. The target name is set after the close and before OpenSurvey, which opens
    // the survey by that name.
    doc.modified = false;
    (void)CloseSurvey(doc);
    doc.surveyFileName = target;
    OpenSurvey(doc, OpenNamed);
    if (!doc.surveyOpen)
        return;
    SurveyOpeningServices* services = Service<SurveyOpeningServices>::Find();
    if (services == nullptr)
        return;
    // A study or a data text goes to stage 30 when it brought observations, else to stage 10;
    // texts to analyse get their side panel instead.
    if (kind == SpssStudyFile || kind == DataTextFile)
        services->SwitchToStage(doc.observationCount > 0 ? 30 : 10);
    else if (kind == TextToAnalyse)
        (void)services->ApplySidePanel(TextSidePanelKind);
}

// Free when no file of that survey is there: answer files left without
// their questionnaire (an import killed before placing it) would have the
// import refuse the name.
bool SuggestedNameIsFree(const fs::path& candidate)
{
    // With an error code exists() does not throw. For a.que the files looked for are a.que, a.rep
    // and a.ouv, and one of them is enough to refuse the name.
    std::error_code error;
    for (const char* extension : {".que", ".rep", ".ouv"})
        if (fs::exists(fs::path(candidate).replace_extension(extension), error))
            return false;
    return true;
}

} // namespace

// One value for the whole run, handed out by reference: the kind dialog writes it and preselects
// from it the next time.
int& DataFileKind()
{
    static int kind = DataFileForMerge;
    return kind;
}

DataImportSettings& ImportSettings()
{
    static DataImportSettings settings;
    return settings;
}

// Ctrl counts only with the data file button and the format only with the study button: 103 with
// format 1 gives TripleSStudyFile (6), with 0 SpssStudyFile (5). An unknown button gives 0, which
// keeps the dialog open.
int DataFileKindOfChoice(int button, int studyFormat, bool ctrlHeld)
{
    switch (button)
    {
    case KindDataFile: return ctrlHeld ? DataTextFile : DataFileForMerge;
    case KindDataSource: return DataSourceForMerge;
    case KindStudy: return studyFormat == 1 ? TripleSStudyFile : SpssStudyFile;
    case KindClipboard: return ClipboardForMerge;
    case KindText: return TextToAnalyse;
    case KindWeb: return WebData;
    default: return 0;
    }
}

// Any number but 2 means the first dialog. An end by the prepare button gives 0 like a cancel, so
// the caller opens nothing.
int ChooseDataFileKind(int dialog)
{
    const char* name = dialog == 2 ? "IDD_240_TYPEFICHIER2" : "IDD_240_TYPEFICHIER1";
    const platform::INT_PTR end = RunModalDialog(name, KindDialogProc, dialog == 2 ? 2 : 1);
    if (dialog == 2 && end == KindDialogPrepareEnd)
        PrepareTextsDialog(); // "Préparer le texte...": nothing is opened
    return end == platform::IDOK ? 1 : 0;
}

// The proposal is emptied first, so each early return leaves it empty, and OpenDataFileAsking then
// gives up.
void SuggestSurveyFileName(const std::string& path)
{
    std::string& proposed = ProposedSurveyName();
    proposed.clear();
    if (path.empty())
        return;
    const fs::path whole(NativePath(path));
    const fs::path folder = whole.parent_path();
    std::error_code error;
    // A path without a folder is checked against the current directory.
    if (!fs::is_directory(folder.empty() ? fs::path(".") : folder, error))
        return;
    const std::string base = whole.stem().string();
    // Steps back over the final digits: for "survey12" digits stops at 6, so the stem is "survey"
    // and the number 12. The cast is needed because isdigit is undefined for negative values,
    // which accented bytes can be.
    std::size_t digits = base.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1])))
        digits--;
    const std::string stem = base.substr(0, digits);
    long number = digits < base.size() ? std::strtol(base.c_str() + digits, nullptr, 10) : 0;
    fs::path candidate = folder / (base + ".que");
    // The base itself is tried first, then the stem with the number, which is raised after use. If
    // "survey12" is taken, the loop tries 12 once more and then "survey13"; a taken "survey" leads
    // to "survey0", then "survey1".
    while (!SuggestedNameIsFree(candidate))
    {
        candidate = folder / (stem + std::to_string(number) + ".que");
        number++;
    }
    proposed = candidate.string().substr(0, 512);
}

namespace
{

// Both public commands end here. Once the kind is settled, the work either goes to another program
// or runs here: choose the file, find a free name, import into it, open the result. The imports
// ask their questions before they close the open survey, so a cancel there leaves it in place.
int OpenDataFileAsking(SurveyDocument& doc, int kind, const std::string& path, int askDialog)
{
    // Texts open only through the text analysis: without it the open survey stays.
    if (kind == TextToAnalyse && TextExchange() == nullptr)
        return 0;
    // The name is kept because an import may close or replace the survey in doc. After a failure
    // stillOpen compares against it; with no survey open before, the name is empty and stillOpen
    // gives false.
    const std::string opened = doc.surveyOpen ? doc.surveyFileName : std::string();
    const auto stillOpen = [&opened](const SurveyDocument& d) {
        return !opened.empty() && d.surveyOpen && d.surveyFileName == opened;
    };
    if (kind == DataFileAsk)
    {
        if (!ChooseDataFileKind(askDialog))
            return 0;
        kind = DataFileKind();
    }
    // What another program or the companion opens replaces the open survey.
    const bool handedOver = kind == DataFileForMerge || kind == DataSourceForMerge || kind == ClipboardForMerge ||
                            kind == TripleSStudyFile || kind == WebData;
    // These kinds ask nothing more here, so the close comes now; if it is refused, no program is
    // started.
    if (handedOver && !CloseBeforeImport(doc))
        return 0;
    switch (kind)
    {
    case DataFileForMerge:
    case DataSourceForMerge:
    case ClipboardForMerge: return HandToMergeProgram(kind, path);
    case TripleSStudyFile:
        // This path bypasses HandToMergeProgram, so only the conversion kind is set; the source
        // and path keep their values.
        ImportSettings().conversionKind = 1;
        return RunMergeTool(0, MergeConvertAction, false);
    case WebData: return RunCompanionAction(WebDataCompanionAction);
    case CountTableFile:
    case SpssStudyFile:
    case DataTextFile: break;
    case TextToAnalyse:
        // Tested again because the kind may have come from the dialog, after the first test.
        if (TextExchange() == nullptr)
            return 0; // the text analysis is not installed
        break;
    default: return 0;
    }
    std::string file = path;
    if (!ChooseDataFilePath(file))
        return 0;
    // A table of counts makes no new survey, so it leaves before a survey name is sought.
    if (kind == CountTableFile)
        return CloseBeforeImport(doc) ? Service<CountTableOpening>::Get().OpenCountTableFile(file) : 0;
    SuggestSurveyFileName(file);
    // The proposal is copied and cleared at once, so it does not outlast this import.
    const std::string target = ProposedSurveyName();
    ProposedSurveyName().clear();
    if (target.empty())
        return 0;
    // The last branch is DataTextFile: the switch and the return above let no other kind through.
    const int imported = kind == SpssStudyFile    ? ImportSpssWithOptions(doc, file, target)
                         : kind == TextToAnalyse ? ImportTextsToAnalyse(doc, file, target)
                                                 : ImportDataText(doc, file, target);
    if (!imported)
    {
        // Cancelled before anything replaced it: the open survey stays.
        if (stillOpen(doc))
            return 0;
        // The earlier survey is gone by now, so whatever the failed import left is closed with its
        // changes dropped.
        doc.modified = false;
        (void)CloseSurvey(doc);
        return 0;
    }
    OpenImportedSurvey(doc, target, kind);
    // A successful import is not enough: the new survey must also have opened.
    return doc.surveyOpen ? 1 : 0;
}

} // namespace

int OpenDataFile(SurveyDocument& doc, int kind, const std::string& path)
{
    // The 1 picks the first dialog and matters only when kind is DataFileAsk.
    return OpenDataFileAsking(doc, kind, path, 1);
}

int ChooseAndOpenDataFile(SurveyDocument& doc, int dialog, const std::string& path)
{
    return OpenDataFileAsking(doc, DataFileAsk, path, dialog);
}

} // namespace quorin
