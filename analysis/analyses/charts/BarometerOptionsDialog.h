#pragma once

#include "platform/win/WinTypes.h"

#include <vector>

// "Options d'affichage": the barometer options of BarometerOptions shown
// and read back, saved to the settings file on OK.
namespace quorin
{

struct ResultTable;
struct SurveyDocument;

inline constexpr const char* BarometerOptionsTemplate = "IDD_181_OPTBARO";
inline constexpr int BarometerColoursButton = 10;
inline constexpr int BarometerFontsButton = 11;

// lParam of the procedure: the table whose chart fields the dialog edits,
// and the closed questions the distribution combo offers.
struct BarometerDialogState
{
    ResultTable* table = nullptr;
    const SurveyDocument* doc = nullptr;
    std::vector<int> questions;
};

// OK stores the options, saves them and ends with 1; Cancel ends with 2,
// "Coule&urs..." and "Polices" with 10 and 11.
platform::INT_PTR BarometerOptionsDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// Modal on the current survey; the colours or fonts dialog follows their
// button. True after OK.
bool EditBarometerOptions(ResultTable& table);

} // namespace quorin
