/*
 * Copies a survey's files once per category of a closed question, then deletes from each copy the
 * observations whose first answer byte is not that category. SplitSurvey settles the question,
 * saves pending changes, since the copies are taken from disk, and hands one suffix at a time to
 * SplitByCategory. The dialog passes its choices back through the shared Split() settings rather
 * than through its result.
 */
#include "analysis/tools/restructure/Split.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/exchange/SplitJob.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace quorin::tools
{

namespace
{

namespace fs = std::filesystem;

constexpr std::size_t SuffixLength = 20;
constexpr const char* SurveyExtensions[] = {".que", ".rep", ".ouv", ".hyp"};

// The cut comes after the replacements and leaves room for nothing else: a number added later for
// a duplicate goes beyond the 20 characters.
std::string Suffix(const std::string& label)
{
    std::string suffix = SplitFolderLabel(label);
    for (char& c : suffix)
        if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '|')
            c = '_';
    return suffix.substr(0, SuffixLength);
}

// A source that is not there is skipped, so a survey with no .ouv or .hyp can still be split. A
// file already at the target is overwritten.
void CopyOver(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    if (fs::is_regular_file(from, error))
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

} // namespace

// One instance lives as long as the program, so the question confirmed last is offered again the
// next time the dialog opens.
SplitSettings& Split()
{
    static SplitSettings settings;
    return settings;
}

// The suffix of category c stands at index c - 1, which SplitSurvey relies on when it pairs
// suffixes with categories.
std::vector<std::string> SplitSuffixes(const SurveyDocument& doc, int q)
{
    std::vector<std::string> suffixes;
    for (int c = 1; c <= doc.Question(q).NbModalites; c++)
    {
        const std::string base = Suffix(GetCategoryLabel(doc, q, c));
        std::string suffix = base;
        // Each try starts again from the base, so three categories labelled "Oui" give "Oui",
        // "Oui_2" and "Oui_3". Without this, two categories would share a folder and the later
        // copy would overwrite the earlier.
        for (int n = 2; std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end(); n++)
            suffix = base + "_" + std::to_string(n);
        suffixes.push_back(suffix);
    }
    return suffixes;
}

int SplitByCategory(SurveyDocument& doc, int q, int category, const std::string& suffix, bool copyFolder)
{
    const fs::path source(doc.surveyFileName);
    const std::string base = source.stem().string();
    const std::string name = base + "-" + suffix;
    // For "etudes/sat.que" and the suffix "Oui", the copy becomes "etudes/sat-Oui/sat-Oui.que".
    const fs::path folder = source.parent_path() / name;
    std::error_code error;
    fs::create_directories(folder, error);
    // A lock belongs to the program holding the file it stands beside: none
    // goes along with the copies.
    if (copyFolder)
        for (const fs::directory_entry& entry : fs::directory_iterator(source.parent_path(), error))
            if (entry.is_regular_file(error) && entry.path().extension() != ".lck")
                CopyOver(entry.path(), folder / entry.path().filename());
    // These copies take the new name. With copyFolder set, the folder therefore holds the survey's
    // files twice: under their old name from the loop above, and under the name that is loaded
    // below.
    for (const char* extension : SurveyExtensions)
        CopyOver(WithExtension(doc.surveyFileName, extension), folder / (name + extension));
    SurveyDocument copy;
    if (!LoadSplitCopy(copy, (folder / (name + ".que")).string()))
        return -1;
    int kept = 0;
    // The offset is read from the copy, because it is applied to the copy's own records.
    const int offset = copy.Question(q).fieldOffset;
    copy.deletedFlags.assign(static_cast<std::size_t>(std::max(0, copy.observationCount)), 0);
    for (int i = 0; i < copy.observationCount; i++)
    {
        const unsigned char* record = GetAnswerField(copy, -1, i);
        // A zero byte means no answer, so an observation that left the question empty goes into no
        // copy and the kept counts may add up to less than the total. For category 2, a byte of 2
        // stays, while 1, 3, 0 or a missing record is flagged for deletion.
        const bool stays = record != nullptr && record[offset] != 0 && record[offset] == category;
        copy.deletedFlags[static_cast<std::size_t>(i)] = stays ? 0 : 1;
        kept += stays ? 1 : 0;
    }
    // The loop above has read answers through the page, so it is dropped before ApplyDeletions
    // works on the set.
    DropAnswerPage(copy);
    const bool applied = ApplyDeletions(copy);
    // Runs whether or not the deletions succeeded, which is why their outcome is held in a
    // variable first.
    UnlockSurvey(copy);
    return applied ? kept : -1;
}

// A closed q is used directly with the given copyFolder; otherwise the dialog fills both settings.
// The result is 0 when the dialog is cancelled, no closed question is chosen or the save fails.
int SplitSurvey(SurveyDocument& doc, int q, bool copyFolder)
{
    SplitSettings& s = Split();
    if (IsClosedQuestion(doc, q) != 0)
    {
        s.question = q;
        s.copyFolder = copyFolder;
    }
    else if (ShowSplitDialog(doc) != platform::IDOK)
        return 0;
    // Needed after the dialog too: confirming it with nothing selected stores -1 as the question.
    if (IsClosedQuestion(doc, s.question) == 0)
        return 0;
    if (!doc.answersLoaded)
        PrepareObservations(doc);
    // The copies are made from the files: what the open survey holds in memory goes there first.
    if (doc.modified && SaveSurvey(doc) != 1)
        return 0;
    const std::vector<std::string> suffixes = SplitSuffixes(doc, s.question);
    // Progress is counted in observations: 4 categories over 500 observations make 2000 steps,
    // advanced 500 per copy. An empty survey counts as one observation, so that the bar still
    // moves by category.
    const int steps = static_cast<int>(suffixes.size()) * std::max(1, doc.observationCount);
    OpenWaitDialog(0, steps);
    SetWaitText(FrenchText("Calcul en cours..."));
    int made = 0;
    for (std::size_t c = 0; c < suffixes.size(); c++)
    {
        // A copy that kept 0 observations still counts as made; only -1 does not. A failed
        // category does not stop the ones after it.
        made += SplitByCategory(doc, s.question, static_cast<int>(c) + 1, suffixes[c], s.copyFolder) >= 0 ? 1 : 0;
        (void)StepWaitDialog(static_cast<int>(c + 1) * std::max(1, doc.observationCount), steps);
    }
    CloseWaitDialog();
    return made;
}

namespace
{

constexpr int QuestionComboId = 3;
constexpr int OwnFilesRadio = 5;
constexpr int WholeFolderRadio = 6;

// Lives on the stack of ShowSplitDialog, which is enough because the dialog is modal and ends
// before that call returns.
struct SplitDialogState
{
    SurveyDocument* doc = nullptr;
    // Question indexes in the order of the combo rows: with {0, 3, 4}, row 1 means question 3.
    std::vector<int> closed;
};

platform::INT_PTR SplitDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<SplitDialogState*>(lParam);
        for (int q = 0; q < s.doc->QuestionCount(); q++)
            if (IsClosedQuestion(*s.doc, q) != 0)
                s.closed.push_back(q);
        (void)MakeQuestionCombo(*s.doc, dialog, QuestionComboId, s.closed);
        // The question used before is selected again if it is still a closed one; otherwise
        // nothing is selected.
        const auto at = std::find(s.closed.begin(), s.closed.end(), Split().question);
        (void)SetComboSelection(dialog, QuestionComboId, at == s.closed.end() ? -1 : static_cast<int>(at - s.closed.begin()));
        (void)CheckDlgItem(dialog, OwnFilesRadio, 1);
        return 1;
    }
    // Commands can arrive before WM_INITDIALOG has stored the state pointer, and they are ignored
    // until then.
    if (message != platform::WM_COMMAND || platform::GetWindowLongPtr(dialog, platform::DWL_USER) == 0)
        return 0;
    const auto& s = *reinterpret_cast<SplitDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        const int at = GetComboSelection(dialog, QuestionComboId);
        Split().question = at >= 0 && at < static_cast<int>(s.closed.size()) ? s.closed[static_cast<std::size_t>(at)] : -1;
        Split().copyFolder = IsDlgItemChecked(dialog, WholeFolderRadio) == 1;
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

int ShowSplitDialog(SurveyDocument& doc)
{
    SplitDialogState state;
    state.doc = &doc;
    const int result = static_cast<int>(
        RunModalDialog("IDD_300_OPTECLATEENQ", SplitDialogProc, reinterpret_cast<platform::LPARAM>(&state)));
    // Set on both outcomes, so a cancel also clears a confirmation left from before.
    Pipeline().nameConfirmed = result == platform::IDOK;
    return result;
}

} // namespace quorin::tools
