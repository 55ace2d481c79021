#pragma once

#include <array>
#include <string>

// The grades of the tests ("très significatif" ... "non significatif"): the
// process-wide thresholds by statistic scale, the class of a value, its
// wording and marks, and the retained-level test.
//
// Scales: 0 ratio of frequencies, 1 contribution to the chi-square, 2
// comparison of frequencies (a normal deviate, compared through its two-sided
// confidence), 4 Student test of the means, 6 looser probability, 7 F test of
// the analysis of variance, 8 probability; 3 and 5 unused.
namespace quorin
{

inline constexpr int SignificanceScaleCount = 9;
// Per scale: [0] very significant, [1] significant, [2] weakly significant,
// [3] the retained level; the other entries are unused.
using SignificanceThresholdTable = std::array<std::array<double, 10>, SignificanceScaleCount>;

SignificanceThresholdTable& SignificanceThresholds();
// The retained level of a scale (0 for a scale outside 0..8).
double RetainedLevel(int scale);
void InitSignificanceThresholds();

// Levels shown and entered as risks (1 - p) instead of confidences.
bool& RiskMode();
// Scales 2, 4, 7 and 8: the user sets their retained level.
bool IsProbabilityScale(int scale);
// Scales shown with a "%".
bool IsPercentageScale(int scale);
// The retained level of scales 2, 4, 7 and 8 from a percentage entered as a
// confidence, or as a risk in risk mode.
void SetSignificanceLevel(double percent);

// The threshold as shown: a risk in risk mode (probability scales), times 100
// with "%" for the probability scales, "%" after the contribution's own
// percentage; whole values (after rounding to the test decimals) without
// decimals; the number punctuation applied.
std::string FormatThreshold(double value, int scale);
// 0 very significant, 1 significant, 2 weakly significant, -1 below.
int SignificanceClass(double value, int scale);
// Styles -1 short code, 0 adjective, 1 masculine and 2 feminine verb phrase.
std::string SignificanceWording(double value, int scale, int style);
// The sign and grade mark written after a value in the word tables.
std::string SignificanceMark(double value, bool withNumbers, int scale);
// 1 when the value passes the scale's retained level (scales 0, 1, 2; scale
// 2 takes the two-sided confidence, not the deviate); else 0.
int IsSignificant(double value, int scale);
// The paper name of scales 0 to 2; empty for the others.
std::string StatisticLabel(int scale);

} // namespace quorin
