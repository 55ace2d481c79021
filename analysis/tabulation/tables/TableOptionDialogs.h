#pragma once

#include "platform/win/WinTypes.h"

// The test and value options of flat and cross tables: the tests
// ("IDD_160_PARAMPLAT", "IDD_161_PARAMCROISES") and the values shown
// ("IDD_160_TOTPLAT", "IDD_161_TOTCROISES"). They compute nothing: they write
// the option fields of a result table, which the next computation reads.
namespace quorin
{

struct ResultTable;

inline constexpr const char* FlatTestsTemplate = "IDD_160_PARAMPLAT";
inline constexpr const char* CrossTestsTemplate = "IDD_161_PARAMCROISES";
inline constexpr const char* FlatValuesTemplate = "IDD_160_TOTPLAT";
inline constexpr const char* CrossValuesTemplate = "IDD_161_TOTCROISES";

// The display bits the dialogs write.
enum TableDisplayBit : int
{
    ShowIntensity = 1,
    FrameSignificant = 8,
    AlsoShowCounts = 16,
    NoPercentSign = 32,
};

// The test bits.
enum TableTestBit : int
{
    TestMinMax = 2,
    TestMean = 4,
    TestDeviation = 8,
    TestChiSquare = 16,
    TestOtherDistribution = 32,
    TestSum = 64,
    TestExtra = 2048,
};

enum CrossTestsControl : int
{
    CrossChiSquareCheck = 3,
    CrossFrameCheck = 4,
    CrossCountsRadio = 5,
    CrossContributionsRadio = 6,
    CrossDeviationsRadio = 7,
    CrossExpectedRadio = 8,
    CrossSharesRadio = 9,
    CrossExtraFrame = 10,
    CrossExtraCheck = 11,
};

enum FlatTestsControl : int
{
    FlatChiSquareCheck = 3,
    FlatFrameCheck = 4,
    FlatEqualRadio = 5,
    FlatOtherRadio = 6,
    FlatDefineButton = 7,
    FlatEqualLabel = 8,
    FlatFrequenciesRadio = 10,
    FlatIntervalsRadio = 11,
    FlatLevelCombo = 12,
    FlatContributionsRadio = 13,
    FlatDeviationsRadio = 14,
    FlatExpectedRadio = 15,
    FlatSharesRadio = 16,
    FlatStatisticsFrame = 20,
    FlatMinMaxCheck = 21,
    FlatMeanCheck = 22,
    FlatDeviationCheck = 23,
    FlatSumCheck = 24,
    FlatNonResponseFrame = 25,
    FlatIgnoreRadio = 26,
    FlatZeroRadio = 27,
    FlatMoreButton = 30,
};

enum CrossValuesControl : int
{
    CrossValueCountsRadio = 3,
    CrossValueRowRadio = 4,
    CrossValueColumnRadio = 5,
    CrossValueTotalRadio = 6,
    CrossValueRankRadio = 7,
    CrossValueBaseLabel = 8,
    CrossValueCitationsRadio = 9,
    CrossValueObservationsRadio = 10,
    CrossValueIntensityCheck = 11,
    CrossValueCumulateCheck = 12,
    CrossValueAlsoCountsCheck = 13,
    CrossValueNoPercentCheck = 14,
};

enum FlatValuesControl : int
{
    FlatValueCumulateCheck = 3,
    FlatValueCitationsRadio = 4,
    FlatValueObservationsRadio = 5,
    FlatValueIntensityCheck = 6,
    FlatValueOptionsButton = 7,
};

// The dialogs on the current result: 1 when they ended with OK, else 0 (the
// same in LastDialogOk). The cross tests refuse, with a message, a table
// whose count record marks an empty category (statistics[0] = -1).
[[nodiscard]] int EditCrossTestOptions();
[[nodiscard]] int EditFlatTestOptions();
[[nodiscard]] int EditCrossValueOptions();
[[nodiscard]] int EditFlatValueOptions();

// The same on a given table (the plan's scratch table of a kind).
[[nodiscard]] int EditTestOptions(ResultTable& table);
[[nodiscard]] int EditValueOptions(ResultTable& table);
// Whether the kind has these dialogs: 1 flat, 2, 4, 5, 6, 15 and 19 cross.
bool HasTableOptionDialogs(int kind);
// Whether a kind's default options are set with them (the plan's scratch
// tables): those kinds and the tables of means by criteria (3), whose
// defaults the cross dialogs set; a shown table of means has its own dialogs.
bool HasDefaultOptionDialogs(int kind);

// The flat test dialog's extended options (the "O+" switch), off when the
// program starts and kept until it ends.
bool& FlatExtendedOptions();

platform::INT_PTR CrossTestsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
platform::INT_PTR FlatTestsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam);
platform::INT_PTR CrossValuesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);
platform::INT_PTR FlatValuesDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);

} // namespace quorin
