/*
 * Takes a delimited text file to a new survey through two modal dialogs. The first edits a copy of
 * the tabulated options and redraws a preview at each change; the file is then analysed into
 * questions held by the document, and the second dialog lets the user correct their types,
 * category values and names directly in those records. OpenTabulatedFile drives the sequence and
 * goes back to the first dialog when the user asks to start again. Each dialog finds its state
 * through a pointer in its user data, which must be stored before its controls are filled.
 */
#include "analysis/document/exchange/tabulated/TabulatedDialogs.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeOptionsDialog.h"
#include "analysis/document/exchange/delimited/DelimitedRecords.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/ListViewText.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// Type buttons 12 to 18 and the question types they give.
constexpr std::array<std::pair<int, int>, 7> TypeButtons = {{{ConfirmSingle, 1},
                                                            {ConfirmScale, 5},
                                                            {ConfirmMultiple, 2},
                                                            {ConfirmNumeric, 4},
                                                            {ConfirmText, 6},
                                                            {ConfirmCode, 7},
                                                            {ConfirmDate, 8}}};
// Caps what the values edit accepts; ApplyValuesEdit reads with the same limit plus one.
constexpr int CategoryTextLimit = 10000;
constexpr int NameLimit = 40;
// Used both to write the format text and as the stored dateFormatKind, so that the two agree.
constexpr int DateAndTimeMask = 5;

// --- options dialog --------------------------------------------------------

struct OpenTabulatedState
{
    std::string path;
    // A working copy: TheTabulatedOptions() receives it only on OK.
    TabulatedOptions options;
};

OpenTabulatedState* TabulatedStateOf(HWND dialog)
{
    return reinterpret_cast<OpenTabulatedState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) == 1; }

// The separators are read from TheExchangeSettings() each time and are not part of the copied
// options, so a change made in the separators dialog shows at the next refresh.
void RefreshTabulatedPreview(HWND dialog, const OpenTabulatedState& s)
{
    SetDlgItemString(dialog, TabulatedSeparatorsLabel, DescribeSeparators(TheExchangeSettings()));
    ShowTabulatedPreview(dialog, s.path, TheExchangeSettings(), s.options);
}

void OpenTabulatedInit(HWND dialog, OpenTabulatedState& s)
{
    SetDlgItemString(dialog, TabulatedPathLabel, s.path);
    SetDlgItemNumber(dialog, TabulatedStartEdit, s.options.startLine);
    (void)CheckDlgItem(dialog, TabulatedNamesBox, s.options.namesLine ? 1 : 0);
    (void)CheckDlgItem(dialog, TabulatedGroupingBox, s.options.grouping ? 1 : 0);
    (void)EnableDlgItemIf(dialog, TabulatedGroupingBox, s.options.namesLine);
    RefreshTabulatedPreview(dialog, s);
}

// A negative or empty entry counts as 0, and 0 as 1.
int StartLineOf(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, TabulatedStartEdit, &text, 16);
    const long typed = std::strtol(text.c_str(), nullptr, 10);
    // The cap keeps the cast within int whatever the width of long: 9999999999 gives 1000000000,
    // while "12abc" gives 12 and "abc" gives 1.
    return typed < 1 ? 1 : static_cast<int>(std::min(typed, 1000000000L));
}

// --- confirmation dialog ---------------------------------------------------

struct ConfirmState
{
    SurveyDocument* doc = nullptr;
    // Blocks changes of type and of category values; names can still be edited.
    bool readOnly = false;
    bool filling = false; // the dialog itself is setting the edits
};

ConfirmState* ConfirmStateOf(HWND dialog)
{
    return reinterpret_cast<ConfirmState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

std::string DetectedLine(const SurveyDocument& doc, int q)
{
    return std::string("(") + QuestionTypeTag(doc.Question(q).Type) + ") " + doc.Question(q).Variable.Get();
}

// Returns list positions used directly as question numbers. This holds because FillDetectedList
// adds one line per question, in question order, so the list must not be sorted or filtered.
std::vector<int> SelectedQuestions(HWND dialog)
{
    std::vector<int> selected;
    const int count = GetListCount(dialog, ConfirmList);
    for (int i = 0; i < count; i++)
        if (IsListItemSelected(dialog, ConfirmList, i) == 1)
            selected.push_back(i);
    return selected;
}

void FillDetectedList(HWND dialog, const SurveyDocument& doc)
{
    // Read before the list is cleared, which loses the selection, and put back below by position.
    // Refilling therefore keeps the same questions selected as long as their number has not
    // changed.
    const std::vector<int> selected = SelectedQuestions(dialog);
    (void)SetDlgItemRedraw(dialog, ConfirmList, false);
    (void)ClearList(dialog, ConfirmList);
    for (int q = 0; q < doc.QuestionCount(); q++)
        (void)AddListString(dialog, ConfirmList, DetectedLine(doc, q));
    for (int q : selected)
        (void)SelectListItems(dialog, ConfirmList, q, true);
    (void)SetDlgItemRedraw(dialog, ConfirmList, true);
}

// Type 3 counts as closed although no type button gives it.
bool IsClosedType(int type) { return type == 1 || type == 2 || type == 3 || type == 5; }

// Changes the type and the fields that depend on it, so that the record is usable at once under
// its new type. The categories are left alone, and going back to a closed type finds them again.
void SetDetectedType(SurveyDocument& doc, int q, int type)
{
    QuestionRecord& record = doc.Question(q);
    record.Type = type;
    record.MaxReponses = 1;
    if (type == 8)
    {
        SetDateFormatText(record, DateAndTimeMask);
        doc.Runtime(q).dateFormatKind = DateAndTimeMask;
    }
    // A code question needs a positive length; one already set is kept, so 6 stays 6 while 0
    // becomes 10.
    if (type == 7 && record.NbCarCode <= 0)
        record.NbCarCode = 10;
}

void ApplyTypeButton(HWND dialog, ConfirmState& s, int type)
{
    for (int q : SelectedQuestions(dialog))
        SetDetectedType(*s.doc, q, type);
    // The list is rebuilt because each line carries the type tag. Selecting lines from code sends
    // no selection notice, hence the explicit refresh of the details after it.
    FillDetectedList(dialog, *s.doc);
    ShowDetectedQuestionDetails(dialog, *s.doc, s.readOnly);
}

// The edited values become the categories; an empty text or one of more
// than 255 categories brings the previous text back.
void ApplyValuesEdit(HWND dialog, ConfirmState& s)
{
    const std::vector<int> selected = SelectedQuestions(dialog);
    // The edits describe a single question, so with none or several selected there is no record to
    // write to.
    if (selected.size() != 1)
        return;
    QuestionRecord& record = s.doc->Question(selected[0]);
    std::string text;
    (void)GetDlgItemString(dialog, ConfirmValuesEdit, &text, CategoryTextLimit + 1);
    const std::string previous = record.Modalites.Get();
    // Kept with the text because both must go back together: a restored text with the count of the
    // rejected one would no longer match.
    const int previousCount = record.NbModalites;
    // The text is put in the record first because CheckCategories works on the record, not on a
    // string.
    record.Modalites.Set(text.c_str());
    if (text.empty() || CheckCategories(record, false) != 0)
    {
        record.Modalites.Set(previous.c_str());
        record.NbModalites = previousCount;
    }
}

void ApplyNameEdit(HWND dialog, ConfirmState& s)
{
    const std::vector<int> selected = SelectedQuestions(dialog);
    if (selected.size() != 1)
        return;
    std::string name;
    (void)GetDlgItemString(dialog, ConfirmNameEdit, &name, NameLimit + 1);
    QuestionRecord& record = s.doc->Question(selected[0]);
    record.Variable.Set(name.c_str());
    // The name also becomes the question's label, replacing the one it had.
    record.Libelle.Set(name.c_str());
    // Only this line is rewritten, at every keystroke. It is then selected again so that the next
    // keystroke still finds exactly one selected question.
    ReplaceListItem(dialog, ConfirmList, selected[0], DetectedLine(*s.doc, selected[0]));
    (void)SelectListItems(dialog, ConfirmList, selected[0], true);
}

void ConfirmInit(HWND dialog, ConfirmState& s)
{
    FillDetectedList(dialog, *s.doc);
    // With no question detected nothing is selected, and the details refresh hides both edits.
    if (s.doc->QuestionCount() > 0)
        (void)SelectListItems(dialog, ConfirmList, 0, true);
    ShowDetectedQuestionDetails(dialog, *s.doc, s.readOnly);
    (void)FocusDlgItem(dialog, ConfirmNameEdit);
    SelectEditText(dialog, ConfirmNameEdit, 0, -1);
}

void ConfirmCommand(HWND dialog, ConfirmState& s, int id, unsigned code)
{
    if (id == ConfirmList && code == platform::LBN_SELCHANGE)
    {
        ShowDetectedQuestionDetails(dialog, *s.doc, s.readOnly);
        return;
    }
    if ((id == ConfirmValuesEdit || id == ConfirmNameEdit) && code == platform::EN_CHANGE)
    {
        if (s.filling)
            return;
        // A read-only review ignores edited values but falls through to the name, which remains
        // editable.
        if (id == ConfirmValuesEdit && !s.readOnly)
            ApplyValuesEdit(dialog, s);
        else if (id == ConfirmNameEdit)
            ApplyNameEdit(dialog, s);
        return;
    }
    for (const auto& [button, type] : TypeButtons)
        if (id == button)
        {
            // A multiple question is made only by the grouping.
            if (type != 2 && !s.readOnly)
                ApplyTypeButton(dialog, s, type);
            return;
        }
    if (id == platform::IDOK || id == platform::IDCANCEL || id == ConfirmStartAgain)
        platform::EndDialog(dialog, id);
}

void ResetDetectedSurvey(SurveyDocument& doc)
{
    // Drops the questions of an earlier detection, so that starting again does not add to them,
    // and leaves the document unmodified.
    FreeQuestions(doc);
    doc.modified = false;
}

} // namespace

std::string PrepareTabulatedPreview(const std::string& bytes, const ExchangeSettings& settings, int startLine)
{
    // The records as the opening reads them (quoted fields, every kind of
    // line end, UTF-8), so that the preview shows what will be imported.
    DelimitedRecordReader reader = DelimitedRecordReader::OfBytes(bytes, settings.fieldSeparator, settings.recordSeparator);
    // Line numbers start at 1: a start line of 3 skips two lines, and 0 or 1 skips none.
    reader.SkipLines(std::max(0, startLine - 1));
    std::string text;
    text.reserve(bytes.size());
    std::vector<std::string> fields;
    // Builds one text with tabs between fields and a carriage return after each record. The fields
    // "a", "" and "c" become a, tab, blank, tab, c. Tabs and line ends inside a field turn into
    // blanks, since they would otherwise read as column or row breaks.
    while (reader.Next(fields))
    {
        for (std::size_t k = 0; k < fields.size(); k++)
        {
            if (k > 0)
                text += '\t';
            // The list drops empty pieces: an empty field is written as a
            // blank so that the fields after it stay in their columns.
            if (fields[k].empty() && fields.size() > 1)
                text += ' ';
            for (char c : fields[k])
                text += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
        }
        // A last record without a line end gets no carriage return.
        if (reader.EndedWithLine())
            text += '\r';
    }
    return text;
}

void ShowTabulatedPreview(HWND dialog, const std::string& path, const ExchangeSettings& settings,
                          const TabulatedOptions& options)
{
    std::string bytes;
    // A file that cannot be read gives an empty preview and no message here. The file is read
    // again at each refresh.
    if (!ReadWholeFile(path, bytes))
        bytes.clear();
    const std::string text = PrepareTabulatedPreview(bytes, settings, options.startLine);
    (void)FillListViewFromText(nullptr, platform::GetDlgItem(dialog, TabulatedPreviewList), text, nullptr, -1,
                               options.namesLine);
}

platform::INT_PTR OpenTabulatedDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                          platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Stored first because filling the start line edit sends a change notice at once, and its
        // handler needs the state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        OpenTabulatedInit(dialog, *reinterpret_cast<OpenTabulatedState*>(lParam));
        return 1;
    }
    // Still null for the messages Windows sends before WM_INITDIALOG.
    OpenTabulatedState* s = TabulatedStateOf(dialog);
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    switch (id)
    {
    case TabulatedNamesBox:
        s->options.namesLine = Checked(dialog, TabulatedNamesBox);
        (void)EnableDlgItemIf(dialog, TabulatedGroupingBox, s->options.namesLine);
        RefreshTabulatedPreview(dialog, *s);
        return 1;
    case TabulatedSeparatorsButton:
        (void)RunSeparatorsDialog();
        RefreshTabulatedPreview(dialog, *s);
        return 1;
    case TabulatedStartEdit:
        if (code == platform::EN_CHANGE)
        {
            s->options.startLine = StartLineOf(dialog);
            RefreshTabulatedPreview(dialog, *s);
        }
        return 1;
    case platform::IDOK:
        s->options.namesLine = Checked(dialog, TabulatedNamesBox);
        // Grouping relies on the names line, so a box left checked but disabled counts as off.
        s->options.grouping = s->options.namesLine && Checked(dialog, TabulatedGroupingBox);
        s->options.startLine = StartLineOf(dialog);
        platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

int RunOpenTabulatedDialog(const std::string& path)
{
    // The dialog works on a copy, so cancelling leaves the shared options untouched.
    OpenTabulatedState state{path, TheTabulatedOptions()};
    if (RunModalDialog(OpenTabulatedTemplate, OpenTabulatedDialogProc, reinterpret_cast<platform::LPARAM>(&state)) !=
        1)
        return 0;
    TheTabulatedOptions() = state.options;
    return 1;
}

void ShowDetectedQuestionDetails(HWND dialog, SurveyDocument& doc, bool readOnly)
{
    ConfirmState* s = ConfirmStateOf(dialog);
    const std::vector<int> selected = SelectedQuestions(dialog);
    bool anyMultiple = false;
    // Holds the type shared by the whole selection, or 0 when there is none. Selecting types 1 and
    // 4 gives 0, which matches no button, so all of them end up unchecked.
    int common = selected.empty() ? 0 : doc.Question(selected[0]).Type;
    for (int q : selected)
    {
        anyMultiple = anyMultiple || doc.Question(q).Type == 2;
        if (doc.Question(q).Type != common)
            common = 0;
    }
    // One multiple question in the selection is enough to disable every type button, as that type
    // comes from the grouping and is not changed by hand.
    const bool enabled = !selected.empty() && !anyMultiple && !readOnly;
    for (const auto& [button, type] : TypeButtons)
    {
        (void)EnableDlgItemIf(dialog, button, enabled);
        (void)CheckDlgItem(dialog, button, type == common ? 1 : 0);
    }
    const bool one = selected.size() == 1;
    // Setting an edit sends EN_CHANGE before the call returns. The flag makes ConfirmCommand
    // ignore it; otherwise showing a question would write its values and name back as if they had
    // been typed.
    if (s != nullptr)
        s->filling = true;
    if (one)
    {
        const QuestionRecord& record = doc.Question(selected[0]);
        SetDlgItemString(dialog, ConfirmValuesEdit, record.Modalites.Get());
        SetDlgItemString(dialog, ConfirmNameEdit, record.Variable.Get());
    }
    if (s != nullptr)
        s->filling = false;
    (void)ShowDlgItemIf(dialog, ConfirmValuesEdit, one);
    (void)ShowDlgItemIf(dialog, ConfirmNameEdit, one);
    (void)ShowDlgItemIf(dialog, ConfirmNotice, one && IsClosedType(doc.Question(selected[0]).Type));
    (void)EnableDlgItemIf(dialog, ConfirmValuesEdit, !readOnly);
}

platform::INT_PTR ConfirmDetectionDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state must be in place before ConfirmInit, which reaches it again through the dialog
        // to set the filling flag.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* s = reinterpret_cast<ConfirmState*>(lParam);
        (void)SetEditLimit(dialog, ConfirmValuesEdit, CategoryTextLimit);
        (void)SetEditLimit(dialog, ConfirmNameEdit, NameLimit);
        ConfirmInit(dialog, *s);
        return 0; // the focus is on the name
    }
    // The notice on closed questions in the program's first interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ConfirmNotice}, GetPaletteColor(-1));
    ConfirmState* s = ConfirmStateOf(dialog);
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    ConfirmCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

int ConfirmDetectionResult(platform::INT_PTR button)
{
    // The dialog ends with the id of the button pressed. Anything other than OK or start again,
    // including a dialog that could not be opened, counts as a cancel.
    return button == platform::IDOK ? 1 : button == ConfirmStartAgain ? -1 : 0;
}

int RunConfirmDetectionDialog(SurveyDocument& doc, bool readOnly)
{
    ConfirmState state{&doc, readOnly};
    return ConfirmDetectionResult(
        RunModalDialog(ConfirmDetectionTemplate, ConfirmDetectionDialogProc, reinterpret_cast<platform::LPARAM>(&state)));
}

int OpenTabulatedFile(SurveyDocument& doc, const std::string& path, const std::string& target)
{
    // One turn is one attempt: options, analysis, review. Only a request to start again loops;
    // every other outcome returns.
    for (;;)
    {
        if (RunOpenTabulatedDialog(path) != 1)
            return 0;
        ResetDetectedSurvey(doc);
        // Taken after the options dialog has closed, so that the analysis and the creation of the
        // survey both use the values just accepted.
        const ExchangeSettings& settings = TheExchangeSettings();
        const TabulatedOptions& options = TheTabulatedOptions();
        if (!AnalyseTabulatedFile(doc, path, settings, options))
            return 0;
        const int reviewed = RunConfirmDetectionDialog(doc);
        if (reviewed == -1)
            continue;
        if (reviewed == 0)
        {
            ClearExchangeMarks(doc);
            // Detection and review have written to the document, but a cancelled import must not
            // leave it marked as changed.
            doc.modified = false;
            return 0;
        }
        return CreateSurveyFromTabulatedFile(doc, path, target, settings, options);
    }
}

} // namespace quorin
