/*
 * Asks which observations to delete, then carries the deletion out. The dialog turns the checked
 * radio button and its fields into a DeletionRequest, which exists for the caller only after OK.
 * DeleteObservationsCommand then loads the answers if needed, adds the text of the values file
 * when that mode was chosen, and hands the request to DeleteObservations. The path of the values
 * file is kept apart from the request, in a static string that outlasts the dialog.
 */
#include "analysis/document/entry/viewer/DeletionDialog.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// The radio buttons are 4, 5, 9, 10, 12 and 14. The ids between them belong to their fields: 6 and
// 8 for the range, 11 for the profile text, 13 for the random count.
constexpr int DeletionAll = 4;
constexpr int DeletionRange = 5;
constexpr int DeletionOutside = 9;
constexpr int DeletionProfile = 10;
constexpr int DeletionEditProfile = 3;
constexpr int DeletionRandom = 12;
constexpr int DeletionValues = 14;
constexpr int DeletionQuestionCombo = 15;
constexpr int DeletionBrowse = 16;
constexpr int DeletionFileText = 17;

struct DeletionDialogState
{
    SurveyDocument* doc = nullptr;
    // Needed because the combo skips questions: if only questions 1 and 4 qualify, entry 1 stands
    // for question 4.
    std::vector<int> questions; // combo entry -> question
    DeletionRequest request;
};

// "All" is not tested but returned when no other button is checked, so a new mode must be added to
// this list or it would be taken for "all".
int DeletionChosenRadio(HWND dialog)
{
    for (int id : {DeletionOutside, DeletionRange, DeletionProfile, DeletionRandom, DeletionValues})
        if (IsDlgItemChecked(dialog, id))
            return id;
    return DeletionAll;
}

void DeletionEnable(HWND dialog, int id, bool on) { platform::EnableWindow(platform::GetDlgItem(dialog, id), on); }

// Enables only the fields of the checked mode. It changes no values, so what was typed for one
// mode is still there on coming back to it.
void DeletionUpdate(HWND dialog)
{
    const int choice = DeletionChosenRadio(dialog);
    DeletionEnable(dialog, 6, choice == DeletionRange);
    DeletionEnable(dialog, 8, choice == DeletionRange);
    DeletionEnable(dialog, 3, choice == DeletionProfile);
    DeletionEnable(dialog, 11, choice == DeletionProfile);
    DeletionEnable(dialog, 13, choice == DeletionRandom);
    for (int id : {DeletionQuestionCombo, DeletionBrowse, DeletionFileText})
        DeletionEnable(dialog, id, choice == DeletionValues);
}

void DeletionInit(HWND dialog, DeletionDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    // Deleting outside the stratum is offered, and preselected, only when strata exist, one is
    // current and navigation is restricted to it.
    const bool outside = !doc.selection.strata.empty() && doc.selection.currentStratum != 0 &&
                         TheNavigation().restrictToStratum;
    // Clears the radio buttons with ids from 4 to 14 and checks one, so the new ids of any added
    // modes should stay within these bounds.
    platform::CheckRadioButton(dialog, DeletionAll, DeletionValues, outside ? DeletionOutside : DeletionAll);
    DeletionEnable(dialog, DeletionOutside, outside);
    SetDlgItemString(dialog, 6, "1");
    // The range starts as the whole file, from 1 to the observation count.
    SetDlgItemString(dialog, 8, std::to_string(doc.observationCount));
    // The list is filled in step with the combo, in question order; DeletionConfirm relies on both
    // having the same positions.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsNumericQuestion(doc, q) || IsTextQuestion(doc, q) || doc.Question(q).Type == 7)
            s.questions.push_back(q);
    (void)MakeQuestionCombo(doc, dialog, DeletionQuestionCombo, s.questions);
    SetDlgItemString(dialog, DeletionFileText, LastDeletionValuesFile());
    if (doc.selection.activeFilter)
        SetDlgItemString(dialog, 11, DescribeFilter(doc, *doc.selection.activeFilter));
    DeletionUpdate(dialog);
}

// "Modifier...": the profile of the observations to delete is the one-off
// selection of observations; its text follows what the editor left.
void DeletionEditTheProfile(HWND dialog, SurveyDocument& doc)
{
    (void)EditSelectionProfile(doc);
    SetDlgItemString(dialog, 11, HasActiveFilter(doc) ? DescribeFilter(doc, *doc.selection.activeFilter) : std::string());
}

// Text that does not start with a number gives 0, and reading stops at the first other character:
// "12a" gives 12.
int DeletionNumber(HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 32);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void DeletionBrowseFile(HWND dialog)
{
    FileDialogState& files = FileDialogs();
    files.title = TranslateScreenText(FrenchText("Liste de valeurs"));
    files.filter = FrenchText("Fichiers texte (*.txt)|*.txt|");
    std::string path = LastDeletionValuesFile();
    std::string folder;
    // A cancelled choice leaves both the remembered path and the text shown as they were.
    if (ChooseFileToOpen(path, -1, folder) != 1)
        return;
    // Remembered at once, so the new path stays even if the deletion dialog is then cancelled.
    LastDeletionValuesFile() = path;
    SetDlgItemString(dialog, DeletionFileText, path);
}

// OK: false keeps the dialog open (no profile, or no question for the values).
bool DeletionConfirm(HWND dialog, DeletionDialogState& s)
{
    DeletionRequest& r = s.request;
    switch (DeletionChosenRadio(dialog))
    {
    case DeletionOutside: r.mode = DeleteOutsideStratum; break;
    case DeletionRange:
        r.mode = DeleteRange;
        r.from = DeletionNumber(dialog, 6);
        r.to = DeletionNumber(dialog, 8);
        break;
    case DeletionProfile:
        // The profile itself is not copied into the request; only the mode is, and the filter
        // stays in the document's selection.
        if (!HasActiveFilter(*s.doc))
            return false;
        r.mode = DeleteProfile;
        break;
    case DeletionRandom:
        r.mode = DeleteRandom;
        r.count = DeletionNumber(dialog, 13);
        break;
    case DeletionValues:
    {
        const int entry = GetComboSelection(dialog, DeletionQuestionCombo);
        // With no entry chosen the index is out of range and the dialog stays open.
        if (entry < 0 || entry >= static_cast<int>(s.questions.size()))
            return false;
        r.mode = DeleteValues;
        r.question = s.questions[static_cast<std::size_t>(entry)];
        break;
    }
    default: r.mode = DeleteAll; break;
    }
    return true;
}

platform::INT_PTR DeletionDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        DeletionInit(dialog, *reinterpret_cast<DeletionDialogState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<DeletionDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    // An OK that DeletionConfirm refuses falls through to the last branch, which refreshes the
    // controls and leaves the dialog open. Radio clicks and edit notifications end there too.
    if (id == DeletionBrowse)
        DeletionBrowseFile(dialog);
    else if (id == DeletionEditProfile)
        DeletionEditTheProfile(dialog, *s->doc);
    else if (id == platform::IDOK && DeletionConfirm(dialog, *s))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    else
        DeletionUpdate(dialog);
    return 1;
}

} // namespace

// One string shared by the dialog and the command, empty until a file is first chosen and kept
// until the program ends.
std::string& LastDeletionValuesFile()
{
    static std::string path;
    return path;
}

std::optional<DeletionRequest> RunDeletionDialog(SurveyDocument& doc)
{
    DeletionDialogState state;
    state.doc = &doc;
    // The state can be a local because the modal call returns only once the dialog has closed.
    if (RunModalDialog("IDD_130_SUPPREP", DeletionDialogProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        platform::IDOK)
        return std::nullopt;
    return state.request;
}

int DeleteObservationsCommand(SurveyDocument& doc)
{
    std::optional<DeletionRequest> request = RunDeletionDialog(doc);
    if (!request)
        return 0;
    // Done after the dialog, so a cancel does not load the answers.
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    if (request->mode == DeleteValues)
    {
        // The dialog accepts the values mode without a file, so the command asks for one here;
        // cancelling that choice deletes nothing and returns 0.
        if (LastDeletionValuesFile().empty())
        {
            std::string path;
            std::string folder;
            if (ChooseFileToOpen(path, -1, folder) != 1)
                return 0;
            LastDeletionValuesFile() = path;
        }
        const std::string& file = LastDeletionValuesFile();
        const int length = GetFileLength(file);
        // A negative length is raised to 0 before the size is computed, and the extra byte keeps
        // the buffer from being empty: -1 gives 1 byte, 12 gives 13.
        std::vector<char> bytes(static_cast<std::size_t>(std::max(length, 0)) + 1, 0);
        // The length is tested first, so a file that could not be measured is not read.
        if (length < 0 || ReadWholeFile(file, bytes.data()) != 1)
            return 0;
        // Takes exactly the file's length, leaving out the extra zero byte.
        request->valuesText.assign(bytes.data(), static_cast<std::size_t>(length));
    }
    return DeleteObservations(doc, *request);
}

} // namespace quorin
