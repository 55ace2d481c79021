#pragma once

#include "platform/win/WinTypes.h"

// The modal dialogs of the numeric classes: the window's limits
// ("IDD_150_EDITLIMIT"), the limits stored with a question (the same
// template), the display options ("IDD_150_OPTRECODENUM") and the recoding
// into a scale variable ("IDD_150_RECODENUM").
namespace quorin
{

struct SurveyDocument;

// 1 when confirmed (the study then holds the new limits).
int EditWindowLimits();
// On the analysed question's stored limits, between minimum and maximum;
// 1 when confirmed.
int EditStoredLimits(SurveyDocument& doc, int question, double minimum, double maximum);
int ShowClassOptions();
// The recoded variable's index, or -1 when cancelled or not made.
int RecodeIntoClasses(SurveyDocument& doc);

platform::INT_PTR WindowLimitsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
platform::INT_PTR StoredLimitsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
platform::INT_PTR ClassOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
platform::INT_PTR RecodingProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam);

} // namespace quorin
