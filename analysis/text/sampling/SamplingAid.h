#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// "Aide à l'échantillonnage": the precision of a simple random sample of a
// given size, or the size of a sample for a given precision.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* SamplingAidTemplate = "IDD_131_AIDEECHA";

enum SamplingControl : int
{
    SamplingPrecisionMode = 1000,
    SamplingSizeMode = 2000,
    SamplingSizeLabel = 5,
    SamplingSizeUnit = 6,
    SamplingSizeCaption = 16,
    SamplingSizeEdit = 12,
    SamplingErrorLabel = 10,
    SamplingErrorEdit = 14,
    SamplingErrorUnit = 15,
    SamplingErrorCaption = 17,
    SamplingFrequencyEdit = 13,
    SamplingRiskFirst = 100, // 0,1 %, 1 %, 5 %, 10 %
    SamplingCompute = 20,
    SamplingResult = 11,
    SamplingTransfer = 21,
};

// The z of a risk radio (100 to 103): 3.29, 2.58, 1.96, 1.64.
double SamplingZ(int riskRadio);
const char* SamplingRiskText(int riskRadio);

struct SamplingValues
{
    bool sizeMode = false;
    double n = 0;  // sample size
    double f = 52; // observed frequency, percent
    double e = 25; // maximum error, percent
    int risk = SamplingRiskFirst + 2;
    // Results.
    double errorAtF = 0;
    double errorMax = 0;
};
// The inputs as typed made valid: n negative read as 0 and 0 as the
// observations; E below 1 a fraction (times 100) and outside (0, 100] 25;
// f outside (0, 100] 52.
void NormaliseSamplingInputs(SamplingValues& values, int observations);
// The errors (precision mode) or the size then the error at f (size mode).
void ComputeSampling(SamplingValues& values);
// The result text, numbers with decimals given.
std::string SamplingResultText(const SamplingValues& values, int decimals);

// The name under which the start-up offers the dialog to the data tools,
// and the entry stage's command that opens it.
inline constexpr const char* SamplingAidTool = "SamplingHelp";
inline constexpr int SamplingAidCommand = 48;

// The dialog, modal, on the open survey's observation count.
void RunSamplingAid(const SurveyDocument& doc);
platform::INT_PTR SamplingAidDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam);

} // namespace quorin
