#pragma once

#include "platform/win/WinTypes.h"

// The controls of IDD_128_QUESTION and the steps of its procedure that fill,
// refresh and read them.
namespace quorin
{

struct QuestionDialogSession;

namespace QuestionControls
{
enum : int
{
    PreviousButton = 3,
    NextButton = 4,
    NewQuestionButton = 5,
    ErrorLine = 6,
    ShortLabelNote = 7,
    LabelField = 8,
    NameField = 10,
    SingleRadio = 12,
    MultipleRadio = 13,
    ScaleRadio = 14,
    NumericRadio = 15,
    TextRadio = 16,
    CodeRadio = 17,
    DateRadio = 18,
    ImageRadio = 19,
    ShortLabelField = 20,
    NewPartButton = 21,
    CountLine = 22,
    CategoriesButton = 23,
    CategoriesLabel = 24,
    CategoriesField = 25,
    ChangeTypeButton = 26,
    AnswersLabel = 33,
    AnswersField = 34,
    HintLine = 35,
    OrderedCheck = 37,
    LibraryButton = 40,
    ScalesButton = 50,
    ControlsButton = 52,
    ScoresButton = 53,
    LabelCombo = 170,
};
} // namespace QuestionControls

inline constexpr int MaxCategoriesTyped = 31999;

// WM_INITDIALOG: the label combo, the working question loaded, the controls filled and refreshed.
void InitQuestionDialog(platform::HWND dialog, QuestionDialogSession& s);
// The texts of the working question into the fields.
void FillQuestionDialog(platform::HWND dialog, QuestionDialogSession& s);
// Shows, hides, enables and words the controls for the working type.
void RefreshQuestionDialog(platform::HWND dialog, QuestionDialogSession& s);
// The fields into the working question; false when the designer refused
// the shortened categories.
bool ReadQuestionDialog(platform::HWND dialog, QuestionDialogSession& s);
// Label, short label and name alone.
void ReadLabelsAndName(platform::HWND dialog, QuestionDialogSession& s);
void UpdateCountLine(platform::HWND dialog, QuestionDialogSession& s);
// "Liste..." / "Modifier...": the categories edited by their own editor.
void EditCategories(platform::HWND dialog, QuestionDialogSession& s);

} // namespace quorin
