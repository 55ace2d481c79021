#pragma once

#include "core/containers/Array.h"
#include "core/text/Strings.h"
#include "stats/Statistic.h"
#include "stats/frequencies/StatisticFFi.h"
#include "survey/files/Dictionary.h"

#include <memory>
#include <vector>

class StatisticF;
class StatisticFi;
class StatisticN;
class StatisticXX;
class StatisticFFN;
class StatisticXXX;
struct FactorAnalysisOptions;

// The statistics of one study: a statistic asked for again under the same
// question, samples and rules is the one already computed. Owns its
// statistics, its category samples and its dictionaries.
class Statistics : public ArrayList<Statistic>
{
public:
    // The script's samples and conditions come from Service<ScriptHooks>.
    Statistics();
    Statistics(const Statistics&) = delete;
    Statistics& operator=(const Statistics&) = delete;
    ~Statistics() override;

    // The statistic of the question's kind, reused or made and computed; null
    // for a kind this engine does not count (texts, codes and dates).
    Statistic* GetStatisticX(const Samples& samples, const Question& question, const StatisticRules& rules);
    // Null when the rules read the question as numbers.
    StatisticF* GetStatisticF(const Samples& samples, const Question& question, const StatisticRules& rules);
    // Null unless the rules read the question as numbers.
    StatisticN* GetStatisticN(const Samples& samples, const Question& question, const StatisticRules& rules);
    // One chosen category of each question, counted as items.
    StatisticFi* GetStatisticFi(const Samples& samples, const Questions& questions, const Array<int>& codes,
                                const Strings& labels, const ArrayList<StatisticRules>& rules);
    // The statistic of the pair: a cross table of two closed questions, the
    // means of the numeric one by the categories of the closed one (whatever
    // their order), or the regression of two numeric ones.
    StatisticXX* GetStatisticXX(const Samples& samples, const Question& first, const Question& second,
                                const StatisticRules& firstRules, const StatisticRules& secondRules);
    // The means of the numeric question by the cells of the two closed ones.
    StatisticFFN* GetStatisticFFN(const Samples& samples, const Question& first, const Question& second,
                                  const Question& numeric, const StatisticRules& firstRules,
                                  const StatisticRules& secondRules, const StatisticRules& numericRules);
    // The cross table of two item lists.
    StatisticFFi* GetStatisticFFi(const Samples& samples, const StatisticFFi::Items& rows,
                                  const StatisticFFi::Items& columns);
    // The factor analysis that SelectFactorAnalysis picks for the questions;
    // null without question.
    StatisticXXX* GetStatisticXXX(const Samples& samples, const Questions& questions,
                                  const ArrayList<StatisticRules>& rules, const FactorAnalysisOptions& options);
    // The equal statistic of the list (the new one is then dropped), else the
    // new one appended, computed and finished.
    Statistic* FindOrAdd(std::unique_ptr<Statistic> statistic);

    Sample* GetSample(const Survey& survey, const String& expression, int mode);
    // The folder of the study these statistics belong to (empty when none):
    // its files, such as the stop-word file, are looked up there first.
    void SetStudyFolder(const String& folder) { studyFolder = folder; }
    const String& GetStudyFolder() const { return studyFolder; }
    // One sample per category of the question; out receives them in category
    // order and labels a copy of the categories' labels. The rules are changed
    // in place so that every kind is counted in categories. False when the
    // question gives no category statistic.
    bool GetCategorySamples(Samples& out, const Survey& survey, const Question& question, StatisticRules& rules,
                            Strings& labels, const Samples& in);
    void ForgetDictionary(const String& file);
    // Drops every statistic and category sample and copies the settings.
    void Reset(int compatible);

    // The weights of the records under the rules' weighting question, kept
    // until Reset; null when they cannot be had.
    const double* GetWeightsOfRecords(const StatisticRules& rules, int count);

    double GetOtherFF() const;
    double GetOtherFN() const;
    double GetOtherNN() const;

    Dictionaries& GetDictionaries() { return dictionaries; }
    const Samples& GetCategorySamplesList() const { return categorySamples; }
    int GetCompatible() const { return compatible; }

    // FF, FN, NN current thresholds, then the FF, FN and NN levels 1 to 3.
    double thresholds[12] = {};
    int strict = 0;
    int strictMinimumTotal = 30;
    double strictMaximumPercentage = 20;
    int principalElements[4] = {0, 10, 0, 3};
    double significantCells[2] = {60.0, 95.0};

    const double* GetFFLevels() const { return thresholds + 3; }
    const double* GetFNLevels() const { return thresholds + 6; }
    const double* GetNNLevels() const { return thresholds + 9; }

private:
    void DeleteCategorySamples();

    String studyFolder;
    Samples categorySamples; // owned
    Dictionaries dictionaries;
    int compatible = 1;
    int nextSerial = 1;
    struct RecordWeights
    {
        const Question* question;
        Vector weights;
    };
    std::vector<std::unique_ptr<RecordWeights>> recordWeights;
};

// The one-variable statistic of a kind, not computed; null for a kind that is
// not counted here.
std::unique_ptr<Statistic> MakeStatisticX(Statistics* owner, int kind, const Samples& samples,
                                          const Question& question, const StatisticRules& rules);
