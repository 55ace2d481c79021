/*
 * Writes the report sections that judge the collected answers, appending them to a text owned by
 * the caller. EvaluateDataSet first runs ScanDataSet, which reads the selected records in one pass
 * and gathers what needs single observations; the three Evaluate functions then combine that scan
 * with the per-question accumulators from QuestionCounts. Those accumulators must be filled
 * beforehand, since a question without one reads as zeros. Thresholds and messages come from the
 * criteria in ExpertiseSetup(), and the quota part depends on optional callbacks held by
 * ExpertiseServices().
 */
#include "analysis/design/expertise/DataSetEvaluation.h"

#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/SelectedRecordBlocks.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

// One shared instance for the program, created on first use. Its callbacks may be unset, so the
// code below tests each one before calling it.
ExpertiseNeighbours& ExpertiseServices()
{
    static ExpertiseNeighbours services;
    return services;
}

namespace
{

// Length from which a list takes no more numbers. It is checked before appending, so a list may
// end a little longer: at 198 characters "1234, " is still added, giving 204.
constexpr std::size_t ListLimit = 200;

const ExpertiseCriterion& DataCriterion(int slot) { return ExpertiseSetup().options.Criterion(slot); }

std::string CatalogueText(const char* key) { return ContentText(key); }

std::string FilledText(const char* key, const std::vector<std::string>& arguments)
{
    return FillPlaceholders(ContentText(key), arguments);
}

// Returns a copy, all zeros when the question has no accumulator, so callers need no null check.
// The code below reads slot 5 as the number of missing answers and slot 6 as the number of answers
// given.
std::array<double, 10> QuestionStats(int q)
{
    const QuestionAccumulator* record = QuestionCounts(q);
    return record != nullptr ? record->stats : std::array<double, 10>{};
}

double QuestionMissing(int q) { return QuestionStats(q)[5]; }

// Text questions (type 6) stay out of the fill rates; they are judged by the length of their
// answers instead.
bool IsCountedForCompletion(const SurveyDocument& doc, int q) { return doc.Question(q).Type != 6; }

std::string PercentText(double value, int decimals) { return ExpertiseNumber(value, decimals) + "%"; }

} // namespace

// Strictly under half: 4 of 9 is poor, 5 of 10 is not. With no applicable question the result is
// false, which also avoids dividing by zero.
bool IsPoorlyCompleted(int answered, int applicable)
{
    return applicable > 0 && answered * 100.0 / applicable < 50;
}

// The limits themselves are not outlying: with mean 40 and deviation 5, the values 25 and 55 pass
// and 56 is reported.
bool IsOutlyingValue(double value, double mean, double deviation)
{
    return value < mean - 3 * deviation || value > mean + 3 * deviation;
}

// Gap between the most and the least chosen category, in points of percentage: counts 60, 30 and
// 10 give 60 - 10 = 50. A category nobody chose counts as 0 and widens the gap, while a single
// category gives 0. The early return protects both the division and the dereferenced iterators.
double ConcentrationOf(const std::vector<double>& categoryCounts)
{
    double total = 0;
    for (double n : categoryCounts)
        total += n;
    if (total == 0 || categoryCounts.empty())
        return 0;
    const auto [low, high] = std::minmax_element(categoryCounts.begin(), categoryCounts.end());
    return (*high / total - *low / total) * 100;
}

// Share of the possible categories that were used at least once: codes 1, 1, 3 and 9 with largest
// 5 give two distinct ones, so 40. Codes outside 1 to largest are ignored, which also keeps the
// index within seen.
double DiversityOf(const std::vector<int>& categories, int largest)
{
    if (largest <= 0)
        return 0;
    std::vector<char> seen(static_cast<std::size_t>(largest) + 1, 0);
    int distinct = 0;
    for (int c : categories)
        if (c >= 1 && c <= largest && seen[static_cast<std::size_t>(c)] == 0)
        {
            seen[static_cast<std::size_t>(c)] = 1;
            distinct++;
        }
    return distinct * 100.0 / largest;
}

// Observations are counted from 0 in the code and from 1 in the report. Once the list is full,
// withDots adds a single "..." and the check of the last three characters keeps later calls from
// repeating it; without it the list just stops growing.
void AppendObservationNumber(std::string& list, int observation, bool withDots)
{
    if (list.size() < ListLimit)
        list += std::to_string(observation + 1) + ", ";
    else if (withDots && (list.size() < 3 || list.compare(list.size() - 3, 3, "...") != 0))
        list += "...";
}

// Half-width, in points, of the 95% confidence interval for a proportion of 50%, where the
// interval is widest: 400 observations give 1.96 * 0.025 * 100 = 4.9.
double MarginOfError(int observations)
{
    return observations > 0 ? 1.96 * std::sqrt(0.25 / observations) * 100 : 0;
}

// Collects the question lists, means and deviations first, because the test for outlying values
// needs them before the first record is read. The record loop then updates the counters and lists
// of the scan.
DataSetScan ScanDataSet(SurveyDocument& doc)
{
    DataSetScan scan;
    const int n = doc.QuestionCount();
    // One flag per question index; EvaluateResponseQuality walks it by the document's question
    // count, so the questionnaire must not change in between.
    scan.outlyingQuestions.assign(static_cast<std::size_t>(n), 0);
    std::vector<int> counted, numeric, scales, texts;
    std::vector<double> means, deviations;
    int largest = 0;
    for (int q = 0; q < n; q++)
    {
        const QuestionRecord& r = doc.Question(q);
        if (IsCountedForCompletion(doc, q))
            counted.push_back(q);
        if (r.Type == 4)
        {
            // The three vectors grow together: position k is the same question in numeric, means
            // and deviations.
            numeric.push_back(q);
            means.push_back(AccumulatorMean(QuestionStats(q), false));
            deviations.push_back(AccumulatorStdDev(QuestionStats(q), false));
        }
        if (IsScaleQuestion(doc, q) != 0)
        {
            scales.push_back(q);
            // The longest scale is the base for every scale answer, so someone who uses all 5
            // points where another scale has 7 reaches 71 at most on those answers.
            largest = std::max(largest, r.NbModalites);
        }
        if (r.Type == 6)
            texts.push_back(q);
    }
    // The cache is requested only when there are text questions; if it can't be had, the total
    // answer length stays 0 and the rest of the scan goes on.
    const bool withTexts = !texts.empty() && EnsureOpenAnswersCache(doc);
    const double lowDiversity = DataCriterion(CK_RRE).coeffs[0];
    std::vector<int> chosen;
    // The buffer is cleared and reused for each record, so the loop doesn't allocate it again.
    chosen.reserve(scales.size());
    (void)ForEachSelectedRecord(doc, nullptr, [&](const unsigned char* record, int observation) {
        int answered = 0;
        for (int q : counted)
            answered += IsQuestionAnswered(doc, q, observation, record) != 0 ? 1 : 0;
        if (IsPoorlyCompleted(answered, static_cast<int>(counted.size())))
        {
            scan.poorlyCompleted++;
            AppendObservationNumber(scan.poorlyCompletedList, observation, false);
        }
        // Set once per observation, so one with several outlying values is counted and listed a
        // single time, while each question concerned gets its own flag.
        bool outlying = false;
        for (std::size_t k = 0; k < numeric.size(); k++)
        {
            const double v = GetAnswerValue(doc, numeric[k], record);
            // The value 32767 is kept out of the comparison; otherwise it would be tested against
            // the limits like an ordinary number.
            if (v != 32767.0 && IsOutlyingValue(v, means[k], deviations[k]))
            {
                outlying = true;
                scan.outlyingQuestions[static_cast<std::size_t>(numeric[k])] = 1;
            }
        }
        if (outlying)
        {
            scan.outlyingObservations++;
            AppendObservationNumber(scan.outlyingList, observation, true);
        }
        if (!scales.empty())
        {
            chosen.clear();
            for (int q : scales)
                if (doc.Question(q).fieldWidth > 0)
                    chosen.push_back(record[doc.Question(q).fieldOffset]);
            const double diversity = DiversityOf(chosen, largest);
            // A record without a usable scale answer adds 0 here and so lowers the mean, but the
            // test for a diversity above 0 keeps it off the list of low ones.
            scan.diversitySum += diversity;
            if (diversity > 0 && diversity < lowDiversity)
            {
                scan.lowDiversity++;
                AppendObservationNumber(scan.lowDiversityList, observation, true);
            }
        }
        // Both arrays are indexed by observation and may be shorter than the record count, so both
        // sizes are checked before either is read.
        if (withTexts && observation < static_cast<int>(doc.openAnswers.starts.size()) &&
            static_cast<std::size_t>(observation) < doc.textLengths.size())
        {
            const std::int64_t start = doc.openAnswers.starts[static_cast<std::size_t>(observation)];
            // Must come before the loop below, which reads the lengths that belong to this
            // observation's text; negative lengths are counted as 0.
            SplitOpenTexts(doc, doc.openAnswers.text.data() + start, doc.textLengths[static_cast<std::size_t>(observation)]);
            for (int q : texts)
                scan.openAnswerLength += std::max(0, doc.Runtime(q).openTextLength);
        }
    });
    return scan;
}

// Appends the return rate, the fill rate and the listings of poor or outlying answers. It reads
// the per-question missing counts itself and takes the observation lists from the scan.
void EvaluateResponseQuality(SurveyDocument& doc, const DataSetScan& scan, std::string& text)
{
    const ExpertiseSettings& setup = ExpertiseSetup();
    const StudyContext& context = setup.context;
    const int N = doc.observationCount;
    const std::string& separator = ExpertiseSeparator();
    text += separator + CatalogueText("ch1") + separator;
    // Return rate.
    const int distributed = context.Value(5);
    // With no number of distributed questionnaires there is nothing to divide by, so a fixed text
    // replaces the rate.
    if (distributed == 0)
        text += CatalogueText("ch3");
    else
    {
        // Multiplied as long long so that a large N can't overflow, then cut to a whole
        // percentage: 2 returned of 3 distributed gives 66.
        const int rate = static_cast<int>(static_cast<long long>(N) * 100 / distributed);
        const Judgement j = JudgeAgainstMinimum(DataCriterion(CK_TXRETOUR), context, rate);
        text += FilledText("ch2", {PercentText(rate, 0), j.range, j.verdict});
    }
    text += separator + CatalogueText("ch4") + separator + CatalogueText("ch5") + "\r\n\r\n";
    // Fill rate over the questions that are not open text questions.
    std::vector<int> counted;
    double missing = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsCountedForCompletion(doc, q))
        {
            counted.push_back(q);
            missing += QuestionMissing(q);
        }
    // Number of answers that could have been given. With 200 observations, 10 questions and 150
    // missing answers the rate is (2000 - 150) * 100 / 2000 = 92.5.
    const double places = static_cast<double>(N) * static_cast<double>(counted.size());
    if (places > 0)
    {
        const double rate = (places - missing) * 100 / places;
        const Judgement j = JudgeAgainstMinimum(DataCriterion(CK_TXREMPLI), context, rate);
        text += FilledText("ch6", {PercentText(rate, 1), j.range, j.verdict});
    }
    else
        text += FilledText("ch6", {"-", "", ""});
    text += "\r\n";
    // Poorly answered questions, most missing first.
    std::stable_sort(counted.begin(), counted.end(), [](int a, int b) {
        // Missing counts are compared as whole numbers, and the stable sort keeps questions with
        // equal counts in questionnaire order.
        return static_cast<long long>(QuestionMissing(a)) > static_cast<long long>(QuestionMissing(b));
    });
    std::vector<std::pair<int, double>> poor;
    for (int q : counted)
    {
        if (static_cast<int>(poor.size()) >= setup.options.nbmaxcheck)
            break;
        const double rate = N > 0 ? (N - QuestionMissing(q)) * 100 / N : 0;
        // The sort puts the lowest rates first, so the first question above 50% ends the search. A
        // question at exactly 50% is still listed.
        if (rate > 50)
            break;
        poor.emplace_back(q, rate);
    }
    if (poor.empty())
        return;
    text += CatalogueText("ch7") + FilledText("R4-1", {std::to_string(poor.size())}) + "\r\n";
    for (const auto& [q, rate] : poor)
        text += FillPlaceholders("# (#)\r\n", {GetQuestionName(doc, q), PercentText(rate, 1)});
    text += CatalogueText("R4-2") + "\r\n";
    // Poorly completed observations.
    if (scan.poorlyCompleted > 0)
    {
        text += "\r\n" + CatalogueText("ch8");
        text += FillPlaceholders(ContentText("R4-3") + "\r\n#\r\n",
                                 {std::to_string(scan.poorlyCompleted),
                                  ExpertiseNumber(scan.poorlyCompleted * 100.0 / N, 1), scan.poorlyCompletedList});
        text += CatalogueText("R4-4") + "\r\n";
    }
    // Outlying numeric values.
    if (scan.outlyingObservations > 0)
    {
        text += separator + FrenchText("Valeurs extrêmes") + separator + CatalogueText("ch10") + "\r\n\r\n";
        text += FilledText("R4-5", {std::to_string(scan.outlyingObservations)}) + "\r\n" + scan.outlyingList + "\r\n";
        text += CatalogueText("R4-6") + "\r\n" + CatalogueText("R4-7") + "\r\n";
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (scan.outlyingQuestions[static_cast<std::size_t>(q)] != 0)
                text += std::string(doc.Question(q).Variable.Get()) + ", ";
        text += "\r\n";
    }
}

// Appends one part per kind of question, each only when the document has questions of that kind. A
// criterion's nom serves as a template whose # marks are filled in order, so the order of the
// arguments matters.
void EvaluateAnswerDistributions(SurveyDocument& doc, const DataSetScan& scan, std::string& text)
{
    const ExpertiseOptions& options = ExpertiseSetup().options;
    const bool verbose = options.checkverbeux != 0;
    const int N = doc.observationCount;
    const auto& types = doc.questionTypeCounts;
    const std::string& separator = ExpertiseSeparator();
    text += separator + CatalogueText("ch11") + separator + "\r\n";
    // Concentration of the single-choice answers.
    if (types[1] > 0)
    {
        double sum = 0;
        int k1 = 0;
        std::string listing;
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (doc.Question(q).Type != 1)
                continue;
            // Counted before the check for answers, so an unanswered question adds nothing to the
            // sum but still weighs on the mean as 0.
            k1++;
            const QuestionAccumulator* record = QuestionCounts(q);
            std::vector<double> counts;
            // Categories are numbered from 1. Without an accumulator the loop doesn't run, the
            // total stays 0 and the question is skipped below.
            for (int k = 1; record != nullptr && k <= doc.Question(q).NbModalites; k++)
                counts.push_back(AccumulatorCount(*record, k));
            double total = 0;
            for (double c : counts)
                total += c;
            if (total == 0)
                continue;
            const double concentration = ConcentrationOf(counts);
            sum += concentration;
            listing += FillPlaceholders("# : # ; ", {doc.Question(q).Variable.Get(), ExpertiseNumber(concentration, 0)});
        }
        // The listing is built in either case but shown only in verbose mode.
        if (verbose)
            text += "\r\n" + listing;
        text += CatalogueText("ch12") + (verbose ? "\r\n" : "");
        const ExpertiseCriterion& c = DataCriterion(CK_FREQFERMEE);
        const double mean = sum / k1;
        text += FillPlaceholders(c.nom, {std::to_string(k1), ExpertiseNumber(mean, 0)}) + "\r\n" +
                JudgeHigherIsWorse(c, mean) + "\r\n";
        text += "\r\n" +
                FrenchText("=> Le coefficient de concentration est le calcul de la différence moyenne pour chaque "
                           "question fermée entre la modalité la plus citée et la modalité la moins citée. Il est "
                           "donc compris entre 0 et 100.") +
                "\r\n";
    }
    // Variation of the numeric answers.
    if (types[4] > 0)
    {
        const ExpertiseCriterion& c = DataCriterion(CK_COEFFVAR);
        text += CatalogueText("ch25") + (verbose ? "\r\n" : "");
        int counted = 0;
        double sum = 0;
        std::vector<int> marked;
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (doc.Question(q).Type != 4)
                continue;
            const double mean = AccumulatorMean(QuestionStats(q), false);
            const double deviation = AccumulatorStdDev(QuestionStats(q), false);
            // Skips means of zero, which can't be divided by, and negative ones. Such questions
            // are left out of counted too, so they don't affect the average.
            if (mean < 0.000001)
                continue;
            // Deviation as a percentage of the mean: deviation 5 with mean 20 gives 25.
            const double cv = deviation / mean * 100;
            counted++;
            sum += cv;
            if (cv > c.coeffs[0])
                marked.push_back(q);
            if (verbose)
                text += FillPlaceholders("# : # ; ", {doc.Question(q).Variable.Get(), ExpertiseNumber(cv, 0)});
        }
        if (verbose)
            text += "\r\n";
        // When no question had a usable mean there is no average to judge, and the division by
        // zero is avoided.
        if (counted > 0)
        {
            const double mean = sum / counted;
            text += "\r\n" + FillPlaceholders(c.nom, {std::to_string(counted), std::to_string(static_cast<long long>(mean)) + "%"}) +
                    "\r\n" + JudgeHigherIsWorse(c, mean) + "\r\n";
        }
        text += "\r\n" + FrenchText("=> Le coefficient de variation est le rapport entre l'écart-type et la moyenne") +
                "\r\n";
        if (!marked.empty())
        {
            text += FilledText("R5-2", {std::to_string(static_cast<long long>(c.coeffs[0]))}) + "\r\n";
            for (std::size_t i = 0; i < marked.size(); i++)
                text += (i > 0 ? ", " : "") + std::string(doc.Question(marked[i]).Variable.Get());
            text += "\r\n";
        }
    }
    text += separator + CatalogueText("ch15") + separator + "\r\n";
    // Diversity of the scale answers.
    int scales = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        scales += IsScaleQuestion(doc, q) != 0 ? 1 : 0;
    if (types[5] > 0 && scales > 0)
    {
        const ExpertiseCriterion& c = DataCriterion(CK_RRE);
        // Average per observation of the diversities summed by the scan.
        const double mean = N > 0 ? scan.diversitySum / N : 0;
        // The mean is compared with coeffs[1], whereas the scan picked its low observations with
        // coeffs[0] of the same criterion; changing one threshold leaves the other part as it is.
        text += CatalogueText("ch16") + "\r\n" + FillPlaceholders(c.nom, {std::to_string(scales), ExpertiseNumber(mean, 0)}) +
                "\r\n" + (mean >= c.coeffs[1] ? c.messI : c.messTF) + "\r\n";
        if (scan.lowDiversity > 0)
            text += FilledText("R5-3", {std::to_string(scan.lowDiversity)}) + "\r\n" + scan.lowDiversityList + "\r\n";
        text += CatalogueText("ch17");
    }
    // Fill rate of the multiple questions.
    if (types[2] + types[3] > 0)
    {
        const ExpertiseCriterion& c = DataCriterion(CK_TXFM);
        double answers = 0;
        double places = 0;
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            const QuestionRecord& r = doc.Question(q);
            if (r.Type != 2 && r.Type != 3)
                continue;
            answers += QuestionStats(q)[6];
            // Only those who answered count, each with the maximum number of answers allowed: 100
            // observations, 20 missing and a maximum of 3 make 240 places, so 120 answers fill
            // 50%.
            places += (N - QuestionStats(q)[5]) * r.MaxReponses;
        }
        const std::string count = std::to_string(types[2] + types[3]);
        text += CatalogueText("ch18") + "\r\n";
        // There are no places when nobody answered or no answers are allowed; a dash then stands
        // for the rate and no judgement is given.
        if (places > 0)
        {
            const double rate = answers * 100 / places;
            text += FillPlaceholders(c.nom, {count, ExpertiseNumber(rate, 0)}) + "\r\n" + JudgeLowerIsWorse(c, rate) + "\r\n";
        }
        else
            text += FillPlaceholders(c.nom, {count, "-"}) + "\r\n\r\n";
        text += CatalogueText("ch19");
    }
    // Length of the open answers.
    if (types[6] > 0)
    {
        const ExpertiseCriterion& c = DataCriterion(CK_NBCAROT);
        // Held as long long so that the product with N below is computed in 64 bits.
        const long long t = types[6];
        text += CatalogueText("ch20") + "\r\n";
        if (N > 0)
        {
            // Mean length per text question and observation, empty answers included, cut to a
            // whole number: a total of 9000 over 2 questions and 100 observations gives 45.
            const long long mean = scan.openAnswerLength / (t * N);
            text += FillPlaceholders(c.nom, {std::to_string(t), ExpertiseNumber(static_cast<double>(mean), 0)}) +
                    "\r\n" + JudgeLowerIsWorse(c, static_cast<double>(mean)) + "\r\n";
        }
        else
            text += FillPlaceholders(c.nom, {std::to_string(t), "-"}) + "\r\n\r\n";
    }
}

// Appends the margin of error and the comparison with the quotas, each only when the study context
// asks for it. The quota part also needs its callbacks and stops at the first one it can't do
// without.
void EvaluateRepresentativeness(SurveyDocument& doc, std::string& text)
{
    const StudyContext& context = ExpertiseSetup().context;
    const std::string& separator = ExpertiseSeparator();
    text += separator + FrenchText("Respect des quotas") + separator;
    if (context.Value(6) == 1 && doc.observationCount > 0)
    {
        const int decimals = CurrentSettings().percentDecimals;
        const double m = MarginOfError(doc.observationCount);
        text += FilledText("R6-1", {ExpertiseNumber(m, decimals)}) + "\r\n";
        // Shows the margin around a result of 50%: with 400 observations, 45.1 to 54.9.
        text += FilledText("R6-2", {ExpertiseNumber(50 - m, decimals), ExpertiseNumber(50 + m, decimals)}) + "\r\n";
        text += CatalogueText("R6-3") + "\r\n";
    }
    const ExpertiseNeighbours& tools = ExpertiseServices();
    if (context.Value(7) != 1 || !tools.hasQuotaDefinition || !tools.hasQuotaDefinition())
        return;
    text += "\r\n" + CatalogueText("R6-4") + "\r\n";
    std::string quotas = tools.describeQuotas ? tools.describeQuotas() : std::string();
    // The cut comes before the marks are replaced, so the text finally added may be longer than
    // 10000 characters.
    if (quotas.size() > 10000)
        quotas.resize(10000);
    // Each mark of one byte becomes a line break of two, and the search goes on behind it.
    for (std::size_t i = quotas.find('\xA7'); i != std::string::npos; i = quotas.find('\xA7', i + 2))
        quotas.replace(i, 1, "\r\n");
    text += quotas + "\r\n";
    // The description of the quotas is already in the text at this point and stays there when no
    // comparison is available.
    if (!tools.compareWithQuotas)
        return;
    const QuotaComparison comparison = tools.compareWithQuotas();
    text += FilledText("ch22", {std::to_string(comparison.meanDeviation)}) + CatalogueText("ch23");
    if (!comparison.deviations.empty())
        text += CatalogueText("R6-5") + "\r\n" + comparison.deviations;
    // The extra text needs a deviation above 25; exactly 25 doesn't add it.
    if (comparison.largestDeviation > 25)
        text += CatalogueText("ch24");
}

// The scan must come first, since the first two evaluations read it. The calls fix the order of
// the sections, as each one appends to the same text.
void EvaluateDataSet(SurveyDocument& doc, std::string& text)
{
    const DataSetScan scan = ScanDataSet(doc);
    EvaluateResponseQuality(doc, scan, text);
    EvaluateAnswerDistributions(doc, scan, text);
    EvaluateRepresentativeness(doc, text);
}

} // namespace quorin
