#pragma once

#include <string>
#include <vector>

// "Qualifier les observations": the detection of singular observations
// (values far from the mean, rare categories, too few answers), which adds
// the variables QualitéObservation and QualitéVariables, and the chooser that
// starts it, the replacement of non-responses or the QUALITE variable.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr int QualifyDataCommand = 498; // "&Qualifier les données..." of the entry stage
inline constexpr int SingularFlagsKind = 44;
inline constexpr int SingularValueCriterion = 4; // bit 2
inline constexpr int FewAnswersCriterion = 2;    // bit 1
inline constexpr int MostAnalysedVariables = 255;

struct QualificationSettings
{
    int choice = 0; // 0 singular observations, 1 replace non-responses, 2 QUALITE
    int criteria = 0;
    bool everyVariable = false; // "Toutes les variables sélectionnées"
    double deviations = 3.56;
    double smallestShare = 0.01;
};
QualificationSettings& Qualification();

// The per-observation result of a qualification.
struct SingularObservations
{
    std::vector<int> analysed;               // the selected questions, at most 255
    std::vector<char> bad;                   // per observation
    std::vector<std::vector<char>> singular; // per observation, per analysed variable
    // Numeric analysed variables: mean and standard deviation (n - 1) over
    // the selected observations' answers.
    std::vector<double> means;
    std::vector<double> deviations;
};

// The flags by the criteria over the questions whose selection mark is set.
SingularObservations FindSingularFlags(SurveyDocument& doc, const QualificationSettings& s);
// Adds QualitéObservation (with the few-answers criterion) and
// QualitéVariables (with the singular-value criterion) computed from the
// flags; the selection marks are cleared. The index of the first added, or -1.
int QualifyObservations(SurveyDocument& doc);
// The message telling what was created.
std::string QualificationMessage(int criteria);
void RegisterQualificationKinds();

// IDD_130_QUELLEQUALIF, then the chosen tool. NameConfirmed follows the OK.
int ShowQualificationChooser(SurveyDocument& doc);
// IDD_130_QUALIFIERIDENTIFIER and, on OK, QualifyObservations.
int FindSingularObservations(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
