/*
 * Asks which image variable to code and how, then starts the post-coding window. The image,
 * new-or-continue and coding variable choices go into the shared ImageCoding() state, and Update
 * then sets visibility, checks and the OK button from that state. The single or multiple choice
 * lives only in its radio buttons until OK, when PrepareCodingVariable turns it into the question
 * template. DescribeImages runs the dialog, and appends a new variable only after it has closed
 * with OK.
 */
#include "analysis/tools/images/ImageCoding.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/images/ImagePostCoding.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int ImageCombo = 4;
constexpr int NewRadio = 6;
constexpr int ContinueRadio = 7;
constexpr int CodingCombo = 11;
constexpr int SingleRadio = 13;
constexpr int MultipleRadio = 14;
constexpr int AnswersEdit = 15;
constexpr int AnswersStatic = 16;
constexpr int NoteStatic = 18;

// The dialog's working data, alive for one call of DescribeImages and reached through the window's
// user data. images and closed hold question indexes in combo row order, so row k of a combo is
// element k of its vector; reordering one alone would select the wrong question.
struct DescribeDialog
{
    SurveyDocument* doc = nullptr;
    std::vector<int> images;
    std::vector<int> closed;
    std::string message; // the last refusal shown
};

// Turns the selected row into a question index, or -1 when nothing is selected or the row lies
// outside the list. With questions {4, 9}, row 1 gives 9.
int Chosen(HWND dialog, int combo, const std::vector<int>& questions)
{
    const int k = GetComboSelection(dialog, combo);
    return k >= 0 && k < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(k)] : -1;
}

void Update(HWND dialog, DescribeDialog& s)
{
    ImageCodingState& state = ImageCoding();
    // A refused variable is taken back out of the state before valid is computed, so the rest of
    // the function hides the coding controls and disables OK.
    if (state.imageVariable >= 0)
    {
        const std::string refused = CheckImageVariable(*s.doc, state.imageVariable);
        if (!refused.empty())
        {
            s.message = refused;
            SetDlgItemString(dialog, NoteStatic, refused);
            state.imageVariable = -1;
            (void)SetComboSelection(dialog, ImageCombo, -1);
        }
    }
    const bool valid = state.imageVariable >= 0;
    for (int id : {NewRadio, ContinueRadio})
        (void)ShowDlgItemIf(dialog, id, valid);
    const bool coding = valid && state.continueCoding;
    (void)CheckDlgItem(dialog, ContinueRadio, coding ? 1 : 0);
    (void)CheckDlgItem(dialog, NewRadio, valid && !coding ? 1 : 0);
    (void)ShowDlgItemIf(dialog, CodingCombo, coding);
    for (int id : {SingleRadio, MultipleRadio})
        (void)ShowDlgItemIf(dialog, id, valid && !coding);
    // The answer count is hidden on each pass because the branch below goes back to Single; a
    // click on Multiple shows it again.
    for (int id : {AnswersEdit, AnswersStatic})
        (void)ShowDlgItemIf(dialog, id, false);
    if (valid && !coding)
    {
        (void)CheckDlgItem(dialog, SingleRadio, 1);
        (void)CheckDlgItem(dialog, MultipleRadio, 0);
        SetDlgItemString(dialog, AnswersEdit, "2");
    }
    // Going on needs the variable that receives the coding.
    (void)EnableDlgItemIf(dialog, platform::IDOK, valid && (!coding || state.codingVariable >= 0));
}

void Init(HWND dialog, DescribeDialog& s)
{
    for (int q = 0; q < s.doc->QuestionCount(); q++)
    {
        const int type = s.doc->Question(q).Type;
        if (type == 7)
            s.images.push_back(q);
        // These are the types IsClosed accepts in ImageCoding.cpp. A type offered here but refused
        // there would give an observation no boxes and make StoreBoxes fail.
        if (type == 1 || type == 2 || type == 3 || type == 5)
            s.closed.push_back(q);
    }
    (void)MakeQuestionCombo(*s.doc, dialog, ImageCombo, s.images);
    (void)MakeQuestionCombo(*s.doc, dialog, CodingCombo, s.closed);
    const auto at = std::find(s.images.begin(), s.images.end(), ImageCoding().imageVariable);
    (void)SetComboSelection(dialog, ImageCombo, at == s.images.end() ? -1 : static_cast<int>(at - s.images.begin()));
    Update(dialog, s);
}

void Command(HWND dialog, DescribeDialog& s, int id, unsigned code)
{
    ImageCodingState& state = ImageCoding();
    switch (id)
    {
    case ImageCombo:
        if (code == platform::CBN_SELCHANGE && Chosen(dialog, ImageCombo, s.images) >= 0)
        {
            state.imageVariable = Chosen(dialog, ImageCombo, s.images);
            state.continueCoding = false;
            Update(dialog, s);
        }
        break;
    case NewRadio:
        state.continueCoding = false;
        state.codingVariable = -1;
        Update(dialog, s);
        break;
    case ContinueRadio:
        state.continueCoding = true;
        Update(dialog, s);
        break;
    case CodingCombo:
        if (code == platform::CBN_SELCHANGE && Chosen(dialog, CodingCombo, s.closed) >= 0)
        {
            state.codingVariable = Chosen(dialog, CodingCombo, s.closed);
            Update(dialog, s);
        }
        break;
    case SingleRadio:
    case MultipleRadio:
        (void)CheckDlgItem(dialog, SingleRadio, id == SingleRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, MultipleRadio, id == MultipleRadio ? 1 : 0);
        (void)ShowDlgItemIf(dialog, AnswersEdit, id == MultipleRadio);
        (void)ShowDlgItemIf(dialog, AnswersStatic, id == MultipleRadio);
        break;
    case platform::IDOK:
        if (state.imageVariable < 0 || (state.continueCoding && state.codingVariable < 0))
            break;
        if (!state.continueCoding)
        {
            // Starts at 0, which lies outside 1..254 and so becomes 255 for a multiple variable; a
            // single one ignores it.
            int typed = 0;
            (void)ReadDlgItemInt(dialog, AnswersEdit, &typed);
            PrepareCodingVariable(*s.doc, IsDlgItemChecked(dialog, MultipleRadio) == 1, typed);
        }
        platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

platform::INT_PTR DescribeProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<DescribeDialog*>(lParam));
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer yet and are left to the default
    // handling.
    auto* s = reinterpret_cast<DescribeDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace

int DescribeImages(SurveyDocument& doc)
{
    if (Handlers().survey.closeActiveView && Handlers().survey.closeActiveView(false) == 0)
        return 0;
    // Starting from a fresh question keeps fields that PrepareCodingVariable does not set from
    // carrying over an earlier question's values.
    auto fresh = InitQuestion();
    CopyQuestion(*fresh, doc.questionTemplate);
    ImageCodingState& state = ImageCoding();
    state.codingVariable = -1;
    state.continueCoding = false;
    DescribeDialog dialog;
    dialog.doc = &doc;
    int result = 0;
    if (RunModalDialog("IDD_151_DECRECIMAGE", DescribeProc, reinterpret_cast<platform::LPARAM>(&dialog)) ==
        platform::IDOK)
    {
        // When coding goes on, codingVariable was chosen in the dialog. Otherwise it is still to
        // be created, and a failed append gives -1, which skips the post-coding and leaves the
        // result at 0.
        if (!state.continueCoding)
            state.codingVariable = AppendCodingVariable(doc);
        if (state.codingVariable >= 0)
            result = RunImagePostCoding(doc);
    }
    state.imageVariable = -1;
    return result;
}

} // namespace quorin::tools
