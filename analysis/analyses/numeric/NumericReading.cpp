/*
 * Fills the numeric study in one pass over the selected records, storing each value under its
 * observation number and listing the observations that count, then has OrderNumericValues order
 * the result.
 */
#include "analysis/analyses/numeric/NumericReading.h"

#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"

namespace quorin
{

bool ReadNumericValues(SurveyDocument& doc, NumericClasses& study)
{
    // One place per observation of the survey, selected or not; places without a counted value
    // stay NumericMissing.
    study.values.assign(static_cast<std::size_t>(doc.observationCount), NumericMissing);
    study.counted.clear();
    study.counted.reserve(static_cast<std::size_t>(doc.observationCount));
    study.ordered.clear();
    study.nonResponses = 0;
    study.selectedCount = 0;
    study.minimum = study.maximum = 0.0;
    const int q = study.question;
    // Without a valid question the study stays empty and the result is still true, since no pass
    // was stopped.
    if (q < 0 || q >= doc.QuestionCount())
        return true;
    study.decimalStorage = IsDecimalNumericQuestion(doc, q) != 0;
    const bool read = ForEachSelectedRecord(doc, nullptr,
                                            [&](const unsigned char* record, int observation)
                                            {
                                                study.selectedCount++;
                                                double value = GetAnswerValue(doc, q, record);
                                                if (value == NumericMissing)
                                                {
                                                    // Counted even when taken as 0: with 10 records
                                                    // selected and 3 missing, nonResponses is 3 either
                                                    // way, while counted holds 10 or 7.
                                                    study.nonResponses++;
                                                    if (!study.nonResponseAsZero)
                                                        return;
                                                    value = 0.0;
                                                }
                                                study.values[static_cast<std::size_t>(observation)] = value;
                                                study.counted.push_back(observation);
                                            });
    // Also done after a stopped pass, on the values read so far.
    OrderNumericValues(study);
    return read;
}

} // namespace quorin
