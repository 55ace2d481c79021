#pragma once

#include <string>
#include <vector>

// Comparisons the notes of a cross table can take: the distributions of two
// selected rows (columns), or of one against the whole sample, and Cronbach's
// alpha of a set of scale questions.
namespace quorin
{

struct ResultTable;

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

} // namespace quorin
