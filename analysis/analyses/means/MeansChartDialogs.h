#pragma once

#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "platform/win/WinTypes.h"

#include <string>

// The option dialogs of the charts of a table of means: the profiles
// ("IDD_180_OPTHISTO", chart types 7, 8 and 13) and the dispersion
// ("IDD_180_OPTDISP", types 9 and 10). Both write the current result.
namespace quorin
{

inline constexpr const char* ProfileOptionsTemplate = "IDD_180_OPTHISTO";
inline constexpr const char* DispersionOptionsTemplate = "IDD_180_OPTDISP";

enum ProfileOptionsControl : int
{
    ProfileCountsRadio = 4,
    ProfilePercentagesRadio = 5,
    ProfileMinimumEdit = 9,
    ProfileMaximumEdit = 11,
    ProfileRowsRadio = 12,
    ProfileValuesCheck = 15,
    ProfileColumnsRadio = 16,
    ProfileTotalCheck = 20,
    ChartTitleCheck = 21,
    ProfileExtremesRadio = 23,
    ProfileFixedRadio = 24,
    ChartSubtitleEdit = 25,
    ChartFrameCheck = 26,
    ProfileColoursButton = 31,
    ProfileFontsButton = 32,
};

enum DispersionOptionsControl : int
{
    DispersionColoursButton = 3,
    DispersionFontsButton = 4,
    DispersionOneRadio = 9,
    DispersionTwoRadio = 10,
    DispersionNoneRadio = 11,
    DispersionCountsCheck = 12,
    DispersionMeansCheck = 13,
    DispersionDeviationsCheck = 14,
};

// 1 when accepted (every end but Cancel for the dispersion).
[[nodiscard]] int EditProfileOptions();
[[nodiscard]] int EditDispersionOptions();

// The analysis window's chart dialogs: for the two-criteria chart (type 15)
// of any table its options ("IDD_212_OPTREGMUL") and dimensions
// ("IDD_212_DIMREGMUL"), for the other charts the dialogs installed before.
class TwoCriteriaChartDialogs : public ChartOptionDialogs
{
public:
    bool EditOptions(ResultTable& table) override;
    bool EditDimensions(ResultTable& table) override;
    // In front of the installed dialogs; nothing when already installed.
    void InstallInFront();

private:
    ChartOptionDialogs* next = nullptr;
};

platform::INT_PTR ProfileOptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);
platform::INT_PTR DispersionOptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam);

} // namespace quorin
