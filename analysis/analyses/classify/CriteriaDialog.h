#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// The criteria dialog of the automatic classification ("IDD_213_VARNUEES"):
// the criteria by type, the non-response rule, and the mode (automatic
// search, k classes, or an initial partition by a question).
namespace quorin
{

struct ClassificationSettings;
struct SurveyDocument;

enum ClassCriteriaControl
{
    ClassCriteriaCheckNonResponses = 9,
    ClassCriteriaCount = 10,
    ClassCriteriaClear = 11,
    ClassCriteriaError = 13,
    ClassCriteriaTypeCombo = 14,
    ClassCriteriaAll = 15,
    ClassCriteriaList = 20,
    ClassCriteriaClassCount = 21,
    ClassCriteriaPartitionCombo = 27,
    ClassCriteriaPartitionRadio = 28,
    ClassCriteriaClassesRadio = 29,
    ClassCriteriaClassesLabel = 30,
    ClassCriteriaAutomaticRadio = 31,
};

// The question types each criteria choice admits (bit n - 1 for type n):
// "Quantitatifs" 4 and 5, "Quantitatifs et booléens" 1, 4 and 5,
// "Qualitatifs" 1 and 5; the partition combo closed questions.
unsigned ClassCriteriaTypeMask(int criteriaType);
inline constexpr unsigned PartitionTypeMask = 0x17;

// What the dialog's OK checks, in order: the criteria count (9403), a
// partition question in mode 3 (9401), the class count in mode 2 (9402).
// The text id of the refusal, or 0; k the run's class count.
struct ClassCriteriaChoice
{
    int criteriaCount = 0;
    int mode = 1;
    int typedClassCount = 4;
    int partitionQuestion = -1;
    int partitionCategories = 0;
    bool ignoreNonResponses = true;
};
int CheckClassCriteriaChoice(const ClassCriteriaChoice& choice, int* k);

// Runs the dialog on the settings; true when confirmed (the settings then
// hold the choice).
bool RunClassCriteriaDialog(SurveyDocument& doc, ClassificationSettings& settings);

platform::INT_PTR ClassCriteriaDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam);

} // namespace quorin
