/*
 * Loads the criteria of the selected observations into one flat table that the classification runs
 * work on. ReadClassificationData sizes and blanks the table, then a single pass over the selected
 * records fills it through CriterionValue. Rows are placed by observation index, so they stay
 * aligned with the survey.
 */
#include "analysis/analyses/classify/ClassificationData.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"

namespace quorin
{

double CriterionValue(const SurveyDocument& doc, int question, const unsigned char* record)
{
    const int type = doc.Question(question).Type;
    if (type == 4 || type == 5)
    {
        const double value = GetAnswerValue(doc, question, record);
        // 32767 marks a numeric non-response. It must not reach the centres as a real value, hence
        // the conversion.
        return value == 32767.0 ? ClassificationMissing : value;
    }
    const int code = GetAnswerCode(doc, question, 0, record, false);
    return code == 0 ? ClassificationMissing : static_cast<double>(code);
}

bool ReadClassificationData(SurveyDocument& doc, const std::vector<int>& criteria, int partitionQuestion,
                            ClassificationData& data, PassProgress* progress)
{
    data = ClassificationData{};
    data.criteriaCount = static_cast<int>(criteria.size());
    data.observationCount = doc.observationCount;
    // Observations outside the selection keep their row, with missing values and selected at 0.
    // Records not reached by a stopped pass look the same.
    data.values.assign(static_cast<std::size_t>(doc.observationCount) * criteria.size(), ClassificationMissing);
    data.selected.assign(static_cast<std::size_t>(doc.observationCount), 0);
    // An index out of range means no partition, and partitionCodes then stays empty.
    const bool partition = partitionQuestion >= 0 && partitionQuestion < doc.QuestionCount();
    if (partition)
        data.partitionCodes.assign(static_cast<std::size_t>(doc.observationCount), 0);
    return ForEachSelectedRecord(doc, progress,
                                 [&](const unsigned char* record, int observation)
                                 {
                                     const std::size_t i = static_cast<std::size_t>(observation);
                                     data.selected[i] = 1;
                                     // Values are stored row by row: with 3 criteria, observation
                                     // 2 starts at element 6.
                                     double* row = data.values.data() + i * criteria.size();
                                     for (std::size_t v = 0; v < criteria.size(); v++)
                                         row[v] = CriterionValue(doc, criteria[v], record);
                                     if (partition)
                                         data.partitionCodes[i] =
                                             GetAnswerCode(doc, partitionQuestion, 0, record, false);
                                 });
}

} // namespace quorin
