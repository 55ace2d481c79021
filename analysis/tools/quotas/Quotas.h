#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Quotas: the distribution a sample should have on one to three closed
// questions, the weights or take counts that bring the observations in line
// with it, and how far the data are from it. The definition is kept in the
// survey's settings under "quotas".
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int QuotaCommand = 496; // "&Redresser / Définir des quotas..." of the entry stage
inline constexpr int QuotaKind = 40;
inline constexpr int MostQuotas = 3;
inline constexpr int MostCrossedCells = 255;
inline constexpr const char* QuotaTool = "ApplyQuotas";
// The sampling aid of the text analysis, offered by the dialog's button.
inline constexpr const char* SamplingHelpTool = "SamplingHelp";

enum QuotaMethod
{
    ExtractSample = 0,
    WeightObservations = 1,
    SubstituteObservations = 2,
};

struct QuotaSet
{
    int count = 0;
    std::array<int, MostQuotas> questions = {-1, -1, -1};
    // Per quota and category index (0 no answer), the share to reach (0.25 = 25 %).
    std::array<std::array<double, 256>, MostQuotas> shares = {};
    std::array<bool, MostQuotas> given = {};
    int method = WeightObservations;
    int marginMode = 1; // 1 fit on the margins, 0 on the combinations
    bool fixedSize = false;
    int size = 0; // the fixed size, else the observation count
};
QuotaSet& Quotas();

// The outcome of the last computation, read by the variable rewrite.
struct QuotaResults
{
    int observations = 0;
    std::vector<double> cellCounts;
    std::vector<double> cellShares;
    std::vector<int> cells;           // per observation
    std::vector<double> weights;      // per observation
    std::vector<std::int32_t> takes;  // per observation: times taken
    int maximum = 0;                  // M, the largest sample the crossed targets allow
    bool shortfall = false;
    bool missingCell = false;         // a cell with a share holds no observation
    bool converged = true;
    int iterations = 0;
    double largestRatio = 0.0;
    int finalSize = 0;
};
QuotaResults& LastQuotaResults();
void FreeQuotaArrays();

// The settings text: "SEXE : 0 ; 48 ; 52§AGE : 0 ; 30 ; 40 ; 30".
std::string FormatQuotaSettings(const SurveyDocument& doc, const QuotaSet& set);
// Parses a settings text into set (cleared first); false, the count 0, on
// any bad part. At most three parts are read.
bool ParseQuotaSettings(const SurveyDocument& doc, const std::string& text, QuotaSet& set);
// The saved definition into Quotas().
void ReadQuotaSettings(const SurveyDocument& doc);
bool HasQuotas(const SurveyDocument& doc);

// The message-line text of the first fault of the definition, empty when it
// holds. The quota count and questions are as the dialog's boxes left them.
std::string ValidateQuotaDefinition(const SurveyDocument& doc, const QuotaSet& set);
// The message for a failed ComputeQuotas.
std::string QuotaFailureMessage(const QuotaSet& set, const QuotaResults& results);

// The computation for the current method and margin mode over every
// observation: 1 on success, 0 on failure (see QuotaResults for the cause).
int ComputeQuotas(SurveyDocument& doc, const QuotaSet& set);

struct QuotaFit
{
    std::string text; // one line per cell off its quota by 25 % or more
    int meanDeviation = 0;
    int largestDeviation = 0;
};
QuotaFit EvaluateQuotaFit(SurveyDocument& doc, const QuotaSet& set);

// Kind 40: the weight (weighting) or the take count of the current observation.
void RegisterQuotaKind();

// The observed share of each category (0 to n) of question q among the
// selected observations.
std::vector<double> ObservedShares(SurveyDocument& doc, int q);

// IDD_131_QUOTAS (full) or IDD_131_QUOTASCHECK; the weighting is turned off
// first. On OK the definition is saved. NameConfirmed follows the OK; the
// dialog's result.
int ShowQuotaDialog(SurveyDocument& doc, bool full);
// The command: the dialog, then REDRESSEMENT by the chosen method.
int ApplyQuotas(SurveyDocument& doc);
// The quota entry points of the program: command 496, the named tool and
// the expertise's slots.
void InstallQuotaTools();

} // namespace tools

} // namespace quorin
