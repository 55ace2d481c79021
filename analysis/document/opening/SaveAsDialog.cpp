// The "Enregistrer sous..." command.
#include "analysis/document/opening/SaveAsDialog.h"

#include "analysis/document/opening/DataFileOpening.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/questionnaire/OlderConversion.h"
#include "analysis/document/exchange/spss/SpssExportCommand.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace quorin
{

namespace
{

using platform::HWND;

// Control ids of the two lists, which are enabled only with their own choice.
constexpr int SaveAsCopyList = 11;
constexpr int SaveAsConversionList = 18;
// Every choice button of the dialog. Selecting, reading and click handling all loop over this
// table, so a button left out would be neither cleared nor answered.
constexpr int SaveAsChoices[] = {SaveAsBackup,     SaveAsQuestionnaireCopy, SaveAsCurrentStratum,
                                 SaveAsConversion, SaveAsDataExport,        SaveAsResultsExport};
// Action numbers for RunMergeTool, not control ids: this 11 has nothing to do with SaveAsCopyList.
constexpr int SaveAsMergeConvertAction = 11;
constexpr int SaveAsMergeExportAction = 13;
// The older generations' names in the program's texts, in OlderTarget's order.
constexpr int OlderGenerationNames = 13585;

// Belongs to RunSaveAsDialog for the length of the modal call. The document is borrowed, and
// chosen keeps its defaults until OK fills it.
struct SaveAsDialogState
{
    SurveyDocument* doc = nullptr;
    SaveAsChoice chosen;
};

// Without a prompt service the answer is no, so the optional step is skipped.
bool SaveAsAskYes(const char* text)
{
    DocumentPrompts* prompts = Service<DocumentPrompts>::Find();
    return prompts && prompts->AskYesNo(0, text);
}

// The first checked button in table order wins; with none checked the backup is taken.
int SaveAsChosenButton(HWND dialog)
{
    for (int id : SaveAsChoices)
        if (IsDlgItemChecked(dialog, id))
            return id;
    return SaveAsBackup;
}

// Checks one button, clears the others and enables just the list that belongs to the choice. Both
// lists are disabled for a choice that has none.
void SaveAsSelect(HWND dialog, int choice)
{
    for (int id : SaveAsChoices)
        (void)CheckDlgItem(dialog, id, id == choice ? 1 : 0);
    platform::EnableWindow(platform::GetDlgItem(dialog, SaveAsCopyList), choice == SaveAsQuestionnaireCopy);
    platform::EnableWindow(platform::GetDlgItem(dialog, SaveAsConversionList), choice == SaveAsConversion);
}

// A line of the conversion list; its item data is the conversion.
void AddConversion(HWND dialog, const std::string& label, int conversion)
{
    // The item data goes to the last line, count - 1, so the new line must land at the end. A list
    // that sorted itself would put the data on the wrong line.
    AddComboString(dialog, SaveAsConversionList, label);
    (void)SetComboItemData(dialog, SaveAsConversionList, GetComboCount(dialog, SaveAsConversionList) - 1, conversion);
}

int ChosenConversion(HWND dialog)
{
    const int line = GetComboSelection(dialog, SaveAsConversionList);
    if (line < 0)
        return ConvertForSpss;
    return static_cast<int>(platform::SendDlgItemMessage(dialog, SaveAsConversionList, platform::CB_GETITEMDATA,
                                                         static_cast<platform::WPARAM>(line), 0));
}

void SaveAsInit(HWND dialog, SaveAsDialogState& s)
{
    // The copy as a text is the designer's and the export for the text-analysis
    // method the text analysis's: offered when the program holds them. The
    // results export belongs to the result windows, not held yet.
    for (const char* label : {"Pour une nouvelle enqu\xEAte", "En tant que biblioth\xE8que",
                              "En tant que mod\xE8le de questionnaire"})
        AddComboString(dialog, SaveAsCopyList, TranslateScreenText(label));
    if (Service<QuestionnaireTextCopy>::Find() != nullptr)
        AddComboString(dialog, SaveAsCopyList, TranslateScreenText("Dans un fichier texte"));
    if (SetComboSelection(dialog, SaveAsCopyList, QuestionnaireCopyKind()) < 0)
        (void)SetComboSelection(dialog, SaveAsCopyList, CopyForNewSurvey);
    AddConversion(dialog, LoadScreenString(11810), ConvertForSpss);
    AddConversion(dialog, "Triple-s", ConvertForTripleS);
    if (Service<TextAnalysisExchange>::Find() != nullptr)
        AddConversion(dialog, TranslateScreenText("M\xE9thode Alceste"), ConvertForTextMethod);
    // The four names pair with conversions 2 to 5: k = 2 loads string 13587 and stores conversion
    // 4. The text method keeps 6, outside this run.
    for (int k = 0; k < 4; k++)
        AddConversion(dialog, LoadScreenString(OlderGenerationNames + k), ConvertForMacintosh + k);
    (void)SetComboSelection(dialog, SaveAsConversionList, 0);
    platform::EnableWindow(platform::GetDlgItem(dialog, SaveAsCurrentStratum), s.doc->selection.currentStratum != 0);
    platform::EnableWindow(platform::GetDlgItem(dialog, SaveAsResultsExport), false);
    if (const platform::HFONT small = GetSharedFont(SharedFont::Small))
        for (int explanation : {5, 7, 9, 13})
            SetDlgItemFont(dialog, explanation, small);
    // Done once the lists are filled: it checks the backup and disables both lists, as the backup
    // uses neither.
    SaveAsSelect(dialog, SaveAsBackup);
}

void SaveAsCommand(HWND dialog, SaveAsDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case SaveAsCopyList:
    case SaveAsConversionList:
        // Picking a line also selects the button the list belongs to.
        if (code == platform::CBN_SELCHANGE)
            SaveAsSelect(dialog, id == SaveAsCopyList ? SaveAsQuestionnaireCopy : SaveAsConversion);
        break;
    case platform::IDOK:
        s.chosen.choice = SaveAsChosenButton(dialog);
        // A list without a selection reports a negative line, which becomes 0, CopyForNewSurvey.
        s.chosen.copyKind = std::max(0, GetComboSelection(dialog, SaveAsCopyList));
        s.chosen.conversion = ChosenConversion(dialog);
        // Read as OK is handled, while the key may still be down. CarryOutSaveAs uses it for the
        // data export alone.
        s.chosen.ctrlHeld = IsKeyDown(platform::VK_CONTROL);
        // Remembered on every OK, even when another choice is checked or the copy later fails;
        // cancelling leaves it unchanged.
        QuestionnaireCopyKind() = s.chosen.copyKind;
        platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default:
        for (int choice : SaveAsChoices)
            if (id == choice)
                SaveAsSelect(dialog, id);
        break;
    }
}

platform::INT_PTR SaveAsDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SaveAsInit(dialog, *reinterpret_cast<SaveAsDialogState*>(lParam));
        return 1;
    }
    // Commands that come before WM_INITDIALOG has stored the state find a null pointer and are
    // left unhandled.
    auto* s = reinterpret_cast<SaveAsDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    SaveAsCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

// SaveSurveyAs with a proposed target that the save dialog still asks about.
int SaveAsAskedCopy(SurveyDocument& doc, const std::string& proposed, int flags)
{
    // SaveSurveyAs takes no name argument, so the proposal travels through shared state. The
    // asking flag is forced on for this call and then put back, and the proposal is cleared so
    // that a later save does not inherit it.
    ProposedSurveyName() = proposed;
    const bool ask = std::exchange(AskForName(), true);
    const int done = SaveSurveyAs(doc, 5, false, flags, false);
    AskForName() = ask;
    ProposedSurveyName().clear();
    return done;
}

int SaveAsBackupCopy(SurveyDocument& doc)
{
    if (!SaveSurveyAs(doc, 5, false, CopyQuestionnaire | CopyAnswers | CopyStudyDocuments, true))
        return 0;
    // Kept as a separate string, so that closing and reopening cannot change it.
    const std::string copy = LastSavedCopy();
    // The result speaks for the copy alone: declining to open it still returns 1.
    if (SaveAsAskYes("Ouvrir la sauvegarde ?"))
    {
        (void)CloseSurvey(doc);
        // Set between closing and opening: the old survey is closed under its own name, then the
        // copy's name is in place for OpenNamed.
        doc.surveyFileName = copy;
        OpenSurvey(doc, OpenNamed);
    }
    return 1;
}

// Proposed names reuse the survey's stem: for "/data/club.que" the library is "club.bib" and the
// model "club.que".
int SaveAsQuestionnaire(SurveyDocument& doc, int kind)
{
    const std::string name = fs::path(doc.surveyFileName).stem().string();
    if (kind == CopyAsLibrary)
    {
        // The folder of the current library is proposed first, then the survey's own when no
        // library is set.
        std::string folder = FolderOf(CurrentSettings().libraryFile);
        if (folder.empty())
            folder = doc.surveyFolder;
        if (!SaveAsAskedCopy(doc, (fs::path(folder) / (name + ".bib")).string(), 0))
            return 0;
        // After a successful copy the new file becomes the current library, so the next proposal
        // starts in its folder. A cancelled or failed copy leaves the setting alone.
        CurrentSettings().libraryFile = LastSavedCopy();
        return 1;
    }
    if (kind == CopyAsModel)
    {
        const std::string folder = CurrentSettings().modelsFolder.empty() ? doc.surveyFolder
                                                                          : CurrentSettings().modelsFolder;
        return SaveAsAskedCopy(doc, (fs::path(folder) / (name + ".que")).string(), CopyQuestionnaire);
    }
    if (kind == CopyAsText)
    {
        QuestionnaireTextCopy* copy = Service<QuestionnaireTextCopy>::Find();
        return copy != nullptr ? copy->WriteQuestionnaireAsText(doc) : 0;
    }
    // CopyForNewSurvey ends here, as does any kind not handled above.
    return SaveSurveyAs(doc, 5, true, CopyQuestionnaire, false);
}

int SaveAsConvert(SurveyDocument& doc, int conversion)
{
    if (conversion == ConvertForSpss)
        return ExportToSpss(doc);
    if (conversion == ConvertForTripleS)
    {
        // Must be set before the merge tool starts: the companion hook conversionKind reads this
        // value from ImportSettings.
        ImportSettings().conversionKind = 2;
        return RunMergeTool(0, SaveAsMergeConvertAction, false);
    }
    if (conversion == ConvertForTextMethod)
    {
        TextAnalysisExchange* exchange = Service<TextAnalysisExchange>::Find();
        return exchange != nullptr ? exchange->ExportTextsForMethod(doc) : 0;
    }
    // Undoes the offset added in SaveAsInit: conversion 4 gives target 2. The bounds keep a number
    // outside OlderTarget from being cast; ConvertForTextMethod has already returned above.
    const int target = conversion - ConvertForMacintosh;
    if (target < 0 || target > static_cast<int>(OlderTarget::Generation4000))
        return 0;
    return ConvertForOlderGeneration(doc, static_cast<OlderTarget>(target));
}

} // namespace

// Held in memory for the program's run. The reference lets the OK handler write it and the next
// opening of the dialog read it.
int& QuestionnaireCopyKind()
{
    static int kind = CopyForNewSurvey;
    return kind;
}

int CarryOutSaveAs(SurveyDocument& doc, const SaveAsChoice& choice)
{
    switch (choice.choice)
    {
    case SaveAsBackup: return SaveAsBackupCopy(doc);
    case SaveAsQuestionnaireCopy: return SaveAsQuestionnaire(doc, choice.copyKind);
    // Tested again although the dialog disables the button, because this function also accepts
    // choices that did not come from the dialog.
    case SaveAsCurrentStratum: return doc.selection.currentStratum != 0 ? SaveCurrentStratum(doc) : 0;
    case SaveAsConversion: return SaveAsConvert(doc, choice.conversion);
    case SaveAsDataExport:
        return choice.ctrlHeld ? ExportAnswersCommandRun() : RunMergeTool(0, SaveAsMergeExportAction, false);
    // SaveAsResultsExport has no case of its own and ends here with 0, like an unknown choice.
    default: return 0;
    }
}

int RunSaveAsDialog(SurveyDocument& doc)
{
    // A survey without a file name has nothing on disk to copy or convert, so the command becomes
    // a plain save and the dialog is not shown.
    if (doc.surveyFileName.empty())
        return SaveSurvey(doc);
    // Pending changes are saved before the dialog appears; if that save does not succeed, the
    // command stops there.
    if (doc.modified && !SaveSurvey(doc))
        return 0;
    SaveAsDialogState state;
    state.doc = &doc;
    if (RunModalDialog("IDD_300_SAUVE", SaveAsDialogProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return 0;
    return CarryOutSaveAs(doc, state.chosen);
}

} // namespace quorin
