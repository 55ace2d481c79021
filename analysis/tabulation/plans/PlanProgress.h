#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The modeless progress window of a plan run ("IDD_100_ATTENTEPLAN"): the
// element being made (large font), the item, the pass, the analyses done and
// left; its cancel button sets the run's abort flag (the run stops after the
// current element). Repainted explicitly: the run does not return to the
// message loop.
namespace quorin
{

inline constexpr const char* PlanProgressTemplate = "IDD_100_ATTENTEPLAN";

enum PlanProgressLine : int
{
    PlanElementLine = 11,
    PlanItemLine = 12,
    PlanPassLine = 13,
    PlanDoneCount = 20,
    PlanLeftCount = 21,
};

// Opens the window centred: element and pass lines empty, the item line
// "Dépouillement des réponses", the analyses left = total.
void OpenPlanProgress(int total);
void SetPlanProgressLine(int line, const std::string& text);
// After n elements: the counts (left = total - n, 1 when negative), the
// window redrawn and its input handled (the cancel button).
void ShowPlanProgress(int done, int total);
void ClosePlanProgress();
// The window while it is open, else null.
platform::HWND PlanProgressWindow();

} // namespace quorin
