#pragma once

#include <string>
#include <vector>

// Section 1 of the expertise: the answers judged (return and fill rates,
// poorly answered questions and observations, outlying values, concentration
// and variation of the answers, diversity of the scale answers, use of the
// multiple and open questions), then the precision of the sample and its
// quotas. The per-observation measures come from one read of the records and
// of the open answers; the rest from the counting pass.
namespace quorin
{

struct SurveyDocument;

// What the read of every observation gives.
struct DataSetScan
{
    int poorlyCompleted = 0;
    std::string poorlyCompletedList; // "%d, " while shorter than 200, then no more
    int outlyingObservations = 0;
    std::string outlyingList;        // the same, then "..."
    std::vector<char> outlyingQuestions;
    double diversitySum = 0;
    int lowDiversity = 0;
    std::string lowDiversityList;
    long long openAnswerLength = 0;
};

// An observation is poorly completed below half of its countable questions answered.
bool IsPoorlyCompleted(int answered, int applicable);
// Strictly outside mean +/- 3 deviations.
bool IsOutlyingValue(double value, double mean, double deviation);
// (largest - smallest) / total x 100; 0 for no answer.
double ConcentrationOf(const std::vector<double>& categoryCounts);
// The number of distinct categories 1..L chosen, x 100 / L.
double DiversityOf(const std::vector<int>& categories, int largest);
// "%d, " of each observation number (1-based) while the list is shorter than
// 200 characters; then "..." once when withDots.
void AppendObservationNumber(std::string& list, int observation, bool withDots);
// The margin of error at 95 % of a proportion of one half, in percent.
double MarginOfError(int observations);

DataSetScan ScanDataSet(SurveyDocument& doc);
void EvaluateResponseQuality(SurveyDocument& doc, const DataSetScan& scan, std::string& text);
void EvaluateAnswerDistributions(SurveyDocument& doc, const DataSetScan& scan, std::string& text);
void EvaluateRepresentativeness(SurveyDocument& doc, std::string& text);
// The three parts after one read of the observations.
void EvaluateDataSet(SurveyDocument& doc, std::string& text);

} // namespace quorin
