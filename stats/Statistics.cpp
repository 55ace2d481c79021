/*
 * Keeps computed statistics so that equal requests share one result. The GetStatistic methods
 * build an uncomputed candidate and pass it through FindOrAdd, which returns an equal statistic
 * already listed or adds, computes and finishes the new one. Returned statistics belong to the
 * list, so callers must not delete them or keep them across Reset or ForgetDictionary. The object
 * also holds the samples made for categories, the record weights shared by statistics, and its own
 * copy of the test thresholds, all renewed by Reset.
 */
#include "stats/Statistics.h"

#include "stats/multivariate/PrincipalComponents.h"
#include "stats/frequencies/StatisticF.h"
#include "stats/frequencies/StatisticFF.h"
#include "stats/numeric/MeansByCategory.h"
#include "stats/frequencies/StatisticFFi.h"
#include "stats/frequencies/StatisticFi.h"
#include "stats/frequencies/StatisticFm.h"
#include "stats/frequencies/StatisticFn.h"
#include "stats/frequencies/StatisticFc.h"
#include "stats/frequencies/StatisticFd.h"
#include "stats/frequencies/StatisticFt.h"
#include "stats/StatisticKinds.h"
#include "stats/numeric/StatisticN.h"
#include "stats/numeric/StatisticNN.h"
#include "stats/StatisticsSettings.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "stats/hooks/ScriptHooks.h"
#include "survey/Survey.h"

// Only constructs; computing is left to the caller. A kind that is not a one-variable one gives
// null, which FindOrAdd passes on.
std::unique_ptr<Statistic> MakeStatisticX(Statistics* owner, int kind, const Samples& samples,
                                          const Question& question, const StatisticRules& rules)
{
    switch (kind)
    {
    case KindF: return std::make_unique<StatisticF>(owner, kind, samples, &question, rules);
    case KindFm: return std::make_unique<StatisticFm>(owner, kind, samples, &question, rules);
    case KindFn: return std::make_unique<StatisticFn>(owner, kind, samples, &question, rules);
    case KindN: return std::make_unique<StatisticN>(owner, kind, samples, &question, rules);
    case KindNt: return std::make_unique<StatisticNt>(owner, kind, samples, &question, rules);
    case KindFt: return std::make_unique<StatisticFt>(owner, kind, samples, &question, rules);
    case KindFc: return std::make_unique<StatisticFc>(owner, kind, samples, &question, rules);
    case KindFd: return std::make_unique<StatisticFd>(owner, kind, samples, &question, rules);
    default: return nullptr;
    }
}

Statistics::Statistics()
{
    Reset(1);
}

Statistics::~Statistics()
{
    // Reset also reads the program settings again, so these must still exist when a list is
    // destroyed.
    Reset(1);
}

// Takes ownership of the candidate. If an equal statistic exists, the candidate is destroyed
// uncomputed, so a repeated request costs a search and no counting.
Statistic* Statistics::FindOrAdd(std::unique_ptr<Statistic> statistic)
{
    if (!statistic)
        return nullptr;
    for (Statistic* existing : *this)
    {
        if (existing->Equals(*statistic))
            return existing;
    }
    // The number is used up even if Add fails, and Reset does not set the counter back.
    // GetCategorySamples relies on this, as its sample keys contain the serial.
    statistic->SetSerial(nextSerial++);
    if (!Add(statistic.get()))
        return nullptr;
    // Ownership passes to the list only after Add has succeeded; until then a failure still frees
    // the candidate.
    Statistic* added = statistic.release();
    // Computing starts after the search loop has ended, because a statistic may ask its owner for
    // others, as StatisticXX::FrequenciesOf does, and so lengthen this list.
    added->Compute();
    added->Finish();
    return added;
}

Statistic* Statistics::GetStatisticX(const Samples& samples, const Question& question, const StatisticRules& rules)
{
    return FindOrAdd(MakeStatisticX(this, GetStatisticKind(question, rules), samples, question, rules));
}

StatisticF* Statistics::GetStatisticF(const Samples& samples, const Question& question, const StatisticRules& rules)
{
    StatisticRules copy = rules;
    // Scales are counted by category unless the rules put them in classes. The change is made on a
    // copy, so the caller's rules stay as they were.
    if (!copy.scaleClasses)
        copy.scalesAsNumbers = 0;
    // Still numeric here are a numeric question without classes and a text question in mode 2;
    // neither has frequencies to return.
    if (copy.IsNumeric(question))
        return nullptr;
    return dynamic_cast<StatisticF*>(GetStatisticX(samples, question, copy));
}

StatisticN* Statistics::GetStatisticN(const Samples& samples, const Question& question, const StatisticRules& rules)
{
    StatisticRules copy = rules;
    // These switches make any scale or numeric question pass the test below. The text mode is left
    // alone, so a text question qualifies only if it is already in mode 2.
    copy.scalesAsNumbers = 1;
    copy.scaleClasses = 0;
    copy.numbersInClasses = 0;
    if (!copy.IsNumeric(question))
        return nullptr;
    return dynamic_cast<StatisticN*>(GetStatisticX(samples, question, copy));
}

StatisticFi* Statistics::GetStatisticFi(const Samples& samples, const Questions& questions, const Array<int>& codes,
                                        const Strings& labels, const ArrayList<StatisticRules>& rules)
{
    return dynamic_cast<StatisticFi*>(
        FindOrAdd(std::make_unique<StatisticFi>(this, samples, questions, codes, labels, rules)));
}

StatisticXX* Statistics::GetStatisticXX(const Samples& samples, const Question& first, const Question& second,
                                        const StatisticRules& firstRules, const StatisticRules& secondRules)
{
    bool firstNumeric = firstRules.IsNumeric(first);
    bool secondNumeric = secondRules.IsNumeric(second);
    std::unique_ptr<Statistic> candidate;
    // In a mixed pair the numeric question is always passed second, its rules moving with it. Age
    // by sex and sex by age, with age numeric, therefore build equal candidates and share one
    // statistic, so a caller has to read the order of the questions from the result. Pairs of the
    // same nature keep the order given.
    if (firstNumeric && secondNumeric)
        candidate = std::make_unique<StatisticNN>(this, samples, &first, &second, firstRules, secondRules);
    else if (firstNumeric)
        candidate = std::make_unique<StatisticFN>(this, samples, &second, &first, secondRules, firstRules);
    else if (secondNumeric)
        candidate = std::make_unique<StatisticFN>(this, samples, &first, &second, firstRules, secondRules);
    else
        candidate = std::make_unique<StatisticFF>(this, samples, &first, &second, firstRules, secondRules);
    return dynamic_cast<StatisticXX*>(FindOrAdd(std::move(candidate)));
}

StatisticXXX* Statistics::GetStatisticXXX(const Samples& samples, const Questions& questions,
                                          const ArrayList<StatisticRules>& rules, const FactorAnalysisOptions& o)
{
    if (questions.IsEmpty())
        return nullptr;
    // A null question is refused before the analysis is selected, so the selection and the
    // constructors get a complete list.
    for (const Question* q : questions)
    {
        if (!q)
            return nullptr;
    }
    std::unique_ptr<Statistic> candidate;
    switch (SelectFactorAnalysis(questions, rules, o.multiple))
    {
    case KindAFC:
        candidate = std::make_unique<StatisticAFC>(this, samples, questions, rules, o.columnQuestions);
        break;
    case KindAFCm:
        candidate = std::make_unique<StatisticAFCm>(this, samples, questions, rules, o.labelQuestion, o.codeQuestion,
                                                    o.supplementaryQuestion);
        break;
    case KindACP:
        candidate = std::make_unique<StatisticACP>(this, KindACP, samples, questions, rules, o.valueType);
        break;
    case KindACP2:
        candidate = std::make_unique<StatisticACP2>(this, KindACP2, samples, questions, rules, o.valueType);
        break;
    case KindACPm:
        candidate = std::make_unique<StatisticACPm>(this, KindACPm, samples, questions, rules, o.labelQuestion,
                                                    o.codeQuestion, o.supplementaryQuestion);
        break;
    // KindACP2m has no case of its own and is handled here.
    default:
        candidate = std::make_unique<StatisticACP2m>(this, samples, questions, rules, o.labelQuestion, o.codeQuestion);
        break;
    }
    return dynamic_cast<StatisticXXX*>(FindOrAdd(std::move(candidate)));
}

StatisticFFN* Statistics::GetStatisticFFN(const Samples& samples, const Question& first, const Question& second,
                                          const Question& numeric, const StatisticRules& firstRules,
                                          const StatisticRules& secondRules, const StatisticRules& numericRules)
{
    return dynamic_cast<StatisticFFN*>(FindOrAdd(std::make_unique<StatisticFFN>(
        this, samples, &first, &second, &numeric, firstRules, secondRules, numericRules)));
}

StatisticFFi* Statistics::GetStatisticFFi(const Samples& samples, const StatisticFFi::Items& rows,
                                          const StatisticFFi::Items& columns)
{
    // A table needs at least one question on each side.
    if (rows.questions.IsEmpty() || columns.questions.IsEmpty())
        return nullptr;
    return dynamic_cast<StatisticFFi*>(FindOrAdd(std::make_unique<StatisticFFi>(this, samples, rows, columns)));
}

// The expression and the mode together identify a sample, so the same expression in another mode
// gives another sample. The result belongs to categorySamples and lasts until that is emptied.
Sample* Statistics::GetSample(const Survey& survey, const String& expression, int mode)
{
    if (Sample* found = categorySamples.Find(expression, mode))
        return found;
    // The script hooks get the first chance to make the sample; a plain one is built if they
    // return nothing.
    std::unique_ptr<Sample> made = Service<ScriptHooks>::Get().MakeSample(survey, *this, expression, mode);
    if (!made)
        made = std::make_unique<Sample>(&survey, expression, mode);
    if (!categorySamples.Add(made.get()))
        return nullptr;
    return made.release();
}

// Makes one sample per category of the question, accepting the records that fall in it. The
// samples are appended to out, while labels is replaced.
bool Statistics::GetCategorySamples(Samples& out, const Survey& survey, const Question& question,
                                    StatisticRules& rules, Strings& labels, const Samples& in)
{
    // The caller's rules are changed on purpose of counting by category: with these values
    // IsNumeric is false for every type, so the kind chosen is a frequency one. The caller gets
    // back the rules that the samples were made with.
    rules.scalesAsNumbers = 0;
    rules.numbersInClasses = 1;
    if (rules.textMode == 2)
        rules.textMode = 0;
    auto* statistic = dynamic_cast<StatisticF*>(GetStatisticX(in, question, rules));
    if (!statistic)
        return false;
    // Keyed by the statistic's serial, which the list never gives twice.
    String prefix = "#";
    prefix += FormatRoundedNumber(statistic->GetSerial(), false);
    prefix += ":";
    bool created = false;
    Samples made;
    for (int i = 0; i < statistic->GetCategoryCount(); i++)
    {
        // The key joins serial and category position, such as #12:3 for category 3 of the
        // statistic with serial 12.
        String expression = prefix;
        expression += FormatRoundedNumber(i, false);
        // Mode -1 has to match the one given to the new sample below, or a later call would not
        // find it.
        Sample* sample = categorySamples.Find(expression, -1);
        if (!sample)
        {
            auto fresh = std::make_unique<Sample>(&survey, expression, -1);
            if (!categorySamples.Add(fresh.get()))
                return false;
            sample = fresh.release();
            created = true;
        }
        made.Add(sample);
    }
    // One pass over the records fills the samples; it is skipped when all of them were found, as
    // on a repeated call. A record with several categories is accepted by several samples.
    if (created)
    {
        Array<int> categories;
        for (int r = 0; r < survey.GetRecordCount(); r++)
        {
            categories.SetCount(0);
            statistic->GetCategoriesOfRecord(r, categories);
            for (int c : categories)
            {
                // The category number serves as an index into made, so numbers outside it are
                // dropped: with three categories, -1 and 3 are ignored.
                if (c >= 0 && c < made.GetCount())
                    made[c]->SetAccepted(r, true);
            }
        }
    }
    // Filled last, so a failure above leaves out and labels as they were.
    for (Sample* s : made)
        out.Add(s);
    labels = statistic->GetLabels();
    return true;
}

void Statistics::ForgetDictionary(const String& file)
{
    dictionaries.Remove(File(file));
    // Goes backwards because a removal shifts the later entries down: after removing entry 3 of 5,
    // the old entry 4 sits at 3 and has already been checked.
    for (int i = GetCount() - 1; i >= 0; i--)
    {
        Statistic* s = (*this)[i];
        if (s->UsesFile(file))
        {
            // The entry leaves the list before it is deleted, so the list does not hold a pointer
            // to a destroyed statistic.
            RemoveAt(i);
            delete s;
        }
    }
}

// Returns one weight per record, computed once for each pair of weighting question and record
// count. The other rules do not matter, as GetWeight depends on the weighting question alone. On
// null, StatisticXX falls back to asking for each weight.
const double* Statistics::GetWeightsOfRecords(const StatisticRules& rules, int count)
{
    for (const auto& cached : recordWeights)
    {
        if (cached->question == rules.weightQuestion && cached->weights.GetCount() == count)
            return cached->weights.GetData();
    }
    auto made = std::make_unique<RecordWeights>();
    made->question = rules.weightQuestion;
    if (!made->weights.SetCount(count))
        return nullptr;
    double* data = made->weights.GetData();
    for (int r = 0; r < count; r++)
        data[r] = rules.GetWeight(r);
    // Each entry is a separate object, so pointers handed out earlier stay valid when the vector
    // grows; they end with Reset.
    recordWeights.push_back(std::move(made));
    return recordWeights.back()->weights.GetData();
}

void Statistics::DeleteCategorySamples()
{
    categorySamples.RemoveAll();
}

// Empties the samples, statistics and weights together, then copies the settings. A later change
// of the program settings therefore reaches this list only through another Reset.
void Statistics::Reset(int compatibleFlag)
{
    DeleteCategorySamples();
    RemoveAll();
    recordWeights.clear();
    compatible = compatibleFlag;
    const StatisticsSettings& settings = GetStatisticsSettings();
    for (int i = 0; i < 12; i++)
        thresholds[i] = settings.thresholds[static_cast<size_t>(i)];
    strict = settings.strict;
    strictMinimumTotal = settings.strictMinimumTotal;
    strictMaximumPercentage = settings.strictMaximumPercentage;
    for (int i = 0; i < 4; i++)
        principalElements[i] = settings.principalElements[static_cast<size_t>(i)];
    // These two are fixed here and not taken from the settings; StatisticXX::GetTestSettings uses
    // the same pair for a statistic without a list.
    significantCells[0] = 60.0;
    significantCells[1] = 95.0;
}

namespace
{
// Gives the threshold to offer beside the three fixed levels. With levels 0.01, 0.05 and 0.15 and
// a fallback of 0.1, a current value of 0.02 is returned as it is, while 0.05 is already a level
// and gives 0.1. The comparison is exact, so it matches a threshold copied from a level, not one
// recalculated with rounding.
double OtherThreshold(double current, const double* levels, double fallback)
{
    for (int i = 0; i < 3; i++)
    {
        if (current == levels[i])
            return fallback;
    }
    return current;
}
} // namespace

double Statistics::GetOtherFF() const
{
    return OtherThreshold(thresholds[0], GetFFLevels(), 0.1);
}

double Statistics::GetOtherFN() const
{
    return OtherThreshold(thresholds[1], GetFNLevels(), 0.1);
}

double Statistics::GetOtherNN() const
{
    // The fallback is high here because correlations are significant at or above their threshold,
    // unlike the probabilities of the two other tests.
    return OtherThreshold(thresholds[2], GetNNLevels(), 0.9);
}
