#pragma once

#include "platform/win/WinTypes.h"

// The pages of "Contrôles de saisie": the controls they share and the
// procedure of each question type's template.
namespace quorin
{

struct QuestionDialogSession;

namespace EntryControls
{
enum : int
{
    ListCheck = 3,
    DateMinField = 4,
    DateMaxField = 5,
    DateFormatCombo = 6,
    OtherSpecifyCheck = 8,
    ListButton = 10,
    FormatCheck = 12,
    ListPathField = 15,
    ListText = 26,
    NumberMinField = 27,
    ListCountLine = 28,
    NumberMaxField = 29,
    DecimalCheck = 30,
    DecimalsField = 31,
    DecimalsLabel = 32,
    LinesField = 32,
    AnswersNote = 35,
    RequiredCheck = 100,
    MinAnswersField = 101,
    MinAnswersLabel = 102,
    UniqueCheck = 103,
    AutomaticCheck = 110,
    KindCombo = 111,
    FormatCombo = 112,
    FormulaButton = 115,
    FormulaNote = 116,
    ConditionCheck = 120,
    ConditionText = 121,
    ConditionButton = 122,
    InstructionCheck = 130,
    InstructionField = 131,
    AlertField = 132,
    FormatHelpButton = 301,
};
} // namespace EntryControls

struct EntryControlsState
{
    QuestionDialogSession* session = nullptr;
};

void FillCommonControls(platform::HWND dialog, EntryControlsState& s);
// 1 when the command was one of the shared controls'. The formula's
// hand-over to the assisted editor sets the session's companion request,
// which the pages take as OK.
int CommonControlsCommand(platform::HWND dialog, EntryControlsState& s, int id);
// False when the dialog must stay (an automatic kind the type refuses).
bool SaveCommonControls(platform::HWND dialog, EntryControlsState& s);
platform::DLGPROC EntryControlsProcOf(int type);

} // namespace quorin
