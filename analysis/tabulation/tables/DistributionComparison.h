#pragma once

#include <array>
#include <string>
#include <vector>

// Comparisons the notes of a cross table can take: the distributions of two
// selected rows (columns), or of one against the whole sample, and Cronbach's
// alpha of a set of scale questions.
namespace quorin
{

struct ResultTable;
struct SurveyDocument;

struct DistributionComparison
{
    // False when nothing is selected, or when a category is empty in both
    // compared elements (the comparison is impossible).
    bool compared = false;
    // The sentence for the notes, ending with two line breaks.
    std::string sentence;
    double chiSquare = 0.0;
    double confidence = 0.0;
    int degrees = 0;
};

// The comparison of the table's selection (rows or columns).
DistributionComparison CompareDistributions(const ResultTable& table);
// Compares the current table's selection, shows the sentence in the
// comparison dialog and appends it to the notes when the user keeps it. 1
// when it was appended; message 1064 when the comparison is impossible.
int CompareSelectedDistributions();

// Alpha of the questions over the selected observations without a missing
// value among them; withNonResponses counts the non-responses in the item
// variances. 0 when the totals do not vary or fewer than two questions.
double CronbachAlpha(const std::vector<int>& questions, bool withNonResponses);

// What alpha reads: each item's statistics as the counting pass keeps them
// (QuestionAccumulator::stats) and the sums of the totals over the
// observations that answer every item.
struct CronbachAlphaSums
{
    std::vector<std::array<double, 10>> items;
    double totalSum = 0.0;
    double totalSquares = 0.0;
    double complete = 0.0;
};
double CronbachAlphaOf(const CronbachAlphaSums& sums, bool withNonResponses);

// The same sums gathered in a caller's own pass over the selected
// observations, so that its alpha needs neither the counts nor a pass of its
// own: numeric values summed in record order and closed codes counted by
// category, weighted as the counting pass weights them. Numeric and
// single-choice questions only (Covers() tells).
class CronbachAlphaGatherer
{
public:
    void Start(const SurveyDocument& doc, const std::vector<int>& questions);
    bool Covers() const { return covered; }
    // One selected observation: its record and each question's
    // GetAnswerValue, in the order of the questions.
    void Add(const unsigned char* record, const double* values);
    CronbachAlphaSums Finish() const;

private:
    struct Item
    {
        int question = 0;
        bool closed = false;
        int offset = 0;
        int categories = 0;
        // Closed: the weight of each code (0 the non-response).
        std::vector<double> codeWeights;
        std::array<double, 10> stats{};
    };
    const SurveyDocument* doc = nullptr;
    std::vector<Item> items;
    bool covered = false;
    bool weighted = false;
    int weightOffset = 0;
    int weightKind = 0;
    CronbachAlphaSums totals;
};

} // namespace quorin
