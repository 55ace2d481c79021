/*
 * Runs a modal dialog that lets the user pick one question out of those a type mask admits.
 * ChooseOneQuestion builds the offered list and keeps it in a ChoiceState on its own stack, and
 * ChoiceProc reaches that state through the dialog's user data. The procedure fills the combo,
 * turns the selected position back into a question on OK, and leaves the result in the state for
 * the caller to read once the dialog has ended.
 */
#include "analysis/document/selection/OneQuestionChoice.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

struct ChoiceState
{
    const SurveyDocument* doc = nullptr;
    int initial = -1;
    std::vector<int> offered;
    int chosen = -1;
};

platform::INT_PTR ChoiceProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Keeps the state pointer for later messages; until this runs the slot is null, which the
        // test below turns away.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<ChoiceState*>(lParam);
        (void)MakeQuestionCombo(*s.doc, dialog, OneQuestionCombo, s.offered);
        // A question that is not offered, such as -1, falls back to position 0.
        const auto initial = std::find(s.offered.begin(), s.offered.end(), s.initial);
        (void)SetComboSelection(dialog, OneQuestionCombo,
                                initial != s.offered.end() ? static_cast<int>(initial - s.offered.begin()) : 0);
        return 1;
    }
    auto* s = reinterpret_cast<ChoiceState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // The position indexes the offered list, so the combo must keep that list's order. No
        // selection gives -1.
        const int position = GetComboSelection(dialog, OneQuestionCombo);
        s->chosen = position >= 0 && position < static_cast<int>(s->offered.size())
                        ? s->offered[static_cast<std::size_t>(position)]
                        : -1;
        platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

std::vector<int> OneQuestionChoices(const SurveyDocument& doc, unsigned typeMask)
{
    return ListedQuestionsOfTypes(doc, 1, typeMask);
}

int ChooseOneQuestion(const SurveyDocument& doc, int initial, unsigned typeMask)
{
    // The state lives on this stack frame, which outlasts the modal dialog. The empty case returns
    // before the filters are saved, so save and restore stay paired.
    ChoiceState state{&doc, initial, OneQuestionChoices(doc, typeMask), -1};
    if (state.offered.empty())
        return -1;
    // The combo's labels follow the combo filter: the mask's for the dialog's time.
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(1, typeMask);
    const auto ended = RunModalDialog(OneQuestionChoiceTemplate, ChoiceProc, reinterpret_cast<platform::LPARAM>(&state));
    RestoreQuestionTypeFilters();
    return ended == platform::IDOK ? state.chosen : -1;
}

} // namespace quorin
