#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "Numéroter automatiquement": a new variable that numbers the observations,
// or cuts them into parts of equal size, over the whole file or within each
// run of observations that share one value of a question.
namespace quorin
{

struct SurveyDocument;

namespace tools
{

struct NumberingSettings
{
    bool numberObservations = true; // NumberMode: radio 3, else "Reconstituer" (4)
    int partCount = 5;
    bool overAll = true;            // radio 7, else "Pour chaque valeur de :" (9)
    int groupingQuestion = 0;
};
NumberingSettings& Numbering();

inline constexpr int FewestParts = 1;
inline constexpr int MostParts = 255; // the categories of a closed question
// Empty, or why the part count cannot be used.
std::string CheckPartCount(int n);

// Over all: the selected observations numbered 1, 2 ... in file order, the
// others 32767. For each value: every observation's rank in its run, from 0.
std::vector<std::int32_t> ObservationNumbers(SurveyDocument& doc, const NumberingSettings& s);
// Over all: part k takes observations (k-1)p .. kp-1 with p = count / N, the
// last part the remainder too. For each value: the j-th observation of a run
// of s gets 1 when s < N, else min(j / (s / N) + 1, N).
std::vector<std::int32_t> PartNumbers(SurveyDocument& doc, const NumberingSettings& s);
// "Partie_1 ; ... ; Partie_N ;", two digits when N > 9.
std::string PartCategories(int n);

// Computes the values into ObservationClassNumbers and adds the variable
// ("NUMERO", int32; "PARTIES", single closed) through the pipeline: its
// index, or -1.
int NumberObservations(SurveyDocument& doc);
int MakeParts(SurveyDocument& doc);
// IDD_280_PARTIES; on OK the numbering or the parts. 0 on Cancel.
int RunPartsDialog(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
