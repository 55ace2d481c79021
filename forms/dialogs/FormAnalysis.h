#pragma once

#include "core/text/String.h"

#include <utility>
#include <vector>

class Question;
class Sheet;
class Survey;

// The anomalies of a form sheet against its survey, each list in survey
// order without repeats: questions no question object shows, questions shown
// twice, and on a printed form read by scanner the questions whose objects
// overlap others; questions whose objects have a coloured background or a
// border (which disturb optical reading).
struct FormAnalysis
{
    std::vector<const Question*> missing;
    std::vector<const Question*> duplicated;
    std::vector<const Question*> superposed;
    std::vector<const Question*> background;
    std::vector<const Question*> border;

    bool HasAnomaly() const;
    // The warning under the list shows only for these.
    bool HasOpticalAnomaly() const { return !background.empty() || !border.empty(); }
};

FormAnalysis AnalyseForm(const Sheet& sheet, const Survey& survey);

// The rows of the result list (bold label, text): the form's name, an empty
// row, one row per non-empty list, and in plain analysis (mode 0) without
// anomaly the row "Aucune anomalie détectée.". Names are numbered when asked.
std::vector<std::pair<String, String>> FormAnalysisRows(const FormAnalysis& analysis, const Sheet& sheet,
                                                        bool numberedNames, int mode);
